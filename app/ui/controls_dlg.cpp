#include "controls_dlg.h"

#include <QColorDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QVBoxLayout>

#include "controls.h"
#include "image_button.h"
#include "skin.h"
#include "string_table.h"
#include "text.h"
#include "user_prompt.h"

namespace qv::ui {

using wizard::ParamInput;

namespace {

// Right of the skin's step column.
constexpr QRect kPanel{150, 110, 414, 346};
constexpr int kEdge = 2;  // the system's edge width, the unit of the row layout
constexpr int kFirstLabelId = 2000;
constexpr const char* kFontSample = "AaBbYyZz";

QFont FontOf(const QVFontBlock& block) {
    QFont font(QString::fromStdString(block.lfFaceName));
    if (block.lfHeight < 0) font.setPixelSize(-block.lfHeight);
    else if (block.iPointSize > 0) font.setPointSizeF(block.iPointSize / 10.0);
    font.setBold(block.lfWeight >= 600);
    font.setItalic(block.lfItalic != 0);
    font.setUnderline(block.lfUnderline != 0);
    font.setStrikeOut(block.lfStrikeOut != 0);
    return font;
}

QVFontBlock BlockOf(const QFont& font, const QVFontBlock& previous) {
    QVFontBlock block = previous;
    block.lfFaceName = font.family().toStdString().substr(0, QVFontBlock::kFaceNameSize - 1);
    int points = font.pointSize() > 0 ? font.pointSize() : font.pixelSize() * 72 / 96;
    block.iPointSize = points * 10;
    block.lfHeight = -(points * 96 + 36) / 72;
    block.lfWeight = font.bold() ? 700 : 400;
    block.lfItalic = font.italic();
    block.lfUnderline = font.underline();
    block.lfStrikeOut = font.strikeOut();
    return block;
}

// Two small arrows beside a range edit that step its number within the range.
QWidget* UpDown(CMyEdit* edit, wizard::ParamRange range, QSize size, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->resize(size);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int step : {1, -1}) {
        auto* arrow = new QToolButton(box);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(size.width(), size.height() / 2);
        layout->addWidget(arrow);
        QObject::connect(arrow, &QToolButton::clicked, edit, [edit, range, step] {
            int value = std::clamp(AtoI(edit->text().toStdString()) + step, range.minimum, range.maximum);
            edit->setText(QString::number(value));
        });
    }
    return box;
}

}  // namespace

CControlsDlg::CControlsDlg(wizard::CWizardSession& session, QWidget* parent)
    : CBasePage(parent), session_(session) {
    panel_ = new QWidget(this);
    panel_->setObjectName("parameterPanel");
    panel_->setStyleSheet("#parameterPanel { background: rgba(255, 255, 255, 150); border-radius: 6px; }");
    content_ = new QWidget(panel_);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setSingleStep(kScrollLine);
    scroll_->setPageStep(3 * kScrollLine);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { content_->move(0, -value); });
}

void CControlsDlg::Layout() {
    panel_->setGeometry(kPanel);
    scroll_->setGeometry(kPanel.right() + 1, kPanel.top(), style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                         kPanel.height());
}

bool CControlsDlg::OnSetActive() {
    qv_vector<QVParamInfo> cache = session_.Params();
    if (!cache.empty() && (rows_.empty() || wizard::ParamsDiffer(params_, cache))) BuildParamControls(cache);
    if (CMyPropertySheet* owner = sheet()) owner->SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kNext);
    PostAction(1);
    return true;
}

void CControlsDlg::BuildParamControls(const qv_vector<QVParamInfo>& params) {
    for (QObject* child : content_->children())
        if (child->isWidgetType()) delete child;
    rows_.clear();
    params_ = params;
    changed_ = false;
    nextTop_ = 0;
    QFont bold = font();
    bold.setBold(true);
    QFontMetrics boldMetrics(bold);
    int labelWidth = 0;
    for (const QVParamInfo& param : params_)
        labelWidth = std::max(labelWidth, boldMetrics.horizontalAdvance(QString::fromStdString(param.FriendlyName.str())));
    // The panel is narrower than the sheet: the label column takes at most 30 % of it.
    labelWidth = std::min(labelWidth + 4, kPanel.width() * 30 / 100);
    for (int i = 0; i < params_.size(); ++i) CreateParamControl(i, labelWidth);
    content_->setGeometry(0, 0, kPanel.width(), std::max(nextTop_, kPanel.height()));
    scroll_->setValue(0);
    content_->move(0, 0);
    if (nextTop_ > kPanel.height()) {
        scroll_->setRange(0, nextTop_ / kScrollLine * kScrollLine + kScrollLine - kPanel.height());
        scroll_->setPageStep(kPanel.height());
        scroll_->show();
    } else {
        scroll_->hide();
    }
    for (QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
    content_->show();
}

void CControlsDlg::CreateParamControl(int index, int labelWidth) {
    const QVParamInfo& param = params_[index];
    const int margin = 10;
    const int textHeight = QFontMetrics(font()).height();
    const int rowHeight = textHeight + 3 * kEdge + (param.Type == QV_FONT ? 12 * kEdge : 0);
    const int inputLeft = margin + labelWidth + 6 * kEdge;
    const int buttonLeft = margin + labelWidth + 87 * kEdge;
    const QString name = QString::fromStdString(param.FriendlyName.str());
    const QString tip = QString::fromStdString(param.Description.str());
    const QVParamValueInfo* current = wizard::CurrentValue(param);
    const QString currentText = current ? QString::fromStdString(current->String.str()) : QString();
    const int currentNumber = current ? current->Number : 0;

    if (param.Type == QV_SEPARATOR) {
        auto* separator = new CSeparatorStatic(name, content_);
        separator->setGeometry(0, nextTop_, inputLeft + 75 * kEdge, rowHeight);
        nextTop_ += rowHeight + 5 * kEdge;
        return;
    }
    Row row{index};
    QSize inputSize(75 * kEdge, rowHeight);
    switch (param.Type) {
    case QV_INT_RANGE: {
        auto* edit = new CMyEdit(content_);
        wizard::ParamRange range = wizard::RangeOf(param, {0, 0});
        edit->SetRange(range.minimum, range.maximum);
        edit->setText(QString::number(currentNumber));
        edit->resize(25 * kEdge, rowHeight);
        UpDown(edit, range, QSize(10 * kEdge, rowHeight), content_)->move(inputLeft + 25 * kEdge, nextTop_);
        row.input = edit;
        break;
    }
    case QV_INT:
    case QV_EDIT:
    case QV_URL:
    case QV_STRING:
    case QV_LOCAL_FILE_PATH:
    case QV_FILE:
    case QV_LOCAL_FOLDER: {
        auto* edit = new QLineEdit(param.Type == QV_INT ? QString::number(currentNumber) : currentText, content_);
        edit->resize(inputSize);
        row.input = edit;
        break;
    }
    case QV_COMBOBOX: {
        auto* list = new CCJFlatComboBox(content_);
        wizard::ParamList entries = wizard::ListOf(param);
        int widest = 0;
        for (const std::string& entry : entries.entries) {
            list->addItem(QString::fromStdString(entry));
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(QString::fromStdString(entry)));
        }
        list->setCurrentIndex(entries.selected);
        list->resize(widest + 20 * kEdge + 16, rowHeight + 2);
        row.input = list;
        break;
    }
    case QV_COLOR: {
        auto* swatch = new CColorStatic(content_);
        swatch->SetColor(FromColorRef(currentNumber));
        swatch->resize(inputSize);
        row.input = swatch;
        break;
    }
    case QV_FONT: {
        auto* sample = new CStaticText(content_);
        sample->SetText(kFontSample);
        if (current && current->FontBlock) {
            sample->SetTextFont(FontOf(*current->FontBlock));
            sample->SetTextColor(FromColorRef(static_cast<int>(current->FontBlock->rgbColors)));
        }
        sample->setAutoFillBackground(true);
        sample->resize(inputSize);
        row.input = sample;
        break;
    }
    case QV_SLIDER: {
        auto* slider = new QSlider(Qt::Horizontal, content_);
        wizard::ParamRange range = wizard::RangeOf(param, {0, 100});
        slider->setRange(range.minimum, range.maximum);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(std::max(1, (range.maximum - range.minimum) / 10));
        slider->setValue(current ? currentNumber : 80);
        slider->resize(inputSize);
        row.input = slider;
        break;
    }
    default:  // image and yes/no parameters show their label only
        break;
    }

    auto* label = new QLabel(name, content_);
    label->setWordWrap(true);
    label->setToolTip(tip);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Skin::Color(Skin::kLabel));
    label->setPalette(palette);
    label->setFixedWidth(labelWidth);
    int labelHeight = label->heightForWidth(labelWidth);
    int height = std::max(rowHeight, labelHeight);
    label->setGeometry(margin, nextTop_ + (height - labelHeight) / 2, labelWidth, labelHeight);
    if (row.input) {
        row.input->setObjectName(QString("param%1").arg(param.Id + kFirstInputId));
        row.input->move(inputLeft, nextTop_ + (height - row.input->height()) / 2);
        row.input->installEventFilter(this);
    }

    struct Chooser {
        QVParamType type;
        const char* text;
        int image;
    };
    constexpr Chooser kChoosers[] = {{QV_LOCAL_FILE_PATH, "Open", 229}, {QV_FILE, "Open", 229},
                                     {QV_LOCAL_FOLDER, "Browse", 229}, {QV_COLOR, "Choose color", 270},
                                     {QV_FONT, "Choose font", 269}};
    for (const Chooser& chooser : kChoosers) {
        if (chooser.type != param.Type) continue;
        auto* button = new CImageButton(kFirstLabelId + index, content_);
        button->LoadSkin(chooser.image, 3, false);
        button->setAccessibleName(chooser.text);
        button->setToolTip(tip);
        button->move(buttonLeft, nextTop_ + (height - button->height()) / 2);
        button->installEventFilter(this);
        row.button = button;
    }
    rows_.push_back(row);
    if (row.button) connect(row.button, &QAbstractButton::clicked, this, [this, at = rows_.size() - 1] { Choose(rows_[at]); });
    nextTop_ += height + 5 * kEdge;
}

QWidget* CControlsDlg::Input(int paramId) const {
    for (const Row& row : rows_)
        if (params_[row.param].Id == paramId) return row.input;
    return nullptr;
}

QAbstractButton* CControlsDlg::ChooserButton(int paramId) const {
    for (const Row& row : rows_)
        if (params_[row.param].Id == paramId) return row.button;
    return nullptr;
}

void CControlsDlg::Choose(const Row& row) {
    QVParamInfo& param = params_[row.param];
    switch (param.Type) {
    case QV_LOCAL_FILE_PATH:
    case QV_FILE: {
        std::string filter = param.Values.size() > 2 ? param.Values[2].String.str() : std::string();
        std::string chosen;
        auto* edit = static_cast<QLineEdit*>(row.input);
        if (UserPrompt().ChooseOpenFile("Open", filter, edit->text().toStdString(), &chosen))
            edit->setText(QString::fromStdString(chosen));
        break;
    }
    case QV_LOCAL_FOLDER: {
        std::string chosen;
        auto* edit = static_cast<QLineEdit*>(row.input);
        if (UserPrompt().ChooseFolder("Choose a folder", edit->text().toStdString(), &chosen))
            edit->setText(QString::fromStdString(chosen));
        break;
    }
    case QV_COLOR: {
        auto* swatch = static_cast<CColorStatic*>(row.input);
        QColorDialog dialog(swatch->color(), this);
        dialog.setWindowTitle("Choose color");
        if (dialog.exec() != QDialog::Accepted) return;
        QColor color = dialog.selectedColor();
        swatch->SetColor(color);
        changed_ = wizard::StoreChosenColor(param, color.red() | color.green() << 8 | color.blue() << 16) || changed_;
        break;
    }
    case QV_FONT: {
        auto* sample = static_cast<CStaticText*>(row.input);
        const QVParamValueInfo* current = wizard::CurrentValue(param);
        QVFontBlock previous = current && current->FontBlock ? *current->FontBlock : QVFontBlock{};
        QFontDialog dialog(FontOf(previous), this);
        dialog.setWindowTitle("Choose font");
        if (dialog.exec() != QDialog::Accepted) return;
        sample->SetTextFont(dialog.selectedFont());
        changed_ = wizard::StoreChosenFont(param, BlockOf(dialog.selectedFont(), previous)) || changed_;
        break;
    }
    default:
        break;
    }
}

ParamInput CControlsDlg::InputOf(const Row& row) const {
    if (auto* edit = qobject_cast<QLineEdit*>(row.input)) return {edit->text().left(259).toStdString(), 0};
    if (auto* list = qobject_cast<QComboBox*>(row.input)) return {list->currentText().toStdString(), 0};
    if (auto* slider = qobject_cast<QSlider*>(row.input)) return {{}, slider->value()};
    return {};
}

wizard::PageMove CControlsDlg::OnWizardNext() {
    for (const Row& row : rows_) {
        const QVParamInfo& param = params_[row.param];
        if (wizard::ValidateParamValue(param, InputOf(row).text)) continue;
        std::string message = wizard::LoadString(wizard::text::kInvalidParamValue);
        UserPrompt().Ask(message + "\"" + param.FriendlyName.str() + "\"", PromptButtons::Ok, PromptIcon::Warning);
        if (row.input) row.input->setFocus(Qt::OtherFocusReason);
        return {wizard::PageMove::Stay};
    }
    bool changed = changed_;
    for (const Row& row : rows_) changed = wizard::StoreParamValue(params_[row.param], InputOf(row)) || changed;
    wizard::StoreImageSettings(params_, wizard::WizardSettings());
    session_.SetParams(params_, changed);
    changed_ = false;
    return {wizard::PageMove::Proceed};
}

void CControlsDlg::Action1() {
    for (const Row& row : rows_)
        if (row.input && row.input->focusPolicy() != Qt::NoFocus) {
            row.input->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void CControlsDlg::ScrollTo(int position) {
    scroll_->setValue(std::clamp(position, scroll_->minimum(), scroll_->maximum()));
}

void CControlsDlg::OnMouseWheel(int delta) {
    if (scroll_->isVisible()) ScrollTo(scroll_->value() - delta / 120 * kScrollLine);
}

void CControlsDlg::ScrollIntoView(QWidget* input) {
    if (!scroll_->isVisible()) return;
    QRect shown = input->geometry().translated(0, -scroll_->value());
    while (shown.bottom() > kPanel.height() && scroll_->value() < scroll_->maximum()) {
        ScrollTo(scroll_->value() + kScrollLine);
        shown = input->geometry().translated(0, -scroll_->value());
    }
    while (shown.top() < 0 && scroll_->value() > 0) {
        ScrollTo(scroll_->value() - kScrollLine);
        shown = input->geometry().translated(0, -scroll_->value());
    }
}

void CControlsDlg::wheelEvent(QWheelEvent* event) {
    OnMouseWheel(event->angleDelta().y());
}

bool CControlsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) ScrollIntoView(widget);
    } else if (event->type() == QEvent::Wheel) {
        OnMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return scroll_->isVisible() && !qobject_cast<QSlider*>(watched) && !qobject_cast<QComboBox*>(watched);
    }
    return CBasePage::eventFilter(watched, event);
}

}  // namespace qv::ui
