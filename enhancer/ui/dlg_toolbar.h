// A toolbar inside a dialog whose buttons are enabled and checked like a main window's: while it is
// shown, its owner's update handler runs whenever the program falls idle after an event.
#pragma once

#include <QToolBar>

#include <functional>

namespace lumivo {

class DlgToolBar : public QToolBar {
public:
    explicit DlgToolBar(QWidget* parent = nullptr);
    ~DlgToolBar() override;

    // Sets the buttons' states; run at once and after each burst of events while visible.
    void SetUpdateHandler(std::function<void()> handler);
    void UpdateButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> handler_;
    bool pending_ = false;
};

}  // namespace lumivo
