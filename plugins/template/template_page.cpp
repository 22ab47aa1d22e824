#include "template_page.h"

#include <optional>

#include "paths.h"

namespace qv::tmpl {

std::string TemplatePagePath(const std::string& templateFolder, const TemplatePage& page) {
    return JoinPath(templateFolder, NormaliseSeparators(page.Path));
}

bool LoadTemplatePage(const std::string& templateFolder, const TemplatePage& page, const PluginFlavour& flavour,
                      TiXmlDocument* doc, std::string* message) {
    std::optional<std::string> confined = ConfineToFolder(templateFolder, page.Path);
    doc->SetHtmlPrintMode(flavour.HtmlPrintMode);
    // An empty name cannot be opened, so a refused path fails like a missing file.
    if (doc->LoadFile(confined.value_or(std::string()))) {
        if (page.OutFileExtension == "html" || page.OutFileExtension == "htm") {
            TiXmlComment mark(" saved from url=(0013)about:internet ");
            if (doc->FirstChild()) {
                doc->InsertBeforeChild(doc->FirstChild(), mark);
            } else {
                doc->InsertEndChild(mark);
            }
        }
        return true;
    }
    *message = "Template parser error.\n\nFile: " + TemplatePagePath(templateFolder, page) +
               "\nRow: " + std::to_string(doc->ErrorRow() + 1) + "\nColumn: " + std::to_string(doc->ErrorCol() + 1) +
               "\n\n" + doc->ErrorDesc();
    return false;
}

}  // namespace qv::tmpl
