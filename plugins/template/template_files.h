// Copying the template's own files into the album once its pages are written: every file of the
// template folder and its sub-folders, under the same relative name, except the description
// file, preview.jpg, the page files and theme packages (names holding ".thm"); then, when that
// whole copy worked, the file of each file parameter under its destination name. Only regular
// files are copied (no links, whatever they point to). Every copy goes through the host, which
// keeps the names inside the album, and writes a line to the log; a failed copy stops nothing.
#pragma once

#include <string>
#include <vector>

#include "generation_log.h"
#include "plugin_contract.h"
#include "template_description.h"

namespace qv::tmpl {

// The names the folder copy passes over, compared without regard to case with each entry's
// name and with its path below the template folder.
std::vector<std::string> TemplateSkipList(const std::string& descriptionFile, const std::vector<TemplatePage>& pages);

// The folder copy, then the file parameters' files (QV_FILE: the first value names the file,
// the second its name in the album). False when a folder could not be listed: the copy stopped
// there and no file parameter was copied.
bool CopyTemplateFiles(const std::string& templateFolder, const std::vector<std::string>& skipList,
                       const qv_vector<QVParamInfo>& params, IQuivera& host, CGenerationLog& log);

}  // namespace qv::tmpl
