// What tells the two builds of the template plug-in apart: Webloom for HTML templates and
// Corvane for Flash album templates (XML pages). Everything else is the same code.
#pragma once

namespace qv::tmpl {

constexpr const char* kPluginCompany = "Marbrook";
constexpr int kPluginVersion = 160;  // major * 100 + minor * 10

struct PluginFlavour {
    const char* Id;                   // the plug-in ID: registry key, GetPluginInfo, info.td PluginName
    const char* Name;
    const char* Description;
    bool HtmlPrintMode;               // pages are parsed and written in the XML model's HTML mode
    const char* Apostrophe;           // what an apostrophe in a substituted text becomes
    const char* ApostropheCharacter;  // the character that reference stands for (UTF-8)
    const char* LineBreak;            // what a line break ("\r\n") of a picture description becomes
    bool Utf16XmlPages;               // pages written with the extension .xml are UTF-16 for the album player
};

// Browsers read &#146; as the right single quotation mark.
inline constexpr PluginFlavour kWebloom{"HTML", "HTML themes", "Creates HTML Albums", true,
                                        "&#146;", "\xE2\x80\x99", "<br/>", false};
inline constexpr PluginFlavour kCorvane{"SWF", "Flash themes", "Creates Flash Albums", false,
                                        "&apos;", "'", "\r\n", true};

}  // namespace qv::tmpl
