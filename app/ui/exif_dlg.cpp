#include "exif_dlg.h"

#include <QApplication>
#include <QLabel>

#include "settings.h"
#include "skin.h"
#include "string_table.h"
#include "user_prompt.h"

namespace qv::ui {

namespace {

constexpr int kBackgroundImage = 305, kBoxImage = 401, kCheckAllImage = 402, kClearAllImage = 403;
constexpr int kApplyToAllImage = 404, kAddImage = 405, kReplaceImage = 406, kOkImage = 261, kCancelImage = 262;
constexpr int kTitleHeading = 1097, kDescriptionHeading = 1098;
constexpr int kCheckAllDescriptions = 1490, kClearAllDescriptions = 1491, kCheckAllTitles = 1492, kClearAllTitles = 1493;
constexpr int kNoExifText = 32814;
constexpr int kOkId = 1, kCancelId = 2;

// The items as the dialog names them beside their labels.
constexpr const char* kItemNames[wizard::kExifItemCount] = {"Date", "Time", "Description", "Camera", "Focal length",
                                                            "Shutter", "Flash", "Aperture", "ISO"};

// Layout, in pixels of the 520 x 420 dialog.
constexpr int kTop = 52, kRowHeight = 28, kLabelX = 128, kDescriptionX = 344, kTitleX = 450;

}  // namespace

CExifInfo::CExifInfo(const wizard::ExifFieldChoice& choice, QWidget* parent) : CMyDlg(parent) {
    setWindowTitle("Exif information");
    setObjectName("dialog392");
    setFixedSize(520, 420);
    SetUseSkinColor(false);
    SetBackgroundImage(kBackgroundImage);

    // Texts on the dialog's panel, in the skin's text colour.
    auto text = [this](const QString& caption, int x, int y, int width, Qt::Alignment alignment, bool bold) {
        auto* label = new QLabel(caption, this);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Skin::Color(Skin::kText));
        label->setPalette(palette);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setGeometry(x, y, width, 22);
        return label;
    };
    text("Field", 24, kTop - 30, 100, Qt::AlignLeft, true);
    text("Label", kLabelX, kTop - 30, 150, Qt::AlignLeft, true);
    text("Description", kDescriptionX - 50, kTop - 30, 100, Qt::AlignHCenter, true)->setObjectName(QString("label%1").arg(kDescriptionHeading));
    text("Title", kTitleX - 50, kTop - 30, 100, Qt::AlignHCenter, true)->setObjectName(QString("label%1").arg(kTitleHeading));

    for (size_t i = 0; i < wizard::kExifItemCount; ++i) {
        const wizard::ExifItem& item = wizard::kExifItems[i];
        const int y = kTop + static_cast<int>(i) * kRowHeight;
        text(kItemNames[i], 24, y, 100, Qt::AlignLeft, false);
        labels_[i] = new QLineEdit(QString::fromStdString(choice.labels[i]), this);
        labels_[i]->setObjectName(QString("edit%1").arg(item.labelEdit));
        labels_[i]->setGeometry(kLabelX, y, 150, 22);
        descriptionBoxes_[i] = AddBox(item.descriptionBox, kBoxImage, kDescriptionX, y + 2);
        descriptionBoxes_[i]->SetCheck(choice.toDescription[i] ? 1 : 0);
        titleBoxes_[i] = AddBox(item.titleBox, kBoxImage, kTitleX, y + 2);
        titleBoxes_[i]->SetCheck(choice.toTitle[i] ? 1 : 0);
    }

    const int below = kTop + static_cast<int>(wizard::kExifItemCount) * kRowHeight + 8;
    auto columnButton = [&](int id, int image, int centre, int y, bool titles, bool on) {
        auto* button = new CImageButton(id, this);
        button->setObjectName(QString("button%1").arg(id));
        button->SetDisabledFrame(true);
        button->LoadSkin(image, 2, true);
        button->move(centre - button->width() / 2, y);
        connect(button, &QAbstractButton::clicked, this, [this, titles, on] { SetColumn(titles, on); });
    };
    columnButton(kCheckAllDescriptions, kCheckAllImage, kDescriptionX, below, false, true);
    columnButton(kClearAllDescriptions, kClearAllImage, kDescriptionX, below + 28, false, false);
    columnButton(kCheckAllTitles, kCheckAllImage, kTitleX, below, true, true);
    columnButton(kClearAllTitles, kClearAllImage, kTitleX, below + 28, true, false);

    add_ = AddBox(wizard::kAddBox, kAddImage, 24, below + 1, false);
    replace_ = AddBox(wizard::kReplaceBox, kReplaceImage, 24 + add_->width() + 16, below + 1, false);
    allPictures_ = AddBox(wizard::kApplyToAllBox, kApplyToAllImage, 24, below + 29, false);
    // Add and Replace are a pair: a click on the ticked one changes nothing.
    connect(add_, &QAbstractButton::clicked, this, [this] { SetAdd(true); });
    connect(replace_, &QAbstractButton::clicked, this, [this] { SetAdd(false); });
    connect(allPictures_, &QAbstractButton::clicked, this, [this] { allPictures_->SetCheck(allPictures_->GetCheck() ? 0 : 1); });
    SetAdd(choice.add);
    allPictures_->SetCheck(choice.allPictures ? 1 : 0);

    const int bottom = height() - 42;
    auto* ok = new CImageButton(kOkId, this);
    ok->setObjectName("button1");
    ok->LoadSkin(kOkImage, 3, true);
    auto* cancel = new CImageButton(kCancelId, this);
    cancel->setObjectName("button2");
    cancel->LoadSkin(kCancelImage, 3, true);
    cancel->move(width() - 24 - cancel->width(), bottom);
    ok->move(cancel->x() - 10 - ok->width(), bottom);
    connect(ok, &QAbstractButton::clicked, this, [this] {
        emit accepted(this->choice());
        done(QDialog::Accepted);
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
}

CImageButton* CExifInfo::AddBox(int controlId, int imageNumber, int x, int y, bool centred) {
    auto* box = new CImageButton(controlId, this);
    box->setObjectName(QString("box%1").arg(controlId));
    box->SetCheckStyle(true);
    box->LoadSkin(imageNumber, 2, true);
    box->move(centred ? x - box->width() / 2 : x, y);
    if (centred) connect(box, &QAbstractButton::clicked, box, [box] { box->SetCheck(box->GetCheck() ? 0 : 1); });
    return box;
}

CImageButton* CExifInfo::box(int controlId) const { return findChild<CImageButton*>(QString("box%1").arg(controlId)); }

void CExifInfo::SetColumn(bool titles, bool on) {
    for (CImageButton* box : titles ? titleBoxes_ : descriptionBoxes_) box->SetCheck(on ? 1 : 0);
}

void CExifInfo::SetAdd(bool add) {
    add_->SetCheck(add ? 1 : 0);
    replace_->SetCheck(add ? 0 : 1);
}

wizard::ExifFieldChoice CExifInfo::choice() const {
    wizard::ExifFieldChoice choice;
    for (size_t i = 0; i < wizard::kExifItemCount; ++i) {
        choice.labels[i] = labels_[i]->text().toStdString();
        choice.toDescription[i] = descriptionBoxes_[i]->GetCheck() != 0;
        choice.toTitle[i] = titleBoxes_[i]->GetCheck() != 0;
    }
    choice.add = add_->GetCheck() != 0;
    choice.allPictures = allPictures_->GetCheck() != 0;
    return choice;
}

bool OnExifInfo(wizard::PictureListModel& model, const std::vector<int>& selectedRows,
                const wizard::WizardSettings& settings, QWidget* parent) {
    CExifInfo dialog(wizard::ExifFieldChoice::Load(settings), parent);
    QObject::connect(&dialog, &CExifInfo::accepted, &dialog,
                     [&settings](const wizard::ExifFieldChoice& choice) { choice.SaveStates(settings); });
    if (dialog.exec() != QDialog::Accepted) return false;
    const wizard::ExifFieldChoice choice = dialog.choice();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    choice.SaveLabels(settings);
    const wizard::ExifApplyResult result = wizard::ApplyExifFields(model, selectedRows, choice);
    QApplication::restoreOverrideCursor();
    if (result.someWithoutExif)
        UserPrompt().Ask(wizard::LoadString(kNoExifText), PromptButtons::Ok, PromptIcon::Information);
    return result.changed;
}

}  // namespace qv::ui
