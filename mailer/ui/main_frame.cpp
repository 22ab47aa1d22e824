#include "main_frame.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include "account_dialog.h"
#include "paths.h"
#include "user_prompt.h"

namespace postrel {
namespace {

// A side x side icon drawn by draw on a clear, antialiased canvas.
template <typename Draw>
QIcon DrawnIcon(int side, Draw draw) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    return QIcon(pixmap);
}

// The style bar's pictures, drawn so that they follow the palette.
enum class Glyph { AlignLeft, AlignCenter, AlignRight, Numbers, Bullets, Outdent, Indent };

QIcon GlyphIcon(Glyph glyph, const QColor& ink) {
    return DrawnIcon(40, [&](QPainter& painter) {
        painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        const int rows[] = {9, 16, 23, 30};
        for (int i = 0; i < 4; ++i) {
            int y = rows[i];
            int width = i % 2 ? 20 : 30;
            switch (glyph) {
                case Glyph::AlignLeft: painter.drawLine(5, y, 5 + width, y); break;
                case Glyph::AlignCenter: painter.drawLine(20 - width / 2, y, 20 + width / 2, y); break;
                case Glyph::AlignRight: painter.drawLine(35 - width, y, 35, y); break;
                case Glyph::Numbers:
                case Glyph::Bullets:
                    if (i % 2 == 0) {
                        if (glyph == Glyph::Bullets) {
                            painter.setBrush(ink);
                            painter.drawEllipse(QPointF(8, y + 3.5), 2.5, 2.5);
                        } else {
                            QFont font = painter.font();
                            font.setPixelSize(11);
                            font.setBold(true);
                            painter.setFont(font);
                            painter.drawText(QRect(2, y - 3, 12, 14), Qt::AlignCenter, QString::number(i / 2 + 1));
                        }
                        painter.drawLine(16, y + 3, 36, y + 3);
                    }
                    break;
                case Glyph::Outdent:
                case Glyph::Indent:
                    painter.drawLine(i == 0 || i == 3 ? 5 : 18, y, 35, y);
                    break;
            }
        }
        if (glyph == Glyph::Outdent || glyph == Glyph::Indent) {
            painter.setBrush(ink);
            painter.setPen(Qt::NoPen);
            QPolygonF arrow = glyph == Glyph::Indent ? QPolygonF({QPointF(5, 13), QPointF(12, 19.5), QPointF(5, 26)})
                                                     : QPolygonF({QPointF(12, 13), QPointF(5, 19.5), QPointF(12, 26)});
            painter.drawPolygon(arrow);
        }
    });
}

// Insert > Picture: a framed landscape with the sun over two hills.
QIcon PictureIcon(const QColor& ink) {
    return DrawnIcon(40, [&](QPainter& painter) {
        painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawRoundedRect(QRectF(4, 7, 32, 26), 4, 4);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(27, 15), 3, 3);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF({QPointF(6, 31), QPointF(15, 19), QPointF(22, 27), QPointF(26, 23), QPointF(34, 31)}));
    });
}

// Insert > Anchor: two links of a chain.
QIcon LinkIcon(const QColor& ink) {
    return DrawnIcon(40, [&](QPainter& painter) {
        painter.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.translate(20, 20);
        painter.rotate(-45);
        painter.drawRoundedRect(QRectF(-17, -6, 20, 12), 6, 6);
        painter.drawRoundedRect(QRectF(-3, -6, 20, 12), 6, 6);
    });
}

QIcon SwatchIcon(uint32_t color) {
    return DrawnIcon(32, [&](QPainter& painter) {
        painter.setPen(QPen(QColor(0, 0, 0, 90), 1.5));
        painter.setBrush(QColor::fromRgb(color));
        painter.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    });
}

QIcon TextIcon(const QString& letter, const QFont& style, const QColor& ink, uint32_t underline = 0x1000000) {
    return DrawnIcon(40, [&](QPainter& painter) {
        QFont font = style;
        font.setPixelSize(26);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(0, 0, 40, underline > 0xFFFFFF ? 40 : 32), Qt::AlignCenter, letter);
        if (underline <= 0xFFFFFF) painter.fillRect(QRect(7, 32, 26, 5), QColor::fromRgb(underline));
    });
}

}  // namespace

CMainFrame::CMainFrame(const std::string& pageFile, const std::string& subject, const MailAccount& account,
                       const SmtpTimeouts& timeouts, QWidget* parent)
    : QMainWindow(parent), pageFile_(pageFile), account_(account), timeouts_(timeouts) {
    std::string title = pageFile.empty() ? "Untitled" : qv::FileName(pageFile);
    setWindowTitle(QString::fromStdString(title) + " - Postrel");
    resize(1000, 760);

    view_ = new CCEditView(UserPrompt(), this);
    setCentralWidget(view_);
    CreateAddressBar();
    addToolBarBreak();
    CreateStyleBar();
    CreateMenus();
    CreateStatusBar();
    subject_->setText(QString::fromStdString(subject));
    connect(&sending_, &QFutureWatcher<DeliveryReport>::finished, this, &CMainFrame::OnSendFinished);
    connect(view_, &CCEditView::statusChanged, this, [this] {
        UpdateEditActions();
        UpdateStyleBar();
    });
    connect(view_, &CCEditView::documentReady, this, &CMainFrame::UpdateEditActions);
    connect(view_, &CCEditView::documentFailed, this, &CMainFrame::OnDocumentFailed);
    connect(view_, &CCEditView::statusText, this, [this](const QString& text) {
        if (text.isEmpty()) {
            statusBar()->clearMessage();
        } else {
            statusBar()->showMessage(text);
        }
    });
    UpdateEditActions();
    UpdateStyleBar();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The page loads when the window first shows, so a page that cannot be opened closes the
    // window right after it appeared.
    if (opened_) return;
    opened_ = true;
    view_->OpenDocument(pageFile_);
}

void CMainFrame::OnDocumentFailed() {
    UserPrompt().Ask("Path Name Invalid", PromptButtons::Ok, PromptIcon::Warning);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CMainFrame::CreateAddressBar() {
    addressBar_ = new QToolBar("Address Bar", this);
    addressBar_->setMovable(false);
    addressBar_->setFloatable(false);
    auto* bar = new QWidget(addressBar_);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    auto row = [&](int at, const char* label, QLineEdit** box, const char* hint) {
        *box = new QLineEdit(bar);
        (*box)->setPlaceholderText(hint);
        (*box)->setClearButtonEnabled(true);
        auto* caption = new QLabel(label, bar);
        caption->setBuddy(*box);
        grid->addWidget(caption, at, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*box, at, 1);
    };
    row(0, "&To:", &to_, "name <address>; address; ...");
    row(1, "&CC:", &cc_, "");
    row(2, "S&ubject:", &subject_, "");
    send_ = new QPushButton("SEND", bar);
    send_->setDefault(true);
    send_->setMinimumSize(96, 0);
    send_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QFont bold = send_->font();
    bold.setBold(true);
    send_->setFont(bold);
    grid->addWidget(send_, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    addressBar_->addWidget(bar);
    addToolBar(Qt::TopToolBarArea, addressBar_);
    connect(send_, &QPushButton::clicked, this, &CMainFrame::OnSend);
    connect(subject_, &QLineEdit::returnPressed, this, &CMainFrame::OnSend);
}

QAction* CMainFrame::EditAction(unsigned id, const QString& text, const QKeySequence& key, bool checkable) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setShortcut(key);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, id] { view_->commands().OnEditCommand(id); });
    editActions_.push_back(action);
    return action;
}

QAction* CMainFrame::CommandAction(unsigned id) const {
    for (QAction* action : editActions_) {
        if (action->data().toUInt() == id) return action;
    }
    return nullptr;
}

QMenu* CMainFrame::Menu(const QString& title) const {
    for (QAction* action : menuBar()->actions()) {
        if (action->menu() && action->text().remove('&') == title) return action->menu();
    }
    return nullptr;
}

void CMainFrame::CreateStyleBar() {
    styleBar_ = new QToolBar("Style Bar", this);
    styleBar_->setMovable(false);
    styleBar_->setIconSize(QSize(20, 20));
    const QColor ink = palette().color(QPalette::ButtonText);

    fontName_ = new QComboBox(styleBar_);
    fontName_->setEditable(true);
    fontName_->setToolTip("Font Name");
    fontName_->setMinimumWidth(180);
    for (const QString& family : QFontDatabase::families()) {
        fontName_->addItem(family);
        fontNames_.push_back(family.toStdString());
    }
    fontName_->setCurrentIndex(-1);
    styleBar_->addWidget(fontName_);
    connect(fontName_, &QComboBox::textActivated, this,
            [this](const QString& name) { view_->commands().OnFontName(name.toStdString()); });

    fontSize_ = new QComboBox(styleBar_);
    fontSize_->setToolTip("Font Size");
    for (int points : kFontSizePoints) fontSize_->addItem(QString::number(points));
    fontSize_->setCurrentIndex(-1);
    styleBar_->addWidget(fontSize_);
    connect(fontSize_, &QComboBox::activated, this, [this](int entry) { view_->commands().OnFontSize(entry); });
    styleBar_->addSeparator();

    formatButton_ = new QToolButton(styleBar_);
    formatButton_->setText("Format");
    formatButton_->setToolTip("Format");
    formatButton_->setPopupMode(QToolButton::InstantPopup);
    formatDropDown_ = new QMenu("Format", formatButton_);
    connect(formatDropDown_, &QMenu::aboutToShow, this, [this] { FillStyleMenu(formatDropDown_); });
    formatButton_->setMenu(formatDropDown_);
    styleBar_->addWidget(formatButton_);

    QFont bold = font(), italic = font(), underline = font();
    bold.setBold(true);
    italic.setItalic(true);
    italic.setFamily("DejaVu Serif");
    underline.setUnderline(true);
    styleBar_->addAction(EditAction(command::kBold, "&Bold", QKeySequence::Bold, true));
    styleBar_->addAction(EditAction(command::kItalic, "&Italic", QKeySequence::Italic, true));
    styleBar_->addAction(EditAction(command::kUnderline, "&Underline", QKeySequence::Underline, true));
    CommandAction(command::kBold)->setIcon(TextIcon("B", bold, ink));
    CommandAction(command::kItalic)->setIcon(TextIcon("I", italic, ink));
    CommandAction(command::kUnderline)->setIcon(TextIcon("U", underline, ink));

    fontColorButton_ = new QToolButton(styleBar_);
    fontColorButton_->setToolTip("Font Color");
    fontColorButton_->setIcon(TextIcon("A", bold, ink, 0xD32F2F));
    fontColorButton_->setPopupMode(QToolButton::InstantPopup);
    fontColorMenu_ = new QMenu("Font Color", fontColorButton_);
    connect(fontColorMenu_, &QMenu::aboutToShow, this, [this] {
        FillColorMenu(fontColorMenu_, command::kFirstFontColor, view_->commands().CurrentFontColorItem());
    });
    fontColorButton_->setMenu(fontColorMenu_);
    styleBar_->addWidget(fontColorButton_);
    styleBar_->addSeparator();

    const std::pair<unsigned, Glyph> glyphs[] = {
        {command::kAlignLeft, Glyph::AlignLeft},     {command::kAlignCenter, Glyph::AlignCenter},
        {command::kAlignRight, Glyph::AlignRight},   {command::kNumberList, Glyph::Numbers},
        {command::kBulletList, Glyph::Bullets},      {command::kDecreaseIndent, Glyph::Outdent},
        {command::kIncreaseIndent, Glyph::Indent},
    };
    const char* names[] = {"Align &Left", "Align &Center", "Align &Right", "&Numbered List", "B&ullet List",
                           "&Decrease Indent", "&Increase Indent"};
    for (size_t i = 0; i < std::size(glyphs); ++i) {
        QAction* action = EditAction(glyphs[i].first, names[i], {}, true);
        action->setIcon(GlyphIcon(glyphs[i].second, ink));
        action->setToolTip(QString(names[i]).remove('&'));
        styleBar_->addAction(action);
        if (i == 2 || i == 4) styleBar_->addSeparator();
    }
    styleBar_->addSeparator();
    QAction* picture = EditAction(command::kInsertImage, "&Picture...");
    QAction* anchor = EditAction(command::kInsertAnchor, "&Anchor...\tCtrl+K", QKeySequence("Ctrl+K"));
    picture->setIcon(PictureIcon(ink));
    anchor->setIcon(LinkIcon(ink));
    anchor->setToolTip("Anchor");
    styleBar_->addAction(picture);
    styleBar_->addAction(anchor);
    addToolBar(Qt::TopToolBarArea, styleBar_);
}

void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Save", QKeySequence::Save, this, &CMainFrame::OnSave);
    file->addAction("Save &As File...", this, &CMainFrame::OnSaveAs);
    file->addSeparator();
    file->addAction(EditAction(command::kPrint, "&Print..."));
    addAction(EditAction(command::kPrintNoPrompt, "Print", QKeySequence::Print));
    file->addSeparator();
    sendAction_ = file->addAction("Sen&d", this, &CMainFrame::OnSend);
    sendAction_->setShortcut(QKeySequence("Ctrl+Return"));
    file->addAction("A&ccount...", this, &CMainFrame::OnAccountSettings);
    file->addSeparator();
    file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction(EditAction(command::kUndo, "&Undo", QKeySequence::Undo));
    edit->addAction(EditAction(command::kRedo, "&Redo", QKeySequence::Redo));
    edit->addSeparator();
    edit->addAction(EditAction(command::kCut, "Cu&t", QKeySequence::Cut));
    edit->addAction(EditAction(command::kCopy, "&Copy", QKeySequence::Copy));
    edit->addAction(EditAction(command::kPaste, "&Paste", QKeySequence::Paste));
    edit->addAction(EditAction(command::kDelete, "&Delete", QKeySequence::Delete));
    edit->addSeparator();
    edit->addAction(EditAction(command::kSelectAll, "Select &All", QKeySequence::SelectAll));
    edit->addAction(EditAction(command::kFindText, "&Find...", QKeySequence::Find));

    QMenu* view = menuBar()->addMenu("&View");
    for (QToolBar* bar : {addressBar_, styleBar_}) {
        QAction* toggle = bar->toggleViewAction();
        toggle->setText("&" + bar->windowTitle());
        toggle->setStatusTip("Show or hide " + bar->windowTitle());
        view->addAction(toggle);
    }

    QMenu* insert = menuBar()->addMenu("&Insert");
    insert->addAction(CommandAction(command::kInsertImage));
    insert->addAction(CommandAction(command::kInsertAnchor));

    QMenu* format = menuBar()->addMenu("F&ormat");
    format->addAction(EditAction(command::kFontDialog, "&Font..."));
    styleMenu_ = format->addMenu("&Style");
    connect(styleMenu_, &QMenu::aboutToShow, this, [this] { FillStyleMenu(styleMenu_); });
    QMenu* background = format->addMenu("&Background");
    backgroundMenu_ = background->addMenu("&Color");
    connect(backgroundMenu_, &QMenu::aboutToShow, this, [this] {
        FillColorMenu(backgroundMenu_, command::kFirstBackgroundColor,
                      static_cast<int>(view_->commands().backgroundColorId() - command::kFirstBackgroundColor));
    });
    format->addSeparator();
    for (unsigned id : {command::kBold, command::kItalic, command::kUnderline}) format->addAction(CommandAction(id));
    format->addSeparator();
    alignmentMenu_ = format->addMenu("&Alignment");
    for (unsigned id : {command::kAlignLeft, command::kAlignCenter, command::kAlignRight}) {
        alignmentMenu_->addAction(CommandAction(id));
    }
    for (unsigned id : {command::kNumberList, command::kBulletList, command::kIncreaseIndent, command::kDecreaseIndent}) {
        format->addAction(CommandAction(id));
    }

    QMenu* table = menuBar()->addMenu("T&able");
    table->addAction(EditAction(command::kInsertTable, "Insert &Table..."));
    table->addSeparator();
    table->addAction(EditAction(command::kInsertRow, "Insert &Row"));
    table->addAction(EditAction(command::kInsertColumn, "Insert &Column"));
    table->addAction(EditAction(command::kInsertCell, "Insert C&ell"));
    table->addSeparator();
    table->addAction(EditAction(command::kDeleteRows, "&Delete Rows"));
    table->addAction(EditAction(command::kDeleteColumns, "Delete Colu&mns"));
    table->addAction(EditAction(command::kDeleteCells, "Delete Ce&lls"));
    table->addSeparator();
    table->addAction(EditAction(command::kMergeCells, "&Merge Cells"));
    table->addAction(EditAction(command::kSplitCell, "&Split Cell"));

    QMenu* position = menuBar()->addMenu("&Position");
    position->addAction(EditAction(command::kMakeAbsolute, "Make &Absolute", {}, true));
    position->addAction(EditAction(command::kLockElement, "&Lock Element", {}, true));
    position->addSeparator();
    position->addAction(EditAction(command::kSendToBack, "Send to &Back"));
    position->addAction(EditAction(command::kBringToFront, "Bring to &Front"));
    position->addAction(EditAction(command::kSendBackward, "Send Back&ward"));
    position->addAction(EditAction(command::kBringForward, "Bring F&orward"));
    position->addAction(EditAction(command::kSendBelowText, "Send Below &Text"));
    position->addAction(EditAction(command::kBringAboveText, "Bring Above Te&xt"));
    position->addSeparator();
    position->addAction(EditAction(command::kConstrain, "&Constrain", {}, true));
    position->addAction(EditAction(command::kNudgeElement, "&Nudge Element"));
    position->addAction(EditAction(command::kSetAlignment, "&Set Alignment"));

    for (QAction* action : menuBar()->actions()) {
        if (action->menu()) connect(action->menu(), &QMenu::aboutToShow, this, &CMainFrame::UpdateEditActions);
    }

    auto* backgroundDialog = new QAction("Background color", this);
    backgroundDialog->setData(command::kBackgroundColorDialog);
    connect(backgroundDialog, &QAction::triggered, this, &CMainFrame::OnBackgroundColorDialog);
    editActions_.push_back(backgroundDialog);
}

void CMainFrame::CreateStatusBar() {
    statusBar()->showMessage("Ready");
    auto pane = [this](const char* indicator) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(indicator);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 16);
        statusBar()->addPermanentWidget(label);
        return label;
    };
    capsPane_ = pane("CAP");
    numPane_ = pane("NUM");
    scrollPane_ = pane("SCRL");
    // The lights are read a few times a second, also while another program has the keyboard.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { ShowLockKeys(ReadLockKeys()); });
    poll->start(400);
    ShowLockKeys(ReadLockKeys());
}

void CMainFrame::ShowLockKeys(const LockKeys& keys) {
    capsPane_->setText(keys.caps ? "CAP" : "");
    numPane_->setText(keys.num ? "NUM" : "");
    scrollPane_->setText(keys.scroll ? "SCRL" : "");
}

void CMainFrame::OnBackgroundColorDialog() {
    QColorDialog dialog(Qt::black, this);
    dialog.setWindowTitle("Background color");
    if (dialog.exec() != QDialog::Accepted) return;
    view_->commands().SetBackgroundColor(dialog.selectedColor().rgb() & 0xFFFFFF);
}

void CMainFrame::UpdateEditActions() {
    EditViewCommands& commands = view_->commands();
    for (QAction* action : editActions_) {
        std::optional<EditViewCommands::ItemState> state = commands.EditCommandState(action->data().toUInt());
        if (!state) continue;
        action->setEnabled(state->enabled);
        if (action->isCheckable()) action->setChecked(state->checked);
    }
    alignmentMenu_->menuAction()->setEnabled(commands.IsEnabled(editor::kJustifyLeft));
    bool formats = commands.IsEnabled(editor::kBlockFormat);
    styleMenu_->menuAction()->setEnabled(formats);
    formatButton_->setEnabled(formats);
    fontColorButton_->setEnabled(commands.IsEnabled(editor::kForeColor));
}

void CMainFrame::UpdateStyleBar() {
    EditViewCommands::StyleBarState state = view_->commands().UpdateStyleBar(fontNames_);
    fontName_->setEnabled(state.nameEnabled);
    fontSize_->setEnabled(state.sizeEnabled);
    if (state.nameEntry != EditViewCommands::kKeepSelection) fontName_->setCurrentIndex(state.nameEntry);
    if (state.sizeEntry != EditViewCommands::kKeepSelection) fontSize_->setCurrentIndex(state.sizeEntry);
}

void CMainFrame::FillStyleMenu(QMenu* menu) {
    menu->clear();
    EditViewCommands& commands = view_->commands();
    std::vector<std::string> names = commands.StyleMenuNames();
    int current = commands.CurrentStyleItem();
    auto* group = new QActionGroup(menu);
    for (size_t i = 0; i < names.size(); ++i) {
        QAction* item = menu->addAction(QString::fromStdString(names[i]));
        item->setCheckable(true);
        item->setChecked(static_cast<int>(i) == current);
        group->addAction(item);
        unsigned id = command::kFirstBlockFormat + static_cast<unsigned>(i);
        connect(item, &QAction::triggered, this, [this, id] { view_->commands().OnBlockFormat(id); });
    }
}

void CMainFrame::FillColorMenu(QMenu* menu, unsigned base, int checked) {
    menu->clear();
    EditViewCommands& commands = view_->commands();
    auto* group = new QActionGroup(menu);
    for (int item = 0; item < kColorItemCount; ++item) {
        unsigned id = base + static_cast<unsigned>(item);
        if (item == kAutomaticColorItem) menu->addSeparator();
        QAction* action = menu->addAction(SwatchIcon(commands.ItemColor(base, id)), ColorItemName(item));
        action->setCheckable(true);
        action->setChecked(item == checked);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, base, id] {
            if (base == command::kFirstFontColor) {
                view_->commands().OnFontColor(id);
            } else {
                view_->commands().OnBackgroundColor(id);
            }
        });
    }
}

void CMainFrame::OnSave() {
    if (view_->CurrentFile().empty()) {
        OnSaveAs();
        return;
    }
    view_->SaveDocument();
}

void CMainFrame::OnSaveAs() {
    std::string name = view_->AskSaveAsName();
    if (name.empty()) return;
    pageFile_ = name;
    view_->SaveDocument(name);
}

void CMainFrame::SetSending(bool sending) {
    send_->setEnabled(!sending);
    sendAction_->setEnabled(!sending);
    for (QLineEdit* box : {to_, cc_, subject_}) box->setReadOnly(sending);
    if (sending) {
        statusBar()->showMessage(QString("Sending the message to %1...").arg(QString::fromStdString(account_.server)));
    } else {
        statusBar()->showMessage("Ready");
    }
}

void CMainFrame::OnSend() {
    if (IsSending()) return;
    std::string to = to_->text().toStdString(), cc = cc_->text().toStdString();
    std::string subject = subject_->text().toStdString();
    if (!ConfirmSend(to, cc, subject, UserPrompt())) return;
    SetSending(true);
    cancel_ = false;
    view_->ReadHtml([this, to, cc, subject](std::optional<std::string> page) {
        if (!page) {
            SetSending(false);
            UserPrompt().Ask("Can't get HTML stream.", PromptButtons::Ok, PromptIcon::Error);
            return;
        }
        std::string folder = view_->PageFolder();
        sending_.setFuture(QtConcurrent::run([page = RelativeLocalAddresses(*page, folder), to, cc, subject, folder,
                                              account = account_, timeouts = timeouts_, cancel = &cancel_] {
            return SendHtmlMail(page, to, cc, subject, folder, account, timeouts, cancel);
        }));
    });
}

void CMainFrame::OnSendFinished() {
    DeliveryReport report = sending_.result();
    SetSending(false);
    if (!report.sent) {
        UserPrompt().Ask(report.error, PromptButtons::Ok, PromptIcon::Error);
        emit sendFinished(false);
        return;
    }
    statusBar()->showMessage("The message was sent.");
    emit sendFinished(true);
    // The page is saved to its file before the window closes.
    if (view_->CurrentFile().empty()) {
        close();
        return;
    }
    connect(view_, &CCEditView::saved, this, &QWidget::close, Qt::SingleShotConnection);
    view_->SaveDocument();
}

void CMainFrame::OnAccountSettings() {
    CAccountDlg dialog(account_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    account_ = dialog.Account();
    StoreMailAccount(account_, UserPrompt());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (IsSending()) {
        // The send ends within a tenth of a second; its report is of no use any more.
        disconnect(&sending_, nullptr, this, nullptr);
        cancel_ = true;
        sending_.waitForFinished();
    }
    QMainWindow::closeEvent(event);
}

}  // namespace postrel
