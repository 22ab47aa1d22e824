// The main program's settings: every value it keeps under the current user's
// Software\Marbrook\Quivera, with its default and the corrections made on reading, in one table.
//
// Values outside this table belong to others: the FTP values and saved sites to publishing, the
// Plugins key to the plug-in manager. Reads never create keys; writes create what is missing.
#pragma once

#include <string>
#include <string_view>

#include "album_settings.h"
#include "app_profile.h"
#include "skin_colors.h"

namespace qv::wizard {

struct IntSetting {
    const char* section;
    const char* name;
    int defaultValue;
};

struct StringSetting {
    const char* section;
    const char* name;
    const char* defaultValue;
};

namespace setting {
// Application
inline constexpr IntSetting Version{"Application", "Version", 0};
inline constexpr int kSettingsLayoutVersion = 65539;
// SkinInfo, read together by LoadSkinColors
inline constexpr IntSetting BkgroundColor{"SkinInfo", "BkgroundColor", -1};
inline constexpr IntSetting TxtColor{"SkinInfo", "TxtColor", -1};
inline constexpr IntSetting LabelColor{"SkinInfo", "LabelColor", -1};
// Settings
inline constexpr IntSetting CreateNew{"Settings", "CreateNew", 1};
inline constexpr IntSetting ContinueWithQV{"Settings", "ContinueWithQV", 1};
inline constexpr StringSetting LastAlbumOpen{"Settings", "LastAlbumOpen", ""};
inline constexpr IntSetting Recycle{"Settings", "Recycle", 0};
inline constexpr IntSetting NotShowAgain{"Settings", "NotShowAgain", 0};
inline constexpr IntSetting SaveOnExit{"Settings", "SaveOnExit", 1};
inline constexpr IntSetting AddFavorites{"Settings", "AddFavorites", 1};
inline constexpr IntSetting AutoDescriptions{"Settings", "AutoDescriptions", 1};
inline constexpr IntSetting AutoDescriptionIPTC{"Settings", "AutoDescriptionIPTC", 1};
inline constexpr IntSetting AutoDescriptionEXIF{"Settings", "AutoDescriptionEXIF", 1};
inline constexpr IntSetting AddWithSubfolders{"Settings", "AddWithSubfolders", 1};
inline constexpr IntSetting ParseSubfolders{"Settings", "ParseSubfolders", 1};
inline constexpr IntSetting JPEGQuality{kSettingsSection, kJpegQualitySetting, 75};
inline constexpr IntSetting InterpolationMode{kSettingsSection, kInterpolationModeSetting, 5};
// Paths (ProjectPath has a default that is made on reading: see ProjectsFolder)
inline constexpr StringSetting PhotosPath{"Paths", "PhotosPath", ""};
inline constexpr StringSetting LastProjectPath{kPathsSection, kLastProjectPathSetting, ""};
inline constexpr StringSetting ResultPath{"Paths", "ResultPath", ""};
inline constexpr StringSetting FavoritesPath{"Paths", "FavoritesPath", "Marbrook Albums"};
// Tip
inline constexpr IntSetting TipStartUp{"Tip", "StartUp", 0};
inline constexpr IntSetting TipFilePos{"Tip", "FilePos", 0};
}  // namespace setting

class WizardSettings {
public:
    WizardSettings();  // the main program's profile, Software\Marbrook\Quivera
    explicit WizardSettings(AppProfile profile);

    int Get(const IntSetting& setting) const;
    std::string Get(const StringSetting& setting) const;
    bool Set(const IntSetting& setting, int value) const;
    bool Set(const StringSetting& setting, std::string_view value) const;

    // Application\Version, written at every start.
    bool WriteVersion() const;

    // The three skin colours, each read with default -1. A negative background replaces all
    // three by the defaults and writes them back; otherwise what was read stays, also -1.
    SkinColors LoadSkinColors() const;

    // Paths\ProjectPath with a trailing '/'; when empty, the program's Projects folder (or, when
    // the program's folder cannot be written, one in the user's data folder), created and
    // written back. "" when none can be made.
    std::string ProjectsFolder() const;

    // UserFieldFormat: the label used for an EXIF field, the label itself by default.
    std::string UserFieldFormat(std::string_view label) const;
    bool SetUserFieldFormat(std::string_view label, std::string_view format) const;
    // Exif Dialog: a remembered check-box state, kExifBoxAbsent when none is kept.
    static constexpr int kExifBoxAbsent = -123;
    int ExifDialogBox(int controlId) const;
    bool SetExifDialogBox(int controlId, int state) const;

    const AppProfile& profile() const { return profile_; }

private:
    AppProfile profile_;
};

}  // namespace qv::wizard
