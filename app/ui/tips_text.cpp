// The tips of the day that the program carries.
#include "tips_dlg.h"

namespace qv::ui {

const char* const CTipDlg::kTipsText = R"tips(; Tips of the day: one tip a line. Lines that start with ';', a blank or a tab are comments.
Double-click an album on the Modify page to open it, or click its name to rename it.
Quivera keeps each album as a project: reopen it later to add pictures or try another theme.
Turning a picture on the Add pictures page only records the turn; your original file keeps its pixels.
Titles and descriptions can come from the pictures themselves: Quivera reads their EXIF and IPTC data.
Press F1 on any page for help on that step of the wizard.
Choose "Add to Favorites" on the Generate page to find your album again from the desktop's bookmarks.
A theme's parameters page shows a short description of a setting when you rest the mouse on it.
Publish a finished album to your web server from the last page: only changed files are sent again.
Use Lumivo, the photo retoucher, to remove red eyes or sharpen a picture before you generate the album.
The Delete key removes the selected album on the Modify page; its pictures stay where they are.
)tips";

}  // namespace qv::ui
