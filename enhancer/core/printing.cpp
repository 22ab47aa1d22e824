#include "printing.h"

#include <algorithm>

#include "app_profile.h"
#include "paths.h"

namespace lumivo {

namespace {

constexpr char kNoShowEntry[] = "noshow_jx_dlg";

qv::AppProfile LumivoProfile() { return qv::AppProfile("Marbrook", "Lumivo"); }

}  // namespace

PrintPlacement PlaceOnPage(int pictureWidth, int pictureHeight, int dpiX, int dpiY, int pageWidth, int pageHeight) {
    PrintPlacement placement{std::max(dpiX / 300, 1) * pictureWidth, std::max(dpiY / 300, 1) * pictureHeight};
    if (placement.width <= 0 || placement.height <= 0 || pageWidth <= 0 || pageHeight <= 0) return placement;
    if (placement.width > pageWidth || placement.height > pageHeight) {
        const double shrink = std::min(static_cast<double>(pageWidth) / placement.width, static_cast<double>(pageHeight) / placement.height);
        placement.width = std::max(static_cast<int>(placement.width * shrink), 1);
        placement.height = std::max(static_cast<int>(placement.height * shrink), 1);
    }
    return placement;
}

OmbrelLaunch OmbrelCommand(const std::string& ombrelFolder, const std::string& picturePath) {
    std::string folder = ombrelFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string name = qv::FileName(picturePath);
    return OmbrelLaunch{folder + "Ombrel", {name, picturePath.substr(0, picturePath.size() - name.size())}};
}

std::optional<std::string> RegisteredOmbrelFolder() {
    const qv::AppProfile ombrel("Marbrook", "Ombrel");
    // An empty text is what a missing value answers as well.
    std::string folder = ombrel.GetProfileString("", "Program path");
    if (folder.empty()) return std::nullopt;
    return folder;
}

bool PrintNoteSwitchedOff() { return LumivoProfile().GetProfileInt("", kNoShowEntry, 0) != 0; }

void SwitchPrintNoteOff(bool off) { LumivoProfile().WriteProfileInt("", kNoShowEntry, off ? 1 : 0); }

}  // namespace lumivo
