#include "template_manager.h"

#include "paths.h"
#include "result_codes.h"
#include "script_host.h"
#include "script_run.h"
#include "template_catalog.h"
#include "template_folder.h"

namespace tessary {

// Every operation is called by the host across the module boundary: nothing may escape.

CLUAScriptModule::CLUAScriptModule() {
    TemplateManagerMade();
}

int CLUAScriptModule::GetTemplates(qv_vector<TemplateInfo>* templates) {
    try {
        std::optional<std::string> folder = FindTemplateFolder();
        if (folder && templates) ScanTemplates(*folder, templates);
    } catch (...) {
    }
    return QV_OK;
}

int CLUAScriptModule::GetTemplatePreview(int templateId, qv_string* previewPath, IQuivera*) {
    try {
        if (previewPath) *previewPath = (TemplatePath(templateId) + ".jpg").c_str();
    } catch (...) {
    }
    return 1;
}

int CLUAScriptModule::ClosePreview() {
    return QV_OK;
}

int CLUAScriptModule::GetTemplateParams(int templateId, qv_vector<QVParamInfo>* params) {
    try {
        if (!params) return QV_OK;
        params->Clear();
        std::string script = TemplatePath(templateId);
        if (!script.empty()) RunSetTemplateParams(script, params);
    } catch (...) {
    }
    return QV_OK;
}

int CLUAScriptModule::Generate(int templateId, IQuivera* host) {
    try {
        std::string script = TemplatePath(templateId);
        if (script.empty() || !host) return QV_FAILED;
        return RunGenerateAlbum(script, host);
    } catch (...) {
        return QV_FAILED;
    }
}

int CLUAScriptModule::LaunchAlbum(int templateId, qv_string* albumFolder) {
    try {
        std::string script = TemplatePath(templateId);
        if (!script.empty() && albumFolder) RunLaunchAlbum(script, albumFolder->str());
    } catch (...) {
    }
    return QV_OK;
}

int CLUAScriptModule::GetAlbumUrl(int templateId, qv_string* albumFolder, qv_string* url) {
    try {
        if (!albumFolder || !url) return QV_OK;
        std::string page = url->str();
        std::string script = TemplatePath(templateId);
        if (!script.empty()) RunGetUrlBase(script, &page);
        *url = qv::JoinPath(albumFolder->view(), page).c_str();
    } catch (...) {
    }
    return QV_OK;
}

int CLUAScriptModule::Release() {
    // The last manager going is where the plug-in used to be unloaded.
    if (TemplateManagerReleased()) ForgetCarriedValues();
    delete this;
    return QV_OK;
}

bool CLUAScriptModule::HasFolderSupport(int) {
    return false;
}

}  // namespace tessary
