#include "settings.h"

#include "album.h"

namespace qv::wizard {

namespace {
constexpr const char* kUserFieldFormatSection = "UserFieldFormat";
constexpr const char* kExifDialogSection = "Exif Dialog";
}  // namespace

WizardSettings::WizardSettings() : profile_(AlbumProfile()) {}

WizardSettings::WizardSettings(AppProfile profile) : profile_(std::move(profile)) {}

int WizardSettings::Get(const IntSetting& setting) const {
    return profile_.GetProfileInt(setting.section, setting.name, setting.defaultValue);
}

std::string WizardSettings::Get(const StringSetting& setting) const {
    return profile_.GetProfileString(setting.section, setting.name, setting.defaultValue);
}

bool WizardSettings::Set(const IntSetting& setting, int value) const {
    return profile_.WriteProfileInt(setting.section, setting.name, value);
}

bool WizardSettings::Set(const StringSetting& setting, std::string_view value) const {
    return profile_.WriteProfileString(setting.section, setting.name, value);
}

bool WizardSettings::WriteVersion() const {
    return Set(setting::Version, setting::kSettingsLayoutVersion);
}

SkinColors WizardSettings::LoadSkinColors() const {
    SkinColors colors{Get(setting::BkgroundColor), Get(setting::TxtColor), Get(setting::LabelColor)};
    if (colors.background >= 0) return colors;
    colors = kDefaultSkinColors;
    Set(setting::BkgroundColor, colors.background);
    Set(setting::TxtColor, colors.text);
    Set(setting::LabelColor, colors.label);
    return colors;
}

std::string WizardSettings::ProjectsFolder() const {
    return qv::ProjectsFolder();
}

std::string WizardSettings::UserFieldFormat(std::string_view label) const {
    return profile_.GetProfileString(kUserFieldFormatSection, label, label);
}

bool WizardSettings::SetUserFieldFormat(std::string_view label, std::string_view format) const {
    return profile_.WriteProfileString(kUserFieldFormatSection, label, format);
}

int WizardSettings::ExifDialogBox(int controlId) const {
    return profile_.GetProfileInt(kExifDialogSection, std::to_string(controlId), kExifBoxAbsent);
}

bool WizardSettings::SetExifDialogBox(int controlId, int state) const {
    return profile_.WriteProfileInt(kExifDialogSection, std::to_string(controlId), state);
}

}  // namespace qv::wizard
