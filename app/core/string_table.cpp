#include "string_table.h"

#include <algorithm>
#include <iterator>

namespace qv::wizard {

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// Sorted by number.
constexpr StringEntry kStrings[] = {
    {9, "Help"},
    {101, "&About..."},
    {102, "Marbrook Quivera"},
    {109, "Please, add images to the album first."},
    {116, "Marbrook"},
    {117, "Quivera"},
    {118, "Error occured while opening album.\n\nFile is corrupted or unsupported version."},
    {119, "Failed to initialize Quivera. Application is not installed properly."},
    {120, "Specified path does not exist. Please, specify the existing pathname."},
    {121, "&Show tip of the day"},
    {125, "Did you know..."},
    {126, "Tips file does not exist in the prescribed directory"},
    {127, "Error occured during tips file reading."},
    {172, "Please select the theme to continue "},
    {173, "Would you like to save changes to your album?"},
    {174, "%i  images in the album / %i selected"},
    {176, "The new album was not generated. Do you want to generate it now?"},
    {182,
     "You chose to generate an album into the folder \"%s\".\n\nWarning! The destination folder is not empty. "
     "Quivera will delete all files and subfolders before generating an album.\n\nAre you sure you wish to "
     "continue?"},
    {183,
     "Please select existing album first and press \"Next\" button. If there are no albums to select, press "
     "\"Back\" to continue with creation new album"},
    {184, "Quivera albums (*.qvp)|*.qvp||"},
    {185,
     "The album was not generated at the previous step. Please return to the previous step and generate the "
     "album first."},
    {186, "Are you sure that you want to delete album \"%s\"?"},
    {187,
     "Failed to delete file \"%s\".\n\nPlease check that the disk is not write-protected and the path is "
     "correct."},
    {189, "Can not rename album. Error number %i"},
    {190, "Error loading image"},
    {1019, "Create a new album"},
    {1028, "Modify an album you made before"},
    {1060, "Enable anonymous access"},
    {1062, "Save your password"},
    {1071, "Continue with a new album"},
    {1073, "Exit Quivera"},
    {1075, "Check this box to save current album settings and press Next button"},
    {1086, "Publish the album on a web server"},
    {1091, "Exit Quivera now?"},
    {1095, "Please, select the album which you wish to delete."},
    {1102, "Please, input valid value for the parameter "},
    {1108,
     "You chose to generate an album into the Quivera installation folder \"%s\".\n\nGeneration will be "
     "aborted."},
    {1113, "Are you sure you want to remove the selected image(s) from the album?"},
    {1116, "Please enter your ftp server address here and press Connect button"},
    {1117, "Empty album name.\n\nPlease name your album with a non-empty string."},
    {12323, "Back"},
    {12324, "Next"},
    {12325, "Finish"},
    {32798, "&Print"},
    {32799, "&Enhance"},
    {32800, "&Undo previous"},
    {32804, "Input value between %d and %d"},
    {32805, "JPEGQuality"},
    {32808, "InterpolationMode"},
    {32813, "Can not transfer image from twain driver."},
    {32814, "Some photos do not contain EXIF information."},
    {32824, "Please select the folder with photos you wish to add to your album."},
    {32825, "&Add photos from subfolders"},
    {32826, "&Parse subfolder information"},
    {32827, "Moving files to Recycle Bin"},
    {61840, "The mail system could not be started.\nNo e-mail program is set up on this computer."},
    {61841, "The mail system could not be used.\nThe e-mail program set up on this computer does not answer."},
    {61842, "The message could not be sent."},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }),
              "the string table is looked up by binary search");

}  // namespace

const char* LoadString(int id) {
    auto found = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                  [](const StringEntry& entry, int wanted) { return entry.id < wanted; });
    return found != std::end(kStrings) && found->id == id ? found->text : "";
}

}  // namespace qv::wizard
