// CHTMLModule: the template manager that the plug-in hands the host. A thin front: templates,
// their values and descriptions come from its CTemplateInstaller (never silent), which reads the
// hive and info.td afresh on every call. Every operation answers a result and lets no exception
// out.
#pragma once

#include "plugin_contract.h"
#include "template_installer.h"

namespace qv::tmpl {

class CHTMLModule final : public IAlbumTemplateManager {
public:
    explicit CHTMLModule(const PluginFlavour& flavour);

    int GetTemplates(qv_vector<TemplateInfo>* templates) override;
    // The template folder's preview.jpg; always 1.
    int GetTemplatePreview(int templateId, qv_string* previewPath, IQuivera* host) override;
    int ClosePreview() override;
    // Appends the template's parameters; -1 when it has none.
    int GetTemplateParams(int templateId, qv_vector<QVParamInfo>* params) override;
    // Generates the album: 0 when it was made (also after telling the user that some pictures
    // failed); -1 after the user cancelled; another code after telling the user why nothing or
    // only part of it was made; QV_E_INVALID_PARAMETER, silently, without a template or host.
    int Generate(int templateId, IQuivera* host) override;
    // Opens the album's start page in the desktop's browser: 1 when opened, -1 when not,
    // QV_E_FILE_NOT_FOUND when the page is missing.
    int LaunchAlbum(int templateId, qv_string* albumFolder) override;
    // The path of the album's start page: 0, or QV_E_FILE_NOT_FOUND (url unchanged).
    int GetAlbumUrl(int templateId, qv_string* albumFolder, qv_string* url) override;
    // Destroys the manager.
    int Release() override;
    bool HasFolderSupport(int templateId) override;

private:
    ~CHTMLModule() = default;
    // The start page of the template inside the album folder; "" when the page is missing or
    // its name climbs out of the folder.
    std::string AlbumStartPage(int templateId, const qv_string& albumFolder) const;

    CTemplateInstaller installer_;
};

}  // namespace qv::tmpl
