#include "status_bar_with_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace lumivo {

StatusBarWithProgress::StatusBarWithProgress(QWidget* parent) : QStatusBar(parent), progress_(new QProgressBar(this)) {
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanes; ++i) {
        panes_[i] = new QLabel(this);
        panes_[i]->setContentsMargins(8, 0, 8, 0);
        if (i < kPanes - 1) {
            addWidget(panes_[i]);
        } else {
            addWidget(panes_[i], 1);
        }
    }
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setFixedSize(100, 10);
    progress_->hide();
}

void StatusBarWithProgress::SetPaneText(int pane, const QString& text) {
    if (pane >= 0 && pane < kPanes) panes_[pane]->setText(text);
}

QString StatusBarWithProgress::PaneText(int pane) const { return pane >= 0 && pane < kPanes ? panes_[pane]->text() : QString(); }

QRect StatusBarWithProgress::PaneRect(int pane) const { return pane >= 0 && pane < kPanes ? panes_[pane]->geometry() : QRect(); }

void StatusBarWithProgress::SetPane(int pane, int width) {
    pane_ = std::clamp(pane, 0, kPanes - 1);
    progressWidth_ = width;
    if (shown_) PlaceProgress();
}

void StatusBarWithProgress::SetPosition(int percent) { progress_->setValue(percent); }

void StatusBarWithProgress::ShowProgress(bool show) {
    if (show == shown_) return;
    shown_ = show;
    if (show) {
        PlaceProgress();
        progress_->show();
        progress_->raise();
        repaint();
    } else {
        progress_->hide();
    }
}

void StatusBarWithProgress::PlaceProgress() {
    const QRect pane = panes_[pane_]->geometry();
    const int width = std::min(progressWidth_, pane.width());
    progress_->setFixedSize(std::max(width, 1), std::max(std::min(pane.height() - 4, 14), 6));
    progress_->move(pane.left() + 4, pane.center().y() - progress_->height() / 2);
}

void StatusBarWithProgress::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    // The panes are laid out after this event; follow them once they are.
    if (shown_) QTimer::singleShot(0, this, [this] { PlaceProgress(); });
}

}  // namespace lumivo
