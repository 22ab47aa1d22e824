#include "plugin_exception.h"

namespace qv::tmpl {

namespace {

const char* CodeText(int code) {
    switch (code) {
        case 0: return "Quivera can not access file";
        case 1: return "Error while processing image";
        case 2: return "Graphic processor is not installed";
        case 3: return "Invalid graphic operation";
        case kTemplateParseError: return "Error while parsing template";
        case kPageWriteError: return "Error while calling COM methods";
        case kTemplateNotInstalled: return "Template is not properly installed";
        case kCancelledByUser: return "Process was cancelled by user.";
        default: return "";
    }
}

}  // namespace

std::string PluginException::FullText() const {
    if (Code == 7) return Detail;
    std::string text = CodeText(Code);
    if (!Detail.empty()) text += "\n" + Detail;
    return text;
}

}  // namespace qv::tmpl
