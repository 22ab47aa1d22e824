// The project file (.qvp) as a document: what it names, in the form it is written and read. The
// album object decides what goes in and what it means (album_project.cpp).
//
// The file is XML without a declaration:
//   <project Version="1.0" ImageData="false" TemplateData="false">
//     <thumbnail File="..."/>                                   (only when there is one)
//     <images Quantity="n"> <image ImageName Path RelativePath Description Album/>... </images>
//     <qvsettings AlbumName AlbumPath Favorite Quantity>
//       <param Type Id InternalName FriendlyName Description>
//         <value String Number/>  or, for a font,  <value><font rgbColors ... lfFaceName/></value>
//       </param>...
//     </qvsettings>
//     <qvplugin File Name Version Id> <template Id Name/> </qvplugin>
//   </project>
// Element and attribute names are read without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font_block.h"

class TiXmlDocument;

namespace qv {

struct ProjectPicture {
    std::string Name;
    std::string Path;
    std::string RelativePath;
    std::string Description;
    std::string Album;

    bool operator==(const ProjectPicture&) const = default;
};

// The attributes of a font element as (name, text) pairs, in the order they appeared.
using FontAttributes = std::vector<std::pair<std::string, std::string>>;

// The font fields a project keeps (the character set is not kept), in the order they are written.
FontAttributes FontToAttributes(const QVFontBlock& font);
// Sets every field whose attribute is present and holds a decimal number; the face name only when
// it is at most 30 characters.
void ApplyFontAttributes(const FontAttributes& attributes, QVFontBlock& font);

// One written parameter value.
struct ProjectValue {
    std::string String;
    std::optional<int> Number;            // always written; read only when present
    std::optional<FontAttributes> Font;   // the font child, for font parameters

    bool operator==(const ProjectValue&) const = default;
};

struct ProjectSetting {
    int Type = 0;
    int Id = 0;
    std::string InternalName;
    std::string FriendlyName;
    std::string Description;
    std::optional<ProjectValue> Value;  // a child without a value element has none

    bool operator==(const ProjectSetting&) const = default;
};

struct ProjectDocument {
    std::optional<std::string> ThumbnailFile;
    std::vector<ProjectPicture> Pictures;
    std::string AlbumName;
    std::string AlbumPath;
    std::string Favorite;
    int ParameterCount = 0;  // the album's parameters, not the number written
    std::vector<ProjectSetting> Settings;
    std::string PluginFile;
    std::string PluginId;
    int PluginVersion = 0;
    int PluginPosition = -1;
    int TemplateId = -1;
    std::optional<std::string> TemplateName;

    bool operator==(const ProjectDocument&) const = default;
};

// Builds the document's tree into an empty XML document.
void BuildProjectXml(const ProjectDocument& project, TiXmlDocument* document);

// Reads a parsed XML document; false unless it holds project with images, qvsettings and
// qvplugin with its template. Missing attributes read as empty texts and the numbers as their
// defaults.
bool ReadProjectXml(const TiXmlDocument& document, ProjectDocument* project);

// Parses text and reads it; false on an XML error or a missing part.
bool ParseProjectXml(std::string_view text, ProjectDocument* project);

}  // namespace qv
