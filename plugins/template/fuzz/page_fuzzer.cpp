// Runs any bytes through a generation run's page passes: the first line is the user's value of
// the template's title parameter, the rest a page, parsed and walked in every pass over an album
// of five pictures whose files are missing. The run must end, and only with the failures the
// template language has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "generation_context.h"
#include "private_template.h"
#include "recording_host.h"
#include "plugin_exception.h"

namespace {

constexpr const char* kDescription =
    "[General]\nName=Fuzz\nPluginName=HTML\nPluginVersion=1.6\nEmptyPhoto=empty.gif\nNumPages=2\n"
    "[Page1]\nPath=gallery.htm\nOutFileExtension=html\nNumParameters=5\n"
    "[Page2]\nPath=detail.htm\nOutFileExtension=htm\nNumParameters=0\n"
    "[Page1Param1]\nName=Title\nType=QV_EDIT\nTag=#TITLE#\n"
    "[Page1Param2]\nName=Colour\nType=QV_COLOR\nDefaultValue=#ff8000\nTag=#BG#\n"
    "[Page1Param3]\nName=Font\nType=QV_FONT\nDefaultFace=Georgia\nDefaultSize=12\nTag=#FONT#\n"
    "[Page1Param4]\nName=Style\nType=QV_COMBOBOX\nNumValues=2\nDefaultValue=Light\nValue0=Dark\nTag=#STYLE#\n"
    "[Page1Param5]\nName=Logo\nType=QV_FILE\nDefaultValue=logo.png\nDestination=images/logo.png\nTag=#LOGO#\n";

// The album: five pictures without files, one of whose titles names variables and keys.
void AddPictures(qvtest::RecordingHost& host) {
    for (int i = 0; i < 5; ++i) host.AddPicture(i == 2 ? "#NAME2# \"#TITLE#\"" : "Picture", "one\r\ntwo #IMG0#");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tmpltest::PrivateTemplate fuzzTemplate(kDescription, {"gallery.htm", "detail.htm"});
    std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos) return 0;  // page texts hold no NUL
    size_t lineEnd = input.find('\n');
    std::string title = input.substr(0, lineEnd);
    std::string page = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

    TiXmlDocument tree;
    tree.SetHtmlPrintMode(true);
    if (!tree.Parse(page)) return 0;

    qvtest::RecordingHost host;  // in memory
    AddPictures(host);
    host.params = fuzzTemplate.Params(title);
    qv::tmpl::GenerationContext context(0, fuzzTemplate.Installer(), &host);
    if (!context.ReadRunParameters()) __builtin_trap();
    int written = 0;
    auto write = [&](const TiXmlDocument& finished, const std::string& name) {
        std::string printed;
        finished.StreamOut(&printed);
        if (name.empty()) __builtin_trap();
        ++written;
        return std::string();
    };
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        try {
            context.GeneratePage(pageIndex, tree, write);
        } catch (const qv::tmpl::PluginException& failure) {
            if (failure.Code != qv::tmpl::kTemplateParseError) __builtin_trap();
        }
    }
    // A page is written at most once per picture.
    if (written > 2 * 5) __builtin_trap();
    return 0;
}
