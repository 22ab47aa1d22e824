// The main window's status bar: four text panes and a progress bar shown over one of them while a
// long operation runs.
#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace lumivo {

class StatusBarWithProgress : public QStatusBar {
public:
    static constexpr int kPanes = 4;

    explicit StatusBarWithProgress(QWidget* parent = nullptr);

    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    QRect PaneRect(int pane) const;
    // The pane that carries the progress bar and the width the bar gets there.
    void SetPane(int pane, int width);
    void SetPosition(int percent);
    // Shows the bar over its pane, or hides it; nothing happens without a change.
    void ShowProgress(bool show);
    bool ProgressShown() const { return shown_; }
    QProgressBar* Progress() const { return progress_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceProgress();

    QLabel* panes_[kPanes] = {};
    QProgressBar* progress_;
    int progressWidth_ = 100;
    int pane_ = 0;
    bool shown_ = false;
};

}  // namespace lumivo
