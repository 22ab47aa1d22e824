// CExifInfo: the dialog "Exif information", in which the user picks the EXIF items that go into
// the pictures' descriptions and titles, edits the label before each, and chooses between adding
// and replacing and between all and the selected pictures. OnExifInfo runs it for the add-images
// page and composes the texts (exif_fields.h).
#pragma once

#include <QLineEdit>

#include <array>
#include <vector>

#include "exif_fields.h"
#include "image_button.h"
#include "my_dlg.h"

namespace qv::wizard {
class PictureListModel;
class WizardSettings;
}  // namespace qv::wizard

namespace qv::ui {

class CExifInfo : public CMyDlg {
    Q_OBJECT
public:
    explicit CExifInfo(const wizard::ExifFieldChoice& choice, QWidget* parent = nullptr);

    // What the dialog shows now.
    wizard::ExifFieldChoice choice() const;
    // The box with the control id, for the tests.
    CImageButton* box(int controlId) const;
    QLineEdit* labelEdit(size_t item) const { return labels_[item]; }

signals:
    // OK was clicked: the states are to be remembered.
    void accepted(const wizard::ExifFieldChoice& choice);

private:
    // A two-state box; a centred one (a column's) toggles on every click.
    CImageButton* AddBox(int controlId, int imageNumber, int x, int y, bool centred = true);
    void SetColumn(bool titles, bool on);
    void SetAdd(bool add);

    std::array<QLineEdit*, wizard::kExifItemCount> labels_{};
    std::array<CImageButton*, wizard::kExifItemCount> descriptionBoxes_{};
    std::array<CImageButton*, wizard::kExifItemCount> titleBoxes_{};
    CImageButton* add_ = nullptr;
    CImageButton* replace_ = nullptr;
    CImageButton* allPictures_ = nullptr;
};

// The page's EXIF command: runs the dialog over the remembered choice; on OK remembers it and
// composes the texts of the rows (all, or the selected ones). Answers whether a text changed;
// reports pictures without EXIF data in a message box.
bool OnExifInfo(wizard::PictureListModel& model, const std::vector<int>& selectedRows,
                const wizard::WizardSettings& settings, QWidget* parent);

}  // namespace qv::ui
