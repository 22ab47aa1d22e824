// CLUAScriptModule: the plug-in's template manager. It holds nothing itself: every instance works
// on the plug-in's shared template records (template_catalog.h) and runs scripts through the
// script host (script_host.h). Releasing the last instance resets what the plug-in keeps between
// calls, as unloading it would.
#pragma once

#include "plugin_contract.h"

namespace tessary {

class CLUAScriptModule final : public IAlbumTemplateManager {
public:
    CLUAScriptModule();

    int GetTemplates(qv_vector<TemplateInfo>* templates) override;
    // The script path followed by ".jpg", whether or not the picture exists; always 1.
    int GetTemplatePreview(int templateId, qv_string* previewPath, IQuivera* host) override;
    int ClosePreview() override;
    int GetTemplateParams(int templateId, qv_vector<QVParamInfo>* params) override;
    // 0 when the album was generated; -1 after cancelling, a failed script or an unknown id.
    int Generate(int templateId, IQuivera* host) override;
    int LaunchAlbum(int templateId, qv_string* albumFolder) override;
    // The album folder, "/" and the start page the script names.
    int GetAlbumUrl(int templateId, qv_string* albumFolder, qv_string* url) override;
    int Release() override;
    bool HasFolderSupport(int templateId) override;

private:
    ~CLUAScriptModule() = default;
};

}  // namespace tessary
