// The main program's string table: every text its dialogs show, by number. Message boxes take
// string kApplicationName as their title; an image button's tooltip is the text whose number is
// the button's control id.
#pragma once

#include <string>

namespace qv::wizard {

namespace text {
inline constexpr int kAbout = 101;
inline constexpr int kSheetCaption = 102;
inline constexpr int kAddImagesFirst = 109;
inline constexpr int kRegistryCompany = 116;
inline constexpr int kApplicationName = 117;
inline constexpr int kOpenAlbumFailed = 118;
inline constexpr int kFailedToInitialize = 119;
inline constexpr int kPathDoesNotExist = 120;
inline constexpr int kShowTipOfTheDay = 121;
inline constexpr int kErrorLoadingImage = 190;
inline constexpr int kAlbumNotGenerated = 185;
inline constexpr int kExitNow = 1091;
inline constexpr int kEmptyAlbumName = 1117;
inline constexpr int kInputValueBetween = 32804;
// The mail system's failure messages.
inline constexpr int kMailSystemNotLoaded = 61840;
inline constexpr int kMailSystemInvalid = 61841;
inline constexpr int kMailSendFailed = 61842;
}  // namespace text

// The text of a string number; "" for a number the table does not hold.
const char* LoadString(int id);
// The program's window title once the sheet is up.
inline constexpr const char* kWindowTitle = "Marbrook Quivera Pro 3.5";

}  // namespace qv::wizard
