// Lumivo's main window: menus, the toolbar (with previous and next in batch mode), the picture
// in a zooming preview, and the status bar with the picture's name, size, zoom and place in the
// batch. Commands go to the document; long operations show their progress and stop on Esc.
#pragma once

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

#include "document.h"

class QAction;
class QToolButton;

namespace lumivo {

class PreviewCtrl;
class StatusBarWithProgress;

class MainFrame : public QMainWindow {
public:
    explicit MainFrame(LumivoDocument& document);

    // Rebuilds the toolbar for batch mode (previous and next instead of open).
    void SetBatchMode(bool batch);
    bool BatchMode() const { return batchMode_; }

    // The commands, as the menus and buttons run them.
    void Open();
    void OpenRecent(const std::string& path);
    void Rotate(double angle, bool flipHorizontally, bool flipVertically);
    void Step(bool forward);
    void About();

    // The open dialog; tests replace it.
    std::function<std::vector<std::string>()> chooseFilesToOpen;

    PreviewCtrl* Preview() const { return preview_; }
    StatusBarWithProgress* Status() const { return status_; }
    QAction* Action(const QString& name) const;
    bool Busy() const { return busy_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void DocumentUpdated(UpdateHint hint);
    void StateChanged();
    void RefreshStatus();
    bool IsBusy();
    int Progress(int percent);

    LumivoDocument& document_;
    PreviewCtrl* preview_;
    StatusBarWithProgress* status_;
    QToolBar* toolbar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* rotateMenu_ = nullptr;
    QToolButton* rotateButton_ = nullptr;
    std::vector<QAction*> pictureActions_;
    bool batchMode_ = false;
    bool busy_ = false;
    bool cancel_ = false;
};

}  // namespace lumivo
