#include "controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "links.h"
#include "process.h"
#include "registry.h"
#include "skin.h"
#include "user_prompt.h"

namespace qv::ui {

// --- CBrowseForFolderDlg

CBrowseForFolderDlg::CBrowseForFolderDlg(const QString& title, QWidget* owner) : title_(title), owner_(owner) {}

void CBrowseForFolderDlg::AddCheckBox(bool initialState, const QString& text) {
    boxes_.push_back({initialState, text});
}

int CBrowseForFolderDlg::DoModal() {
    QFileDialog dialog(owner_, title_, initialFolder_);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // the check boxes go into its layout
    std::vector<QCheckBox*> checks;
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        int row = grid->rowCount();
        for (size_t i = 0; i < boxes_.size(); ++i) {
            auto* box = new QCheckBox(boxes_[i].text, &dialog);
            box->setObjectName(QString("extraCheckBox%1").arg(2138 + int(i)));
            box->setChecked(boxes_[i].state);
            grid->addWidget(box, row++, 0, 1, grid->columnCount());
            checks.push_back(box);
        }
    }
    if (onInitialized) onInitialized(dialog);
    bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    for (size_t i = 0; i < checks.size(); ++i) boxes_[i].state = checks[i]->isChecked();
    if (!accepted) return 2;
    chosen_ = dialog.selectedFiles().front();
    return 1;
}

// --- CCJFlatComboBox

CCJFlatComboBox::CCJFlatComboBox(QWidget* parent) : QComboBox(parent) {
    setAttribute(Qt::WA_Hover);
}

void CCJFlatComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter painter(this);
    QColor background = Skin::Color(Skin::kBackground);
    painter.setPen(background);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QColor border = Skin::Color(Skin::kText).lighter(220);
    QColor inner = !isEnabled() ? background : hovering() || hasFocus() ? Skin::Color(Skin::kLabel) : border;
    painter.setPen(inner);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void CCJFlatComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::AltModifier) {  // Alt+key belongs to the dialog's mnemonics
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// --- CColorStatic

CColorStatic::CColorStatic(QWidget* parent) : QWidget(parent) {}

void CColorStatic::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void CColorStatic::SetTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void CColorStatic::SetText(const QString& text, QPoint point, const QFont& font) {
    text_ = text;
    point_ = parentWidget() ? mapFrom(parentWidget(), point) : point;
    font_ = font;
    update();
}

void CColorStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (text_.isEmpty()) {
        painter.fillRect(rect(), color_);
        return;
    }
    painter.setPen(Qt::black);
    painter.setBrush(color_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font_);
    painter.setPen(textColor_);
    QRect area(QPoint(0, 0), QPoint(point_.x(), height()));
    painter.drawText(area.adjusted(0, point_.y(), 0, 0), Qt::AlignRight | Qt::AlignTop, text_);
}

// --- CHyperLink

namespace {

const QColor kLinkColor(0x00, 0x00, 0xEE);
const QColor kVisitedColor(0x55, 0x1A, 0x8B);

std::string DefaultValue(const std::string& path) {
    ScopedKey key;
    if (RegOpenKey(HKEY_CLASSES_ROOT, path, KEY_READ, key.out()) != ERROR_SUCCESS) return {};
    std::vector<uint8_t> data;
    return RegQueryValue(key.get(), "", nullptr, &data) == ERROR_SUCCESS ? RegValueText(data) : std::string();
}

// The browser command that the .htm class names, cut where its "%1" begins; "" without one.
std::string HtmlOpenCommand() {
    std::string htmlClass = DefaultValue(".htm");
    if (htmlClass.empty()) return {};
    std::string command = DefaultValue(htmlClass + "\\shell\\open\\command");
    size_t quoted = command.find("\"%1\"");
    size_t bare = command.find("%1");
    return command.substr(0, std::min(quoted, bare));
}

}  // namespace

CHyperLink::CHyperLink(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    Fit();
}

void CHyperLink::SetURL(const QString& address) {
    url_ = address;
    if (text_.isEmpty()) text_ = address;
    setToolTip(url_);
    Fit();
}

void CHyperLink::Fit() {
    resize(sizeHint());
}

QSize CHyperLink::sizeHint() const {
    QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text_) + 2, metrics.height());
}

int CHyperLink::GotoURL(const QString& address) {
    std::string url = address.toStdString();
    int result = links::OpenAddress(url);
    if (links::Opened(result) || !links::IsOpenableAddress(url)) return result;
    std::vector<std::string> command = SplitCommandLine(HtmlOpenCommand());
    if (command.empty()) return result;
    std::string program = command.front();
    command.erase(command.begin());
    command.push_back(url);
    return StartProgram(program, command) ? 33 : result;
}

QString CHyperLink::FailureText(int result) {
    struct Message {
        int code;
        const char* text;
    };
    static const Message kMessages[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
    };
    QString reason = QString::asprintf("Unknown Error (%d) occurred.", result);
    for (const Message& message : kMessages)
        if (message.code == result) reason = message.text;
    return "Unable to open hyperlink:\n\n" + reason;
}

void CHyperLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor color = hovering() ? palette().color(QPalette::Highlight) : visited_ ? kVisitedColor : kLinkColor;
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    int result = GotoURL(url_);
    if (links::Opened(result)) {
        visited_ = true;
        update();
        return;
    }
    QApplication::beep();
    UserPrompt().Ask(FailureText(result).toStdString(), PromptButtons::Ok, PromptIcon::Warning);
    emit failed(result);
}

// --- CMaskStatic

CMaskStatic::CMaskStatic(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CMaskStatic::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (target_) target_->setFocus(Qt::OtherFocusReason);
}

// --- CMyEdit

CMyEdit::CMyEdit(QWidget* parent) : QLineEdit(parent) {}

void CMyEdit::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

int CMyEdit::LeadingNumber(const QString& text) {
    long long number = 0;
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > '9') break;
        number = std::min<long long>(number * 10 + (c.unicode() - '0'), INT32_MAX);
    }
    return static_cast<int>(number);
}

QString CMyEdit::WithoutBlanks(const QString& text) {
    QString cut = text.left(99);
    cut.remove(QChar(' '));
    cut.remove(QChar(0xA0));
    return cut;
}

void CMyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    setText(WithoutBlanks(text()));
    int number = LeadingNumber(text());
    if (number >= minimum_ && number <= maximum_) return;
    QString message = Skin::Text(32804);
    if (message.isEmpty()) message = "Input value between %d and %d";
    UserPrompt().Ask(QString::asprintf(message.toUtf8().constData(), minimum_, maximum_).toStdString(),
                     PromptButtons::Ok, PromptIcon::Warning);
    setFocus(Qt::OtherFocusReason);
}

// --- CMyTreeCtl

CMyTreeCtl::CMyTreeCtl(QWidget* parent) : QTreeWidget(parent) {}

void CMyTreeCtl::wheelEvent(QWheelEvent* event) {
    if (parentWidget()) {
        QWheelEvent copy(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                         event->buttons(), event->modifiers(), event->phase(), event->inverted());
        QCoreApplication::sendEvent(parentWidget(), &copy);
    }
    QTreeWidget::wheelEvent(event);
}

// --- CSeparatorStatic

namespace {
const QColor kEngraveLight(0xFF, 0xFB, 0xDE);
const QColor kEngraveDark(0x41, 0x53, 0x43);
}  // namespace

CSeparatorStatic::CSeparatorStatic(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

void CSeparatorStatic::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void CSeparatorStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFontMetrics metrics(font());
    painter.setPen(kEngraveLight);
    painter.drawText(35, 1 + metrics.ascent(), caption_);
    painter.setPen(kEngraveDark);
    painter.drawText(34, metrics.ascent(), caption_);
    int middle = height() / 2;
    auto etch = [&](int left, int right) {
        if (right <= left) return;
        painter.fillRect(QRect(left, middle - 2, right - left, 1), kEngraveDark);
        painter.fillRect(QRect(left, middle - 1, right - left, 1), kEngraveLight);
    };
    etch(0, 30);
    etch(40 + metrics.horizontalAdvance(caption_), width());
}

// --- CStaticText

CStaticText::CStaticText(QWidget* parent) : QWidget(parent) {}

void CStaticText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Inactive, QPalette::Window).darker(105));
    if (text_.isEmpty()) return;
    painter.setFont(textFont_);
    painter.setPen(color_);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace qv::ui
