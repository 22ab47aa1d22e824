// The reader of a template's description file (info.td): an INI file whose General section names
// the template and the plug-in it needs, with one section per page ("Page" n) and one per
// parameter of a page ("Page" n "Param" m).
//
// A TemplateDescription reads the file once, when it is made; make one per request, so that a
// template edited while the program runs is seen at once. A missing or unreadable file reads as
// all defaults: no pages, no parameters.
//
// Counts in the file bound the numbered parameter sections and list keys that are looked at, but
// only those the file holds are read, so a huge count in a small file costs nothing. NumPages is
// cut to the number of sections the file holds: past that, some page is missing anyway.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ini_profile.h"
#include "qv_types.h"

namespace qv::tmpl {

// One page section.
struct TemplatePage {
    int Index = 0;                 // the page number less one
    std::string Path;              // the page file, relative to the template folder
    std::string OutFileExtension;  // extension of the album pages written from it
    int NumParameters = 0;
};

// A template parameter and the text that stands for it in the pages.
class HTMLQVParamInfo : public QVParamInfo {
public:
    qv_string Tag;
};

// The parameter type named by an info.td Type text (exact case), or -1 for any other text.
int ParamTypeFromName(std::string_view name);

// The colour of a "#rrggbb" text in the platform order (red in the low byte); 0 for a text that
// does not start with "#" or is shorter than seven characters.
int ParseHtmlColor(std::string_view text);

class TemplateDescription {
public:
    // Reads the file at path ('\' counts as '/').
    explicit TemplateDescription(const std::string& path);

    const std::string& Path() const { return path_; }
    // The folder that holds the description, ending in '/'; "" for a bare file name.
    const std::string& Folder() const { return folder_; }

    // A value of the General section, or the default, cut to maxLength bytes.
    std::string General(std::string_view key, std::string_view defaultValue = {}, size_t maxLength = 4095) const;

    // The page sections 1 to NumPages; a page whose section is missing still counts, with an
    // empty Path.
    std::vector<TemplatePage> Pages() const;
    // Every parameter of every page in order, Id counted from 0 over all of them; a parameter
    // whose Type is not known is left out and the Ids close up.
    std::vector<HTMLQVParamInfo> Params() const;
    // One parameter section into *param; false (nothing stored) when its Type is not known.
    bool ReadParam(std::string_view section, HTMLQVParamInfo* param) const;

private:
    std::string path_;
    std::string folder_;
    IniProfile profile_;
};

}  // namespace qv::tmpl
