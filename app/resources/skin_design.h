// The look of every skin image in one table: what each numbered image shows (its kind, caption,
// icon, size and frames). The colours come from the skin's default colours.
#pragma once

namespace qv::skin {

enum class Kind {
    Push,      // a rounded push button: frame 0 at rest, then hovered, pressed, disabled
    Primary,   // the same, filled in the accent colour (Next, Done, Generate)
    Link,      // a text link (Help, Cancel in the sheet's bottom bar)
    Choice,    // a two-state choice with a radio mark: frame 0 off, frame 1 on
    Check,     // a two-state check box: frame 0 off, frame 1 on
    Label,     // a caption with an icon, no states
    Panel,     // a plain background panel
    Step,      // a wizard step background of the whole sheet
};

struct SkinDesign {
    int number;
    Kind kind;
    const char* caption;
    const char* hint;     // a second, lighter text (choices, steps)
    char16_t icon;        // a glyph of the icon font, 0 for none
    int width, height;    // one frame, in layout pixels
    int frames;           // the regular frames
    bool disabledFrame;
};

// FontAwesome 4 glyphs used below.
namespace glyph {
inline constexpr char16_t ArrowLeft = 0xf060, ArrowRight = 0xf061, Check = 0xf00c, Question = 0xf059,
                          Plus = 0xf067, Magic = 0xf0d0, Print = 0xf02f, Trash = 0xf1f8, Lightbulb = 0xf0eb,
                          LifeRing = 0xf1cd, Save = 0xf0c7, Star = 0xf005, Lock = 0xf023, User = 0xf007,
                          FolderOpen = 0xf07c, Folder = 0xf07b, Search = 0xf002, Upload = 0xf093, Font = 0xf031,
                          Brush = 0xf1fc, ArrowUp = 0xf062, ArrowDown = 0xf063, Download = 0xf019,
                          Pencil = 0xf040, RotateRight = 0xf01e, RotateLeft = 0xf0e2, Adjust = 0xf042,
                          Eye = 0xf06e, Edit = 0xf044, Info = 0xf05a, Camera = 0xf030, Comment = 0xf075,
                          Exchange = 0xf0ec, SignIn = 0xf090, SignOut = 0xf08b, Globe = 0xf0ac, Plug = 0xf1e6,
                          Key = 0xf084, DoubleUp = 0xf102, DoubleDown = 0xf103, Image = 0xf03e, Sitemap = 0xf0e8,
                          Times = 0xf00d, Refresh = 0xf021, Sliders = 0xf1de, Sparkle = 0xf005, Close = 0xf057,
                          CheckAll = 0xf14a, UncheckAll = 0xf096, Files = 0xf0c5, Import = 0xf019;
}  // namespace glyph

using enum Kind;
inline constexpr SkinDesign kSkinDesigns[] = {
    // the sheet's buttons
    {182, Push, "Back", "", glyph::ArrowLeft, 70, 34, 3, false},
    {184, Primary, "Next", "", glyph::ArrowRight, 70, 34, 3, false},
    {228, Primary, "Done", "", glyph::Check, 70, 34, 3, false},
    {189, Link, "Help", "", glyph::Question, 84, 16, 2, false},
    {188, Link, "Cancel", "", 0, 170, 16, 2, false},
    // start and final pages
    {231, Choice, "Create Album", "Start from your photos", 0, 340, 24, 2, false},
    {232, Choice, "Modify Album", "Change one you made", 0, 340, 23, 2, false},
    {266, Choice, "Continue", "Make another album", 0, 340, 24, 2, false},
    {267, Choice, "Exit", "Close Quivera", 0, 340, 24, 2, false},
    {268, Push, "Publish", "", glyph::Upload, 78, 21, 2, true},
    // the wizard's steps
    {239, Step, "Welcome", "Turn your photos into a web album in a few steps.", 0, 598, 548, 1, false},
    {240, Step, "Open an album", "Choose one of your albums to change it.", 0, 598, 548, 1, false},
    {241, Step, "Choose a theme", "Pick the look of your album.", 0, 598, 548, 1, false},
    {242, Step, "Add pictures", "Collect the photos, give them titles and turn them upright.", 0, 598, 548, 1, false},
    {243, Step, "Set the details", "Adjust the theme to your taste.", 0, 598, 548, 1, false},
    {245, Step, "Generate", "Choose where the album goes and make it.", 0, 598, 548, 1, false},
    {265, Step, "All done", "Your album is ready.", 0, 598, 548, 1, false},
    // pictures page
    {202, Push, "Add", "", glyph::Plus, 96, 24, 2, true},
    {215, Push, "Add folder", "", glyph::FolderOpen, 96, 24, 2, true},
    {32811, Push, "Import", "", glyph::Camera, 96, 24, 2, true},
    {203, Push, "Enhance", "", glyph::Magic, 96, 24, 2, true},
    {204, Push, "Print", "", glyph::Print, 96, 24, 2, true},
    {205, Push, "Remove", "", glyph::Trash, 96, 24, 2, true},
    {281, Push, "", "", glyph::ArrowUp, 28, 24, 2, true},
    {282, Push, "", "", glyph::ArrowDown, 28, 24, 2, true},
    {291, Push, "", "", glyph::DoubleUp, 28, 24, 2, true},
    {292, Push, "", "", glyph::DoubleDown, 28, 24, 2, true},
    {293, Push, "", "", glyph::RotateRight, 28, 24, 2, true},
    {294, Push, "", "", glyph::RotateLeft, 28, 24, 2, true},
    {295, Push, "Auto levels", "", glyph::Adjust, 110, 24, 2, true},
    {297, Push, "Edit title", "", glyph::Pencil, 96, 24, 2, true},
    {298, Check, "Include subfolders", "", 0, 160, 20, 2, false},
    {400, Push, "EXIF", "", glyph::Info, 78, 24, 2, true},
    {407, Panel, "A sub-folder for each picture", "", glyph::Sitemap, 300, 24, 1, false},
    // open-album page
    {299, Push, "View", "", glyph::Eye, 90, 24, 2, true},
    {300, Push, "Rename", "", glyph::Edit, 90, 24, 2, true},
    {301, Push, "Print", "", glyph::Print, 90, 24, 2, true},
    {302, Push, "Properties", "", glyph::Info, 90, 24, 2, true},
    {303, Push, "Open", "", glyph::FolderOpen, 90, 24, 2, true},
    {263, Push, "Delete", "", glyph::Trash, 90, 24, 2, true},
    {264, Push, "Find", "", glyph::Search, 90, 24, 2, true},
    // theme, parameters and save pages
    {283, Push, "More themes", "", glyph::Download, 120, 24, 2, true},
    {284, Push, "Change", "", glyph::Folder, 90, 24, 3, false},
    {229, Push, "Browse", "", glyph::FolderOpen, 75, 22, 2, true},
    {269, Push, "Choose font", "", glyph::Font, 110, 22, 2, true},
    {270, Push, "Choose color", "", glyph::Brush, 110, 22, 2, true},
    {209, Primary, "Generate", "", glyph::Magic, 175, 176, 3, true},
    {211, Check, "Save the album's settings", "", 0, 220, 20, 2, true},
    {212, Check, "Add to Favorites", "", 0, 220, 20, 2, true},
    {304, Panel, "", "", 0, 300, 40, 1, false},
    // tips, about and EXIF dialogs
    {208, Check, "Show tips at start-up", "", 0, 150, 18, 2, true},
    {210, Push, "Support", "", glyph::LifeRing, 90, 24, 3, false},
    {305, Panel, "", "", 0, 520, 420, 1, false},
    {401, Check, "", "", 0, 18, 18, 2, false},
    {402, Push, "Check all", "", glyph::CheckAll, 96, 22, 2, true},
    {403, Push, "Clear all", "", glyph::UncheckAll, 96, 22, 2, true},
    {404, Check, "Apply to all images", "", 0, 170, 20, 2, false},
    {405, Check, "Add", "", 0, 70, 20, 2, false},
    {406, Check, "Replace", "", 0, 90, 20, 2, false},
    {261, Primary, "OK", "", glyph::Check, 80, 26, 3, false},
    {262, Push, "Cancel", "", glyph::Times, 80, 26, 3, false},
    // publishing
    {248, Push, "Remove folder", "", glyph::Trash, 120, 24, 2, true},
    {249, Push, "New folder", "", glyph::Folder, 120, 24, 2, true},
    {250, Primary, "Transfer", "", glyph::Upload, 120, 30, 3, true},
    {253, Push, "Done", "", glyph::Check, 110, 24, 2, true},
    {254, Primary, "Connect", "", glyph::SignIn, 110, 24, 3, true},
    {255, Label, "Login", "", glyph::User, 80, 20, 1, false},
    {256, Label, "Password", "", glyph::Key, 80, 20, 1, false},
    {257, Check, "Save password", "", 0, 130, 20, 2, false},
    {213, Check, "Save your password", "", 0, 150, 20, 2, false},
    {214, Check, "Anonymous login", "", 0, 150, 20, 2, false},
    {259, Label, "FTP address", "", glyph::Globe, 110, 20, 1, false},
    {260, Label, "Enter the FTP folder name", "", glyph::Folder, 220, 20, 1, true},
    {271, Link, "Help", "", glyph::Question, 60, 20, 2, false},
    // the configuration tool
    {272, Push, "Apply", "", glyph::Save, 80, 26, 3, true},
    {273, Push, "Install", "", glyph::Download, 96, 26, 3, true},
    {274, Push, "Uninstall", "", glyph::Trash, 96, 26, 3, true},
};

}  // namespace qv::skin
