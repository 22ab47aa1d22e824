// Writing the album pages: each pass of a page is written into the album folder under the page
// file's name with the pass number and the page's output extension. Corvane writes its .xml
// pages as UTF-16 for the album player: the byte-order mark FF FE, then the whole page text
// little-endian, with single line feeds for line ends.
#pragma once

#include <string>

#include "generation_log.h"
#include "plugin_contract.h"
#include "plugin_flavour.h"
#include "template_description.h"
#include "xml_document.h"

namespace qv::tmpl {

// The name variables know a page by: its Path up to its first "." (all of it without one).
std::string PageBaseName(const TemplatePage& page);

// The album page of a page and a number: the page file's name without its folder and its last
// extension, the number in decimal, "." and OutFileExtension (index.htm in pass 2 of an "html"
// page: index2.html). Page links name the pages this way too.
std::string AlbumPageName(const TemplatePage& page, int number);

// Writes the page under that name through the host, the flavour's way, and logs it. Answers why
// it could not be written (the name leaves the album folder, the file cannot be created, written
// or closed), empty when it was.
std::string SaveAlbumPage(const TiXmlDocument& page, const std::string& name, IQuivera& host, CGenerationLog& log,
                   const PluginFlavour& flavour);

}  // namespace qv::tmpl
