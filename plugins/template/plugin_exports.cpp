// The four entry points of the plug-in module. The build chooses the flavour: QV_FLASH_BUILD
// makes Corvane, otherwise Webloom. Each module has its own copy of everything below, so both can
// be loaded into one process without sharing any state.
#include <type_traits>

#include "export.h"
#include "guarded.h"
#include "html_module.h"
#include "plugin_contract.h"
#include "result_codes.h"
#include "template_installer.h"

namespace {

#if QV_FLASH_BUILD
const qv::tmpl::PluginFlavour& kFlavour = qv::tmpl::kCorvane;
#else
const qv::tmpl::PluginFlavour& kFlavour = qv::tmpl::kWebloom;
#endif

}  // namespace

extern "C" {

QV_EXPORT bool GetPluginInfo(QVPluginInfo* info) {
    if (!info) return false;
    return qv::Guarded(false, [&] {
        info->SetID(kFlavour.Id);
        info->SetName(kFlavour.Name);
        info->Version = qv::tmpl::kPluginVersion;
        info->SetDescription(kFlavour.Description);
        info->SetCompany(qv::tmpl::kPluginCompany);
        return true;
    });
}

QV_EXPORT int CreateTemplateManager(IAlbumTemplateManager** manager) {
    if (!manager) return QV_E_INVALID_PARAMETER;
    *manager = qv::Guarded<IAlbumTemplateManager*>(nullptr, [] { return new qv::tmpl::CHTMLModule(kFlavour); });
    return QV_OK;
}

QV_EXPORT int InstallTemplate(const char* path, int silent) {
    return qv::Guarded(QV_FAILED, [&] {
        return qv::tmpl::CTemplateInstaller(kFlavour, silent != 0).InstallFromInfoFile(path ? path : "");
    });
}

QV_EXPORT int UninstallTemplate(int templateId, int silent) {
    return qv::Guarded(QV_FAILED, [&] {
        return qv::tmpl::CTemplateInstaller(kFlavour, silent != 0).UninstallById(templateId);
    });
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&GetPluginInfo), GetPluginInfoFn>);
static_assert(std::is_same_v<decltype(&CreateTemplateManager), CreateTemplateManagerFn>);
static_assert(std::is_same_v<decltype(&InstallTemplate), InstallTemplateFn>);
static_assert(std::is_same_v<decltype(&UninstallTemplate), UninstallTemplateFn>);
