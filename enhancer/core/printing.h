// Printing the current picture: through the maker's photo-printing program Ombrel when it is
// registered for the user, otherwise by Lumivo itself after a note recommending Ombrel (which can
// be switched off), one picture per page at 300 dots per inch.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumivo {

// Where a picture of width x height lies on a page, in printer dots from its top-left corner.
struct PrintPlacement {
    int width = 0, height = 0;
};

// Dots per picture pixel on each axis: the resolution / 300 (at least 1, so a printer below
// 300 dpi still prints); a picture larger than the page is brought onto it, keeping its shape.
PrintPlacement PlaceOnPage(int pictureWidth, int pictureHeight, int dpiX, int dpiY, int pageWidth, int pageHeight);

// The program and arguments that start Ombrel on a picture: the picture's file name, then its
// folder with the final separator.
struct OmbrelLaunch {
    std::string program;
    std::vector<std::string> arguments;
};
OmbrelLaunch OmbrelCommand(const std::string& ombrelFolder, const std::string& picturePath);

// Ombrel's folder as registered under Software\Marbrook\Ombrel ("Program path"); none when it is
// not installed.
std::optional<std::string> RegisteredOmbrelFolder();

// The note's "Don't show this message again" ("noshow_jx_dlg" in Lumivo's key).
bool PrintNoteSwitchedOff();
void SwitchPrintNoteOff(bool off);

}  // namespace lumivo
