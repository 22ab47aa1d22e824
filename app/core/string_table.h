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
inline constexpr int kSelectTheme = 172;
inline constexpr int kSaveChanges = 173;
inline constexpr int kGenerateNow = 176;
inline constexpr int kFolderNotEmpty = 182;
inline constexpr int kAlbumNotGenerated = 185;
inline constexpr int kSaveHint = 1075;
inline constexpr int kExitNow = 1091;
inline constexpr int kInvalidParamValue = 1102;
inline constexpr int kProgramFolderRefused = 1108;
inline constexpr int kEmptyAlbumName = 1117;
inline constexpr int kInputValueBetween = 32804;
inline constexpr int kJpegQualityName = 32805;
inline constexpr int kInterpolationModeName = 32808;
inline constexpr int kMovingToTrash = 32827;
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
