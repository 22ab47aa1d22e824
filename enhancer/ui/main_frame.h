// Lumivo's main window: menus, the toolbar (with previous and next in batch mode), the picture
// in the zooming, cropping view, and the status bar with the picture's name, size, zoom and place
// in the batch. Commands go to the document and the tools' dialogs; long operations show their
// progress and stop on Esc, and closing the window during one stops it and then closes.
#pragma once

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

#include <QPrinter>

#include "document.h"

class QAction;
class QDialog;
class QToolButton;

namespace lumivo {

class LumivoView;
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
    void EnhanceColours();
    void Resize();
    void CustomAngle();
    void Sharpen();
    void RedEyes();
    // Free crop (0), keep the picture's proportions (-1) or a given proportion.
    void Crop(float proportion);
    void Print();
    // Prints on the printer as last set up, without the print dialog.
    void PrintDirect();
    void PrintPreview();

    // The open dialog; tests replace it.
    std::function<std::vector<std::string>()> chooseFilesToOpen;
    // Runs a tool's dialog modally; tests replace it to work the dialog and answer.
    std::function<int(QDialog&)> runDialog;
    // The print dialog: true to print on the printer as set up; tests replace it.
    std::function<bool(QPrinter&)> choosePrinter;

    LumivoView* View() const { return view_; }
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
    // Runs a long operation with the progress bar, busy and cancellable by Esc; a close asked
    // for meanwhile happens once it has stopped.
    bool RunBusy(const std::function<bool(const ProgressCallback&)>& work);

    LumivoDocument& document_;
    LumivoView* view_;
    QPrinter printer_;
    StatusBarWithProgress* status_;
    QToolBar* toolbar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* rotateMenu_ = nullptr;
    QToolButton* rotateButton_ = nullptr;
    std::vector<QAction*> pictureActions_;
    bool batchMode_ = false;
    bool busy_ = false;
    bool cancel_ = false;
    bool closeWhenDone_ = false;
    bool fitted_ = false;
};

}  // namespace lumivo
