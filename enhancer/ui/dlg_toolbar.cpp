#include "dlg_toolbar.h"

#include <QApplication>
#include <QTimer>

namespace lumivo {

DlgToolBar::DlgToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    qApp->installEventFilter(this);
}

DlgToolBar::~DlgToolBar() { qApp->removeEventFilter(this); }

void DlgToolBar::SetUpdateHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
    UpdateButtons();
}

void DlgToolBar::UpdateButtons() {
    pending_ = false;
    if (handler_) handler_();
}

// Input and paint events are what change the states; the update runs once the queue is empty.
bool DlgToolBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease || type == QEvent::Wheel;
    if (input && !pending_ && isVisible() && handler_) {
        pending_ = true;
        QTimer::singleShot(0, this, [this] { UpdateButtons(); });
    }
    return QToolBar::eventFilter(watched, event);
}

}  // namespace lumivo
