#include "main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "about_dlg.h"
#include "enhance_dlg.h"
#include "icons.h"
#include "lumivo_view.h"
#include "paths.h"
#include "print_picture.h"
#include "printing.h"
#include "process.h"
#include "qt_prompt.h"
#include "recent_files.h"
#include "red_eye_dlg.h"
#include "resize_dlg.h"
#include "rotate_dlg.h"
#include "sharpen_dlg.h"
#include "sharpen_operation.h"
#include "status_bar_with_progress.h"
#include "user_prompt.h"

namespace lumivo {

namespace {

constexpr char kBusy[] = "Please wait until previous operation finishes or press Esc to cancel it";
constexpr char kCropping[] = "Please finish image cropping or press Esc to cancel it";
constexpr char kOpenFilter[] =
    "Pictures|*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.bmp;*.dib;*.tif;*.tiff;*.psd;*.ico;*.wmf;*.emf|All files|*||";

QString MenuText(const std::string& text) { return QString::fromStdString(text.substr(0, text.find('\t'))).trimmed(); }

// A toolbar button's tip: what it does and its key, the main keyboard's where it has one there.
QString ButtonTip(const QString& text, const QAction& action) {
    const QList<QKeySequence> keys = action.shortcuts();
    if (keys.isEmpty()) return text;
    QKeySequence shown = keys.front();
    for (const QKeySequence& key : keys)
        if (!(key[0].keyboardModifiers() & Qt::KeypadModifier)) {
            shown = key;
            break;
        }
    return QStringLiteral("%1 (%2)").arg(text, shown.toString(QKeySequence::NativeText));
}

}  // namespace

MainFrame::MainFrame(LumivoDocument& document)
    : document_(document), view_(new LumivoView(document, this)), status_(new StatusBarWithProgress(this)) {
    setWindowIcon(ProgramIcon());
    setCentralWidget(view_);
    view_->onZoomChanged = [this] { StateChanged(); };
    view_->onEscape = [this] { cancel_ = true; };
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    setStatusBar(status_);
    status_->SetPane(3, 160);
    chooseFilesToOpen = [this] {
        std::vector<std::string> chosen;
        for (const QString& path : QFileDialog::getOpenFileNames(this, QStringLiteral("Open"), QString(), qv::ui::QtFileFilter(kOpenFilter)))
            chosen.push_back(path.toStdString());
        return chosen;
    };
    BuildMenus();
    BuildToolBar();
    document_.onUpdate = [this](UpdateHint hint) { DocumentUpdated(hint); };
    document_.onStateChanged = [this] { StateChanged(); };
    resize(1100, 760);
    StateChanged();
}

QAction* MainFrame::Action(const QString& name) const { return findChild<QAction*>(name); }

void MainFrame::BuildMenus() {
    const auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, "new", QStringLiteral("&New"), QKeySequence::New, [this] {
        if (IsBusy() || !document_.SaveModified()) return;
        document_.NewDocument();
    });
    add(file, "open", QStringLiteral("&Open..."), QKeySequence::Open, [this] { Open(); });
    pictureActions_.push_back(add(file, "save", QStringLiteral("&Save"), QKeySequence::Save, [this] { document_.Save(); }));
    pictureActions_.push_back(add(file, "saveAs", QStringLiteral("Save &As..."), QKeySequence(), [this] { document_.SaveAs(); }));
    file->addSeparator();
    recentMenu_ = file->addMenu(QStringLiteral("Recent &files"));
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] {
        recentMenu_->clear();
        for (const std::string& path : RecentFiles().Read())
            recentMenu_->addAction(QString::fromStdString(path), this, [this, path] { OpenRecent(path); });
    });
    file->addSeparator();
    add(file, "exit", QStringLiteral("E&xit"), QKeySequence::Quit, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, "undo", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        if (!IsBusy()) document_.UndoRedo();
    })->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});

    pictureActions_.push_back(add(file, "print", QStringLiteral("&Print..."), QKeySequence::Print, [this] { Print(); }));
    pictureActions_.push_back(add(file, "printDirect", QStringLiteral("Print &without dialog"), QKeySequence(), [this] { PrintDirect(); }));
    pictureActions_.push_back(add(file, "printPreview", QStringLiteral("Print Pre&view"), QKeySequence(), [this] { PrintPreview(); }));
    file->insertActions(Action(QStringLiteral("exit")),
                        {Action(QStringLiteral("print")), Action(QStringLiteral("printDirect")), Action(QStringLiteral("printPreview"))});
    file->insertSeparator(Action(QStringLiteral("exit")));

    edit->addSeparator();
    pictureActions_.push_back(add(edit, "enhance", QStringLiteral("&Enhance colors..."), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { EnhanceColours(); }));
    pictureActions_.push_back(add(edit, "sharpen", QStringLiteral("S&harpen..."), QKeySequence(Qt::CTRL | Qt::Key_H), [this] { Sharpen(); }));
    pictureActions_.push_back(add(edit, "redEye", QStringLiteral("Remove &red eyes..."), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { RedEyes(); }));
    pictureActions_.push_back(add(edit, "resize", QStringLiteral("Res&ize..."), QKeySequence(Qt::CTRL | Qt::Key_I), [this] { Resize(); }));
    edit->addSeparator();
    pictureActions_.push_back(add(edit, "freeCrop", QStringLiteral("Free &crop"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { Crop(0); }));
    pictureActions_.push_back(add(edit, "keepProportions", QStringLiteral("Crop keeping &proportions"), QKeySequence(), [this] { Crop(-1); }));
    pictureActions_.push_back(add(edit, "crop32", QStringLiteral("Crop 3:&2"), QKeySequence(), [this] { Crop(1.5f); }));
    pictureActions_.push_back(add(edit, "crop43", QStringLiteral("Proportion 4:&3"), QKeySequence(), [this] { view_->SetCropProportion(0.75f); }));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    pictureActions_.push_back(add(view, "zoomIn", QStringLiteral("Zoom &in"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), [this] {
        if (!IsBusy()) view_->ZoomIn();
    }));
    Action(QStringLiteral("zoomIn"))->setShortcuts({QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QKeySequence::ZoomIn});
    pictureActions_.push_back(add(view, "zoomOut", QStringLiteral("Zoom &out"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), [this] {
        if (!IsBusy()) view_->ZoomOut();
    }));
    Action(QStringLiteral("zoomOut"))->setShortcuts({QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), QKeySequence::ZoomOut});
    pictureActions_.push_back(add(view, "actualPixels", QStringLiteral("&Actual pixels"), QKeySequence(Qt::KeypadModifier | Qt::Key_Slash),
                                  [this] { view_->ActualPixels(); }));
    pictureActions_.push_back(add(view, "bestFit", QStringLiteral("Zoom &best fit"), QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk),
                                  [this] { view_->BestFit(); }));
    view->addSeparator();
    add(view, "previous", QStringLiteral("&Previous image"), QKeySequence(Qt::Key_PageUp), [this] { Step(false); });
    add(view, "next", QStringLiteral("&Next image"), QKeySequence(Qt::Key_PageDown), [this] { Step(true); });

    rotateMenu_ = menuBar()->addMenu(QStringLiteral("&Rotate"));
    struct Turn {
        const char* name;
        const char* text;
        Tool icon;
        double angle;
        bool flipH, flipV;
    };
    for (const Turn& t : {Turn{"rotateRight", "Rotate 90&CW", Tool::Rotate, 90, false, false},
                          Turn{"rotateLeft", "Rotate 90CC&W", Tool::RotateLeft, 270, false, false},
                          Turn{"rotateHalf", "R&otate 180", Tool::Rotate, 180, false, false},
                          Turn{"flipHorizontal", "Flip &horizontal", Tool::FlipHorizontal, 0, true, false},
                          Turn{"flipVertical", "Flip &vertical", Tool::FlipHorizontal, 0, false, true}}) {
        QAction* action = add(rotateMenu_, t.name, QString::fromLatin1(t.text), QKeySequence(),
                              [this, t] { Rotate(t.angle, t.flipH, t.flipV); });
        action->setIcon(ToolIcon(t.icon));
        pictureActions_.push_back(action);
    }
    rotateMenu_->addSeparator();
    pictureActions_.push_back(add(rotateMenu_, "customAngle", QStringLiteral("&Custom angle..."), QKeySequence(), [this] { CustomAngle(); }));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, "about", QStringLiteral("&About Lumivo..."), QKeySequence(), [this] { About(); });
}

void MainFrame::BuildToolBar() {
    if (toolbar_) {
        removeToolBar(toolbar_);
        toolbar_->deleteLater();
    }
    toolbar_ = addToolBar(QStringLiteral("Tools"));
    toolbar_->setObjectName(QStringLiteral("tools"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(28, 28));
    const auto button = [this](const char* name, Tool icon, const QString& tip) {
        QAction* action = Action(QString::fromLatin1(name));
        action->setIcon(ToolIcon(icon));
        action->setToolTip(ButtonTip(tip, *action));
        toolbar_->addAction(action);
    };
    if (batchMode_) {
        button("previous", Tool::Previous, QStringLiteral("Previous image"));
        button("next", Tool::Next, QStringLiteral("Next image"));
    } else {
        button("open", Tool::Open, QStringLiteral("Open"));
    }
    button("save", Tool::Save, QStringLiteral("Save"));
    button("undo", Tool::Undo, QStringLiteral("Undo"));
    toolbar_->addSeparator();
    button("print", Tool::Print, QStringLiteral("Print"));
    toolbar_->addSeparator();
    button("zoomIn", Tool::ZoomIn, QStringLiteral("Zoom in"));
    button("zoomOut", Tool::ZoomOut, QStringLiteral("Zoom out"));
    button("actualPixels", Tool::ActualPixels, QStringLiteral("Actual pixels"));
    button("bestFit", Tool::ZoomFit, QStringLiteral("Zoom best fit"));
    toolbar_->addSeparator();
    button("enhance", Tool::Colours, QStringLiteral("Enhance colors"));
    button("sharpen", Tool::Sharpen, QStringLiteral("Sharpen"));
    button("redEye", Tool::RedEye, QStringLiteral("Remove red eyes"));
    button("resize", Tool::Resize, QStringLiteral("Resize"));
    button("freeCrop", Tool::Crop, QStringLiteral("Crop"));
    toolbar_->addSeparator();
    auto* rotate = new QToolButton(toolbar_);
    rotateButton_ = rotate;
    rotate->setObjectName(QStringLiteral("rotate"));
    rotate->setIcon(ToolIcon(Tool::Rotate));
    rotate->setToolTip(QStringLiteral("Rotate 90\u00b0 clockwise; the arrow offers the other turns"));
    rotate->setMenu(rotateMenu_);
    rotate->setPopupMode(QToolButton::MenuButtonPopup);
    connect(rotate, &QToolButton::clicked, this, [this] { Rotate(90, false, false); });
    toolbar_->addWidget(rotate);
    auto* spacer = new QWidget(toolbar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    button("about", Tool::Info, QStringLiteral("About Lumivo"));
    StateChanged();
}

void MainFrame::SetBatchMode(bool batch) {
    batchMode_ = batch;
    BuildToolBar();
}

void MainFrame::Open() {
    const std::vector<std::string> paths = chooseFilesToOpen();
    if (paths.empty() || !document_.OpenFiles(paths)) return;
    if (paths.size() == 1) RecentFiles().Add(paths.front());
    SetBatchMode(paths.size() > 1);
}

void MainFrame::OpenRecent(const std::string& path) {
    if (!document_.OpenFiles({path})) return;
    RecentFiles().Add(path);
    SetBatchMode(false);
}

void MainFrame::Step(bool forward) {
    if (IsBusy()) return;
    if (document_.StepBatchImage(forward)) view_->InitialFit(this);
}

bool MainFrame::IsBusy() {
    if (busy_) {
        UserPrompt().Ask(kBusy, PromptButtons::Ok, PromptIcon::Information);
        return true;
    }
    if (view_->CropMode()) {
        UserPrompt().Ask(kCropping, PromptButtons::Ok, PromptIcon::Information);
        return true;
    }
    return false;
}

int MainFrame::Progress(int percent) {
    if (!busy_ || cancel_) return -1;
    status_->SetPosition(percent);
    QApplication::processEvents();
    return cancel_ ? -1 : 0;
}

bool MainFrame::RunBusy(const std::function<bool(const ProgressCallback&)>& work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status_->SetPosition(0);
    status_->ShowProgress(true);
    busy_ = true;
    cancel_ = false;
    const bool done = work([this](int percent) { return Progress(percent); });
    busy_ = false;
    status_->ShowProgress(false);
    QApplication::restoreOverrideCursor();
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
    return done;
}

void MainFrame::Rotate(double angle, bool flipHorizontally, bool flipVertically) {
    if (IsBusy() || !document_.HasPicture()) return;
    RunBusy([&](const ProgressCallback& progress) { return document_.RotateImage(angle, flipHorizontally, flipVertically, progress); });
}

void MainFrame::CustomAngle() {
    if (IsBusy() || !document_.HasPicture()) return;
    RotateDlg dialog(document_.Picture(), this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    Rotate(dialog.Angle(), dialog.FlipHorizontally(), dialog.FlipVertically());
}

void MainFrame::Resize() {
    if (IsBusy() || !document_.HasPicture()) return;
    ResizeDlg dialog(document_.Picture().width(), document_.Picture().height(), this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    const int width = dialog.Settings().NewWidth(), height = dialog.Settings().NewHeight();
    RunBusy([&](const ProgressCallback& progress) { return document_.ResizeImage(width, height, progress); });
}

void MainFrame::EnhanceColours() {
    if (IsBusy() || !document_.HasPicture()) return;
    EnhanceDlg dialog(document_.Picture(), this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    Dib result = dialog.Result();
    if (!result.Empty()) document_.CommitImage(std::move(result));
}

void MainFrame::Sharpen() {
    if (IsBusy() || !document_.HasPicture()) return;
    SharpenOperation operation;
    status_->SetPosition(0);
    status_->ShowProgress(true);
    const bool prepared = operation.Prepare(document_.Picture(), [this](int percent) {
        status_->SetPosition(percent);
        return 0;
    });
    status_->ShowProgress(false);
    if (!prepared) return;
    SharpenDlg dialog(document_.Picture(), operation, this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    Dib result = operation.ApplyToWhole(document_.Picture());
    if (!result.Empty()) document_.CommitImage(std::move(result));
}

void MainFrame::RedEyes() {
    if (IsBusy() || !document_.HasPicture()) return;
    RedEyeDlg dialog(document_.Picture(), this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    document_.CommitImage(dialog.Result());
}

void MainFrame::Crop(float proportion) {
    if (!document_.HasPicture()) return;
    if (!IsBusy()) view_->BeginCrop(0);
    // In crop mode the proportion changes as well.
    if (proportion < 0)
        view_->SetCropProportion(static_cast<float>(document_.Picture().width()) / static_cast<float>(document_.Picture().height()));
    else
        view_->SetCropProportion(proportion);
    view_->setFocus();
}

void MainFrame::Print() {
    if (!document_.HasPicture()) return;
    if (const std::optional<std::string> ombrel = RegisteredOmbrelFolder()) {
        // Ombrel prints; nothing is said when it cannot be started.
        const OmbrelLaunch launch = OmbrelCommand(*ombrel, document_.PathName());
        qv::StartProgram(launch.program, launch.arguments);
        return;
    }
    if (!PrintNoteSwitchedOff()) {
        NoPrinterDlg note(this);
        runDialog(note);
    }
    if (choosePrinter(printer_)) PrintPicture(printer_, document_.Picture());
}

void MainFrame::PrintDirect() {
    if (document_.HasPicture()) PrintPicture(printer_, document_.Picture());
}

void MainFrame::PrintPreview() {
    if (!document_.HasPicture()) return;
    QPrintPreviewDialog preview(&printer_, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintPicture(*printer, document_.Picture()); });
    runDialog(preview);
}

void MainFrame::About() {
    AboutDlg dialog(this);
    dialog.exec();
}

void MainFrame::DocumentUpdated(UpdateHint hint) {
    view_->PictureUpdated(hint);
    // A picture newly opened is fitted to the screen; the window takes its size the first time.
    if (hint == UpdateHint::Reset && !document_.CanUndo() && !document_.CanRedo()) {
        view_->InitialFit(fitted_ ? nullptr : this);
        fitted_ = true;
    }
    StateChanged();
}

void MainFrame::StateChanged() {
    QString title = QString::fromStdString(document_.Title()) + QStringLiteral(" - Lumivo");
    if (document_.IsModified()) title += QStringLiteral(" *");
    setWindowTitle(title);
    const bool picture = document_.HasPicture();
    for (QAction* action : pictureActions_) action->setEnabled(picture);
    if (QAction* zoomIn = Action(QStringLiteral("zoomIn"))) zoomIn->setEnabled(view_->CanZoomIn());
    if (QAction* zoomOut = Action(QStringLiteral("zoomOut"))) zoomOut->setEnabled(view_->CanZoomOut());
    if (rotateButton_) rotateButton_->setEnabled(picture);
    QAction* undo = Action(QStringLiteral("undo"));
    undo->setText(MenuText(document_.UndoMenuText()));
    undo->setToolTip(ButtonTip(undo->text(), *undo));
    undo->setIcon(ToolIcon(document_.CanRedo() ? Tool::Redo : Tool::Undo));
    undo->setEnabled(picture && (document_.CanUndo() || document_.CanRedo()));
    Action(QStringLiteral("previous"))->setEnabled(document_.CanStepPrevious());
    Action(QStringLiteral("next"))->setEnabled(document_.CanStepNext());
    RefreshStatus();
}

void MainFrame::RefreshStatus() {
    const bool picture = document_.HasPicture();
    status_->SetPaneText(0, picture ? QString::fromStdString(qv::FileName(document_.PathName())) : QString());
    status_->SetPaneText(1, picture ? QStringLiteral("%1x%2x24").arg(document_.Picture().width()).arg(document_.Picture().height())
                                    : QString());
    status_->SetPaneText(2, picture ? QStringLiteral("Scale %1%").arg(static_cast<int>(view_->Zoom() * 100)) : QString());
    const bool batch = batchMode_ && !document_.BatchList().empty();
    status_->SetPaneText(3, batch ? QStringLiteral("Image %1 of %2").arg(document_.BatchIndex() + 1).arg(document_.BatchList().size())
                                  : QString());
}

void MainFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel_ = true;
        view_->CancelCrop();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    cancel_ = true;
    if (busy_) {
        // The operation stops at its next progress call; the window closes after it.
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    if (!document_.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace lumivo
