#include <new>

#include "result_codes.h"
#include "template_installer.h"
#include "template_manager.h"
#include "tessary.h"

// The exports are called across the module boundary: nothing may escape them.

bool GetPluginInfo(QVPluginInfo* info) {
    if (!info) return false;
    try {
        info->SetID("Advanced");
        info->SetName("Advanced themes");
        info->Version = 160;
        info->SetDescription("Creates Various Albums Using LUA script");
        info->SetCompany("Marbrook");
        return true;
    } catch (...) {
        return false;
    }
}

int CreateTemplateManager(IAlbumTemplateManager** manager) {
    if (!manager) return QV_E_INVALID_PARAMETER;
    *manager = new (std::nothrow) tessary::CLUAScriptModule();
    return QV_OK;
}

int InstallTemplate(const char* path, int silent) {
    try {
        return tessary::InstallScriptTemplate(path, silent != 0);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}

int UninstallTemplate(int templateId, int) {
    try {
        return tessary::UninstallScriptTemplate(templateId);
    } catch (...) {
        return QV_E_OUT_OF_RESOURCES;
    }
}
