#include "main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "about_dlg.h"
#include "icons.h"
#include "paths.h"
#include "preview_ctrl.h"
#include "qt_prompt.h"
#include "recent_files.h"
#include "status_bar_with_progress.h"
#include "user_prompt.h"

namespace lumivo {

namespace {

constexpr char kBusy[] = "Please wait until previous operation finishes or press Esc to cancel it";
constexpr char kOpenFilter[] =
    "Pictures|*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.bmp;*.dib;*.tif;*.tiff;*.psd;*.ico;*.wmf;*.emf|All files|*||";

QString MenuText(const std::string& text) { return QString::fromStdString(text.substr(0, text.find('\t'))).trimmed(); }

}  // namespace

MainFrame::MainFrame(LumivoDocument& document)
    : document_(document), preview_(new PreviewCtrl(this)), status_(new StatusBarWithProgress(this)) {
    setWindowIcon(ProgramIcon());
    setCentralWidget(preview_);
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

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    pictureActions_.push_back(add(view, "zoomIn", QStringLiteral("Zoom &in"), QKeySequence::ZoomIn, [this] {
        if (IsBusy()) return;
        preview_->ZoomIn();
        StateChanged();
    }));
    pictureActions_.push_back(add(view, "zoomOut", QStringLiteral("Zoom &out"), QKeySequence::ZoomOut, [this] {
        if (IsBusy()) return;
        preview_->ZoomOut();
        StateChanged();
    }));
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
        action->setToolTip(tip);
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
    button("zoomIn", Tool::ZoomIn, QStringLiteral("Zoom in"));
    button("zoomOut", Tool::ZoomOut, QStringLiteral("Zoom out"));
    toolbar_->addSeparator();
    auto* rotate = new QToolButton(toolbar_);
    rotateButton_ = rotate;
    rotate->setObjectName(QStringLiteral("rotate"));
    rotate->setIcon(ToolIcon(Tool::Rotate));
    rotate->setToolTip(QStringLiteral("Rotate"));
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
    document_.StepBatchImage(forward);
}

bool MainFrame::IsBusy() {
    if (!busy_) return false;
    UserPrompt().Ask(kBusy, PromptButtons::Ok, PromptIcon::Information);
    return true;
}

int MainFrame::Progress(int percent) {
    if (!busy_ || cancel_) return -1;
    status_->SetPosition(percent);
    QApplication::processEvents();
    return cancel_ ? -1 : 0;
}

void MainFrame::Rotate(double angle, bool flipHorizontally, bool flipVertically) {
    if (IsBusy() || !document_.HasPicture()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status_->SetPosition(0);
    status_->ShowProgress(true);
    busy_ = true;
    cancel_ = false;
    document_.RotateImage(angle, flipHorizontally, flipVertically, [this](int percent) { return Progress(percent); });
    busy_ = false;
    status_->ShowProgress(false);
    QApplication::restoreOverrideCursor();
}

void MainFrame::About() {
    AboutDlg dialog(this);
    dialog.exec();
}

void MainFrame::DocumentUpdated(UpdateHint hint) {
    if (hint == UpdateHint::SameSize) {
        preview_->PictureChanged();
    } else {
        preview_->InitPreview(document_.HasPicture() ? &document_.Picture() : nullptr, nullptr, nullptr, true);
    }
}

void MainFrame::StateChanged() {
    QString title = QString::fromStdString(document_.Title()) + QStringLiteral(" - Lumivo");
    if (document_.IsModified()) title += QStringLiteral(" *");
    setWindowTitle(title);
    const bool picture = document_.HasPicture();
    for (QAction* action : pictureActions_) action->setEnabled(picture);
    if (QAction* zoomOut = Action(QStringLiteral("zoomOut"))) zoomOut->setEnabled(picture && preview_->CanZoomOut());
    if (rotateButton_) rotateButton_->setEnabled(picture);
    QAction* undo = Action(QStringLiteral("undo"));
    undo->setText(MenuText(document_.UndoMenuText()));
    undo->setToolTip(undo->text());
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
    status_->SetPaneText(2, picture ? QStringLiteral("Scale %1%").arg(static_cast<int>(preview_->Zoom() * 100)) : QString());
    const bool batch = batchMode_ && !document_.BatchList().empty();
    status_->SetPaneText(3, batch ? QStringLiteral("Image %1 of %2").arg(document_.BatchIndex() + 1).arg(document_.BatchList().size())
                                  : QString());
}

void MainFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && busy_) {
        cancel_ = true;
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    cancel_ = true;
    if (busy_ || !document_.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace lumivo
