#include "exif_fields.h"

#include <algorithm>

#include "picture_intake.h"
#include "picture_list.h"
#include "settings.h"

namespace qv::wizard {

const std::array<ExifItem, kExifItemCount> kExifItems = {{
    {"Date: ", "Date: ", 1015, 1410, 1411, FormatExifDate},
    {"Time: ", "Time: ", 1023, 1420, 1421, FormatExifTime},
    {"Comment: ", "Description: ", 1016, 1412, 1413, BuildExifDescription},
    {"Camera: ", "Camera: ", 1035, 1430, 1431, FormatExifCamera},
    {"Focal length: ", "Focal length: ", 1036, 1440, 1441, FormatExifFocalLength},
    {"Shutter: ", "Shutter: ", 1087, 1450, 1451, FormatExifShutter},
    {"Flash: ", "Flash: ", 1088, 1460, 1461, FormatExifFlash},
    {"Aperture: ", "Aperture: ", 1089, 1470, 1471, FormatExifAperture},
    {"ISO: ", "ISO: ", 1090, 1480, 1481, FormatExifIso},
}};

namespace {

constexpr const char* kLabelSection = "UserFieldFormat";
constexpr const char* kStateSection = "Exif Dialog";
constexpr int kAbsent = -123;

// A remembered box: its state, or the default when the value is absent.
bool LoadState(const WizardSettings& settings, int controlId, bool fallback) {
    const std::string name = std::to_string(controlId);
    const int value = settings.Get(IntSetting{kStateSection, name.c_str(), kAbsent});
    return value == kAbsent ? fallback : value != 0;
}

void SaveState(const WizardSettings& settings, int controlId, bool on) {
    const std::string name = std::to_string(controlId);
    settings.Set(IntSetting{kStateSection, name.c_str(), kAbsent}, on ? 1 : 0);
}

}  // namespace

ExifFieldChoice ExifFieldChoice::Load(const WizardSettings& settings) {
    ExifFieldChoice choice;
    for (size_t i = 0; i < kExifItemCount; ++i) {
        const ExifItem& item = kExifItems[i];
        choice.labels[i] = settings.Get(StringSetting{kLabelSection, item.labelSetting, item.defaultLabel});
        choice.toDescription[i] = LoadState(settings, item.descriptionBox, false);
        choice.toTitle[i] = LoadState(settings, item.titleBox, false);
    }
    choice.allPictures = LoadState(settings, kApplyToAllBox, false);
    const bool replace = LoadState(settings, kReplaceBox, false);
    choice.add = LoadState(settings, kAddBox, !replace);
    return choice;
}

void ExifFieldChoice::SaveStates(const WizardSettings& settings) const {
    SaveState(settings, kApplyToAllBox, allPictures);
    SaveState(settings, kAddBox, add);
    SaveState(settings, kReplaceBox, !add);
    for (size_t i = 0; i < kExifItemCount; ++i) {
        SaveState(settings, kExifItems[i].titleBox, toTitle[i]);
        SaveState(settings, kExifItems[i].descriptionBox, toDescription[i]);
    }
}

void ExifFieldChoice::SaveLabels(const WizardSettings& settings) const {
    for (size_t i = 0; i < kExifItemCount; ++i)
        settings.Set(StringSetting{kLabelSection, kExifItems[i].labelSetting, kExifItems[i].defaultLabel}, labels[i]);
}

ExifApplyResult ApplyExifFields(PictureListModel& model, const std::vector<int>& selectedRows, const ExifFieldChoice& choice) {
    std::vector<int> rows;
    if (choice.allPictures) {
        for (int row = 0; row < model.size(); ++row) rows.push_back(row);
    } else {
        for (int row : selectedRows)
            if (row >= 0 && row < model.size()) rows.push_back(row);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    ExifApplyResult result;
    for (int row : rows) {
        const PictureRow& picture = model.row(row);
        const PictureMetadata metadata = ReadPictureMetadata(picture.path);
        std::array<std::string, kExifItemCount> texts;
        bool found = false;
        if (metadata.readable)
            for (size_t i = 0; i < kExifItemCount; ++i) texts[i] = kExifItems[i].format(metadata.exif, found);
        if (!found) {
            result.someWithoutExif = true;
            continue;
        }
        std::string description = choice.add ? picture.description : std::string();
        std::string title = choice.add ? picture.title : std::string();
        for (size_t i = 0; i < kExifItemCount; ++i) {
            if (texts[i].empty()) continue;
            if (choice.toDescription[i]) description += choice.labels[i] + texts[i] + "\r\n";
            if (choice.toTitle[i]) title += choice.labels[i] + texts[i] + " ";
        }
        if (!description.empty() && description != picture.description) {
            model.SetDescription(row, description);
            result.changed = true;
        }
        if (!title.empty() && title != model.row(row).title) {
            model.SetTitle(row, title);
            result.changed = true;
        }
    }
    return result;
}

}  // namespace qv::wizard
