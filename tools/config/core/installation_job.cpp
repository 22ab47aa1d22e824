#include "installation_job.h"

#include <vector>

#include "batch_install.h"
#include "process.h"
#include "result_codes.h"
#include "template_installation.h"
#include "text.h"

namespace knobwell {
namespace {

InstallResult InstallFile(const std::string& path, bool overwrite) {
    return IsThemePackagePath(path) ? InstallThemePackage(path, overwrite) : InstallTemplateInfoFile(path, overwrite);
}

// Tells the user why a file was not installed; a plug-in too old for it is a question that can
// open the download page, after which the user still learns that nothing was installed.
void ReportFailure(const InstallResult& result, IUserPrompt& prompt, const std::string& downloadPage) {
    if (result.code != QV_E_PLUGIN_VERSION) {
        prompt.Ask(GetErrorText(result.code), PromptButtons::Ok, PromptIcon::Error);
        return;
    }
    const std::string question = qv::FillPlaceholder(GetErrorText(QV_E_PLUGIN_VERSION), result.versionText);
    if (prompt.Ask(question, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) return;
    const bool opened = qv::ShellOpen(downloadPage);
    prompt.Ask(std::string(kNotInstalledText) + (opened ? "" : "\n\nThe download page could not be opened: " + downloadPage),
               PromptButtons::Ok, PromptIcon::Information);
}

int InstallFileJob(const Command& command, IUserPrompt& prompt, const std::string& downloadPage) {
    InstallResult result = InstallFile(command.file, false);
    if (result.code == QV_E_TEMPLATE_INSTALLED) {
        if (prompt.Ask(kUpdateQuestion, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) return 1;
        result = InstallFile(command.file, true);
        if (result.code == QV_OK) {
            prompt.Ask(kInstalledText, PromptButtons::Ok, PromptIcon::Information);
            return 0;
        }
        prompt.Ask(GetErrorText(result.code), PromptButtons::Ok, PromptIcon::Error);
        return 1;
    }
    if (result.code == QV_OK) {
        if (!command.silent) prompt.Ask(kInstalledText, PromptButtons::Ok, PromptIcon::Information);
        return 0;
    }
    if (!command.silent) ReportFailure(result, prompt, downloadPage);
    return 1;
}

int InstallPluginJob(const Command& command) {
    if (command.templates.empty()) {
        if (command.templateFolder.empty()) return 1;
        return BatchInstallFolder(command.pluginPath.c_str(), command.templateFolder.c_str()) == QV_OK ? 0 : 1;
    }
    std::vector<const char*> paths;
    for (const std::string& path : command.templates) paths.push_back(path.c_str());
    paths.push_back(nullptr);
    return BatchInstall(command.pluginPath.c_str(), paths.data(), command.templateFolder.c_str()) == QV_OK ? 0 : 1;
}

}  // namespace

int RunInstallation(const Command& command, IUserPrompt& prompt, const std::string& downloadPage) {
    switch (command.job) {
    case Job::InstallFile: return InstallFileJob(command, prompt, downloadPage);
    case Job::InstallPlugin: return InstallPluginJob(command);
    case Job::UninstallPlugins: return BatchUnInstall() >= 0 ? 0 : 1;
    case Job::Nothing:
    case Job::ShowSheet: return 0;
    }
    return 0;
}

}  // namespace knobwell
