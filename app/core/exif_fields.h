// The EXIF dialog's work: which of the nine EXIF items go into the pictures' descriptions and
// titles, with the label written before each, remembered in the settings; and composing the texts
// of the chosen rows from their pictures' EXIF data.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exif_reader.h"

namespace qv::wizard {

class PictureListModel;
class WizardSettings;

constexpr size_t kExifItemCount = 9;

struct ExifItem {
    const char* labelSetting;  // value name in UserFieldFormat, also the default label...
    const char* defaultLabel;  // ...except for the description
    int labelEdit;             // control ids of the dialog
    int descriptionBox;
    int titleBox;
    std::string (*format)(const ExifData&, bool&);
};
// In the order the texts are composed: date, time, description, camera, focal length, shutter,
// flash, aperture, ISO.
extern const std::array<ExifItem, kExifItemCount> kExifItems;

inline constexpr int kApplyToAllBox = 1496, kAddBox = 1495, kReplaceBox = 1494;

struct ExifFieldChoice {
    std::array<std::string, kExifItemCount> labels;
    std::array<bool, kExifItemCount> toDescription{};
    std::array<bool, kExifItemCount> toTitle{};
    bool add = true;  // append to the texts; false replaces them
    bool allPictures = false;

    // The labels from UserFieldFormat and the boxes from "Exif Dialog"; an absent value keeps the
    // default (every box clear, Add ticked).
    static ExifFieldChoice Load(const WizardSettings& settings);
    void SaveStates(const WizardSettings& settings) const;
    void SaveLabels(const WizardSettings& settings) const;
};

struct ExifApplyResult {
    bool changed = false;          // a title or description changed
    bool someWithoutExif = false;  // a processed picture had no EXIF item, or could not be read
};

// Composes the texts of every row (allPictures) or of the selected rows, in list order. A
// picture that cannot be read, or has none of the items, keeps its texts.
ExifApplyResult ApplyExifFields(PictureListModel& model, const std::vector<int>& selectedRows, const ExifFieldChoice& choice);

}  // namespace qv::wizard
