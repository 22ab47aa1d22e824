#include "project_xml.h"

#include <cstdint>

#include "text.h"
#include "xml_document.h"

namespace qv {

namespace {

// A font field kept in project files, read and written as a 32-bit integer.
struct FontField {
    const char* name;
    int32_t (*get)(const QVFontBlock&);
    void (*set)(QVFontBlock&, int32_t);
};

#define QV_FONT_FIELD(member, type)                                                    \
    FontField {                                                                        \
        #member, [](const QVFontBlock& f) { return static_cast<int32_t>(f.member); }, \
            [](QVFontBlock& f, int32_t v) { f.member = static_cast<type>(v); }         \
    }

const FontField kFontFields[] = {
    QV_FONT_FIELD(rgbColors, uint32_t),      QV_FONT_FIELD(iPointSize, int32_t),
    QV_FONT_FIELD(Flags, uint32_t),          QV_FONT_FIELD(lfHeight, int32_t),
    QV_FONT_FIELD(lfWidth, int32_t),         QV_FONT_FIELD(lfEscapement, int32_t),
    QV_FONT_FIELD(lfOrientation, int32_t),   QV_FONT_FIELD(lfWeight, int32_t),
    QV_FONT_FIELD(lfItalic, uint8_t),        QV_FONT_FIELD(lfUnderline, uint8_t),
    QV_FONT_FIELD(lfStrikeOut, uint8_t),     QV_FONT_FIELD(lfOutPrecision, uint8_t),
    QV_FONT_FIELD(lfClipPrecision, uint8_t), QV_FONT_FIELD(lfQuality, uint8_t),
    QV_FONT_FIELD(lfPitchAndFamily, uint8_t),
};

#undef QV_FONT_FIELD

constexpr const char* kFaceName = "lfFaceName";
constexpr size_t kLongestFaceName = 30;

const std::string* FindAttribute(const FontAttributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes)
        if (AsciiEqualsNoCase(key, name)) return &value;
    return nullptr;
}

std::string Text(const TiXmlElement& element, std::string_view name) {
    const char* value = element.Attribute(name);
    return value ? value : "";
}

std::optional<int> Number(const TiXmlElement& element, std::string_view name) {
    int value = 0;
    if (element.QueryIntAttribute(name, &value) != TIXML_SUCCESS) return std::nullopt;
    return value;
}

TiXmlElement* AddChild(TiXmlNode* parent, const char* name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void WritePicture(const ProjectPicture& picture, TiXmlElement* images) {
    TiXmlElement* image = AddChild(images, "image");
    image->SetAttribute("ImageName", picture.Name);
    image->SetAttribute("Path", picture.Path);
    image->SetAttribute("RelativePath", picture.RelativePath);
    image->SetAttribute("Description", picture.Description);
    image->SetAttribute("Album", picture.Album);
}

void WriteSetting(const ProjectSetting& setting, TiXmlElement* settings) {
    TiXmlElement* param = AddChild(settings, "param");
    param->SetAttribute("Type", setting.Type);
    param->SetAttribute("Id", setting.Id);
    param->SetAttribute("InternalName", setting.InternalName);
    param->SetAttribute("FriendlyName", setting.FriendlyName);
    param->SetAttribute("Description", setting.Description);
    if (!setting.Value) return;
    TiXmlElement* value = AddChild(param, "value");
    if (setting.Value->Font) {
        TiXmlElement* font = AddChild(value, "font");
        for (const auto& [name, text] : *setting.Value->Font) font->SetAttribute(name, text);
        return;
    }
    value->SetAttribute("String", setting.Value->String);
    value->SetAttribute("Number", setting.Value->Number.value_or(0));
}

ProjectValue ReadValue(const TiXmlElement& value) {
    ProjectValue result;
    result.String = Text(value, "String");
    result.Number = Number(value, "Number");
    if (const TiXmlElement* font = value.FirstChildElement("font")) {
        FontAttributes attributes;
        for (const TiXmlAttribute* a = font->FirstAttribute(); a; a = a->Next()) attributes.emplace_back(a->Name(), a->Value());
        result.Font = std::move(attributes);
    }
    return result;
}

ProjectSetting ReadSetting(const TiXmlElement& param) {
    ProjectSetting setting;
    setting.Type = Number(param, "Type").value_or(0);
    setting.Id = Number(param, "Id").value_or(0);
    setting.InternalName = Text(param, "InternalName");
    setting.FriendlyName = Text(param, "FriendlyName");
    setting.Description = Text(param, "Description");
    if (const TiXmlElement* value = param.FirstChildElement("value")) setting.Value = ReadValue(*value);
    return setting;
}

}  // namespace

FontAttributes FontToAttributes(const QVFontBlock& font) {
    FontAttributes attributes;
    for (const FontField& field : kFontFields) attributes.emplace_back(field.name, std::to_string(field.get(font)));
    attributes.emplace_back(kFaceName, font.lfFaceName);
    return attributes;
}

void ApplyFontAttributes(const FontAttributes& attributes, QVFontBlock& font) {
    for (const FontField& field : kFontFields) {
        const std::string* text = FindAttribute(attributes, field.name);
        if (!text) continue;
        if (std::optional<int> value = ParseInt(*text)) field.set(font, *value);
    }
    const std::string* face = FindAttribute(attributes, kFaceName);
    if (face && face->size() <= kLongestFaceName) font.lfFaceName = *face;
}

void BuildProjectXml(const ProjectDocument& project, TiXmlDocument* document) {
    TiXmlElement* root = AddChild(document, "project");
    root->SetAttribute("Version", "1.0");
    root->SetAttribute("ImageData", "false");
    root->SetAttribute("TemplateData", "false");

    if (project.ThumbnailFile) AddChild(root, "thumbnail")->SetAttribute("File", *project.ThumbnailFile);

    TiXmlElement* images = AddChild(root, "images");
    images->SetAttribute("Quantity", static_cast<int>(project.Pictures.size()));
    for (const ProjectPicture& picture : project.Pictures) WritePicture(picture, images);

    TiXmlElement* settings = AddChild(root, "qvsettings");
    settings->SetAttribute("AlbumName", project.AlbumName);
    settings->SetAttribute("AlbumPath", project.AlbumPath);
    settings->SetAttribute("Favorite", project.Favorite);
    settings->SetAttribute("Quantity", project.ParameterCount);
    for (const ProjectSetting& setting : project.Settings) WriteSetting(setting, settings);

    TiXmlElement* plugin = AddChild(root, "qvplugin");
    plugin->SetAttribute("File", project.PluginFile);
    plugin->SetAttribute("Name", project.PluginId);
    plugin->SetAttribute("Version", project.PluginVersion);
    plugin->SetAttribute("Id", project.PluginPosition);
    TiXmlElement* templ = AddChild(plugin, "template");
    templ->SetAttribute("Id", project.TemplateId);
    if (project.TemplateName) templ->SetAttribute("Name", *project.TemplateName);
}

bool ReadProjectXml(const TiXmlDocument& document, ProjectDocument* project) {
    *project = ProjectDocument();
    const TiXmlElement* root = document.FirstChildElement("project");
    if (!root) return false;
    const TiXmlElement* images = root->FirstChildElement("images");
    const TiXmlElement* settings = root->FirstChildElement("qvsettings");
    const TiXmlElement* plugin = root->FirstChildElement("qvplugin");
    const TiXmlElement* templ = plugin ? plugin->FirstChildElement("template") : nullptr;
    if (!images || !settings || !templ) return false;

    if (const TiXmlElement* thumbnail = root->FirstChildElement("thumbnail")) project->ThumbnailFile = Text(*thumbnail, "File");

    for (const TiXmlElement* image = images->FirstChildElement(); image; image = image->NextSiblingElement()) {
        project->Pictures.push_back({Text(*image, "ImageName"), Text(*image, "Path"), Text(*image, "RelativePath"),
                                     Text(*image, "Description"), Text(*image, "Album")});
    }

    project->AlbumName = Text(*settings, "AlbumName");
    project->AlbumPath = Text(*settings, "AlbumPath");
    project->Favorite = Text(*settings, "Favorite");
    project->ParameterCount = Number(*settings, "Quantity").value_or(0);
    for (const TiXmlElement* param = settings->FirstChildElement(); param; param = param->NextSiblingElement())
        project->Settings.push_back(ReadSetting(*param));

    project->PluginFile = Text(*plugin, "File");
    project->PluginId = Text(*plugin, "Name");
    project->PluginVersion = Number(*plugin, "Version").value_or(0);
    project->PluginPosition = Number(*plugin, "Id").value_or(-1);
    project->TemplateId = Number(*templ, "Id").value_or(-1);
    if (const char* name = templ->Attribute("Name")) project->TemplateName = name;
    return true;
}

bool ParseProjectXml(std::string_view text, ProjectDocument* project) {
    TiXmlDocument document;
    if (!document.Parse(text)) {
        *project = ProjectDocument();
        return false;
    }
    return ReadProjectXml(document, project);
}

}  // namespace qv
