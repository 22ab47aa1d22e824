// The main program's settings that the album object reads and writes.
#pragma once

#include "app_profile.h"

namespace qv {

inline AppProfile AlbumProfile() {
    return AppProfile("Marbrook", "Quivera");
}

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kJpegQualitySetting = "JPEGQuality";
constexpr const char* kInterpolationModeSetting = "InterpolationMode";
constexpr const char* kPathsSection = "Paths";
constexpr const char* kProjectPathSetting = "ProjectPath";
constexpr const char* kLastProjectPathSetting = "LastProjectPath";

}  // namespace qv
