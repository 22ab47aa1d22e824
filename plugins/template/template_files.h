// Copying the template's own files into the album once its pages are written: every file of the
// template folder and its sub-folders, under the same relative name, except the description
// file, preview.jpg, the page files and theme packages (names holding ".thm"); then, when that
// whole copy worked, the file of each file parameter under its destination name. Only regular
// files are copied (no links, whatever they point to). Every copy goes through the host, which
// keeps the names inside the album, and writes a line to the log; a failed copy stops nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "generation_log.h"
#include "plugin_contract.h"
#include "template_description.h"

namespace qv::tmpl {

// The names the folder copy passes over, compared without regard to case with each entry's
// name and with its path below the template folder.
std::vector<std::string> TemplateSkipList(const std::string& descriptionFile, const std::vector<TemplatePage>& pages);

// One entry of a folder: a link is neither a folder nor a regular file, whatever it points to.
struct FolderEntry {
    std::string Name;
    bool IsFolder = false;
    bool IsRegularFile = false;
};

// Lists a folder's entries into entries; false when the folder cannot be listed.
using FolderLister = std::function<bool(const std::string& folder, std::vector<FolderEntry>& entries)>;

// The file system's listing.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// The folder copy, then the file parameters' files (QV_FILE: the first value names the file,
// the second its name in the album). False when a folder could not be listed: the copy stopped
// there and no file parameter was copied.
bool CopyTemplateFiles(const std::string& templateFolder, const std::vector<std::string>& skipList,
                       const qv_vector<QVParamInfo>& params, IQuivera& host, CGenerationLog& log,
                       const FolderLister& list = ListFolder);

}  // namespace qv::tmpl
