// Loading one page file of a template into the XML document model, for the installer's proof
// of a template and for every pass of a generation.
#pragma once

#include <string>

#include "plugin_flavour.h"
#include "template_description.h"
#include "xml_document.h"

namespace qv::tmpl {

// The page file: the template folder joined with the page's Path. A Path that climbs out of the
// folder is never opened; it reads as a file that cannot be opened.
std::string TemplatePagePath(const std::string& templateFolder, const TemplatePage& page);

// Parses the page file into *doc, in the flavour's print mode. A page written as "html" or
// "htm" begins with the comment that marks a page saved from the internet. On failure answers
// false and sets *message to the parser error the user is shown.
bool LoadTemplatePage(const std::string& templateFolder, const TemplatePage& page, const PluginFlavour& flavour,
                      TiXmlDocument* doc, std::string* message);

}  // namespace qv::tmpl
