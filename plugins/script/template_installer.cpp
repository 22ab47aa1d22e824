#include "template_installer.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "file_tools.h"
#include "ini_profile.h"
#include "paths.h"
#include "result_codes.h"
#include "template_catalog.h"
#include "template_folder.h"
#include "user_prompt.h"

namespace tessary {

namespace {

constexpr size_t kNameLength = 63;

std::string ChooseDescriptionFile() {
    std::string chosen;
    if (!UserPrompt().ChooseOpenFile("Select Template Info File", "Template Info File (*.td)|*.td||", "", &chosen)) {
        return {};
    }
    return chosen;
}

// A name that is one folder name: no separator, not "." or "..".
bool IsSingleFolderName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           qv::ConfinedName(name) == name;
}

bool DeleteIfPresent(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

int InstallScriptTemplate(const char* path, bool silent) {
    std::string given = path ? qv::NormaliseSeparators(path) : std::string();
    if (given.empty() && !silent) given = ChooseDescriptionFile();
    if (given.empty()) return QV_E_NOT_FOUND;
    std::string description = qv::FolderExists(given) ? qv::JoinPath(given, "info.td") : given;
    if (!qv::FileExists(description)) return QV_E_FILE_NOT_FOUND;

    std::string name = qv::GetPrivateProfileString("General", "Name", "", description, kNameLength);
    if (name.empty() || !IsSingleFolderName(name)) return QV_E_TEMPLATE_INVALID;
    std::optional<std::string> templateFolder = FindTemplateFolder();
    if (!templateFolder) return QV_E_PLUGIN_NOT_INSTALLED;
    if (!qv::CreateFolders(*templateFolder)) return QV_E_CREATE_FOLDER;
    std::string source = qv::ParentFolder(description);
    return CopyFolderTree(source.empty() ? "." : source, qv::JoinPath(*templateFolder, name), false);
}

int UninstallScriptTemplate(int templateId) {
    if (NoTemplatesRecorded()) {
        std::optional<std::string> folder = FindTemplateFolder();
        qv_vector<TemplateInfo> discarded;
        if (folder) ScanTemplates(*folder, &discarded);
    }
    std::string script = TemplatePath(templateId);
    if (script.empty()) return QV_E_NOT_FOUND;
    bool deleted = DeleteIfPresent(script);
    deleted = DeleteIfPresent(script + ".jpg") && deleted;
    return deleted ? QV_OK : QV_E_DELETE_FILE;
}

}  // namespace tessary
