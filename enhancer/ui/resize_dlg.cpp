#include "resize_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "dialog_layout.h"
#include "user_prompt.h"

namespace lumivo {

ResizeDlg::ResizeDlg(int sourceWidth, int sourceHeight, QWidget* parent)
    : QDialog(parent),
      settings_(sourceWidth, sourceHeight),
      unit_(new QComboBox(this)),
      width_(new QLineEdit(this)),
      height_(new QLineEdit(this)),
      widthLabel_(new QLabel(this)),
      heightLabel_(new QLabel(this)),
      lock_(new QCheckBox(QStringLiteral("&Lock aspect ratio"), this)) {
    setWindowTitle(QStringLiteral("Resize image"));
    unit_->addItems({QStringLiteral("Percents"), QStringLiteral("Pixels")});
    unit_->setCurrentIndex(settings_.unit());
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
    for (QLineEdit* edit : {width_, height_}) {
        edit->setValidator(digits);
        edit->setFixedWidth(90);
        edit->setAlignment(Qt::AlignRight);
    }
    lock_->setChecked(settings_.LockAspect());
    for (QLabel* label : {widthLabel_, heightLabel_})
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("%   (100000 pixels)")));
    const auto valueOf = [](const QLineEdit* edit) { return edit->text().toInt(); };
    connect(width_, &QLineEdit::textEdited, this, [this, valueOf] {
        settings_.SetWidthValue(valueOf(width_));
        Refresh(true);
    });
    connect(height_, &QLineEdit::textEdited, this, [this, valueOf] {
        settings_.SetHeightValue(valueOf(height_));
        Refresh(true);
    });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (refreshing_) return;
        settings_.SetUnit(static_cast<ResizeSettings::Unit>(index));
        Refresh(true);
    });
    connect(lock_, &QCheckBox::toggled, this, [this](bool on) { settings_.SetLockAspect(on); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Units:"), unit_);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(width_);
    widthRow->addWidget(widthLabel_);
    form->addRow(QStringLiteral("Width:"), widthRow);
    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(height_);
    heightRow->addWidget(heightLabel_);
    form->addRow(QStringLiteral("Height:"), heightRow);
    form->addRow(QString(), lock_);
    auto* source = new QLabel(QStringLiteral("Current size: %1 \u00d7 %2 pixels").arg(sourceWidth).arg(sourceHeight), this);
    source->setEnabled(false);
    QDialogButtonBox* buttons = DialogButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 12);
    layout->addWidget(source);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    Refresh(true);
    if (!settings_.SourceValid())
        QTimer::singleShot(0, this, [] { UserPrompt().Ask("Wrong initial size.", PromptButtons::Ok, PromptIcon::Warning); });
}

void ResizeDlg::Refresh(bool edits) {
    refreshing_ = true;
    if (edits) {
        // Only the edit the user is not typing into is rewritten, so the cursor stays put.
        const QString w = QString::number(settings_.WidthValue()), h = QString::number(settings_.HeightValue());
        if (width_->text() != w && !(width_->hasFocus() && width_->text().toInt() == settings_.WidthValue())) width_->setText(w);
        if (height_->text() != h && !(height_->hasFocus() && height_->text().toInt() == settings_.HeightValue())) height_->setText(h);
    }
    unit_->setCurrentIndex(settings_.unit());
    widthLabel_->setText(QString::fromStdString(settings_.WidthLabel()));
    heightLabel_->setText(QString::fromStdString(settings_.HeightLabel()));
    refreshing_ = false;
}

void ResizeDlg::accept() {
    switch (settings_.Check()) {
        case ResizeSettings::Verdict::TooLarge: UserPrompt().Ask("Image too large.", PromptButtons::Ok, PromptIcon::Warning); return;
        case ResizeSettings::Verdict::Undefined:
            UserPrompt().Ask("Size of image undefined.", PromptButtons::Ok, PromptIcon::Warning);
            return;
        case ResizeSettings::Verdict::Ok: break;
    }
    QDialog::accept();
}

}  // namespace lumivo
