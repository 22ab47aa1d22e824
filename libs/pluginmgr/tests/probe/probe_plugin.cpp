// A template plug-in for tests; see probe_log.h for what it does and records. The build selects
// the identity and the one fault of each probe.
#include <string>

#include "plugin_contract.h"
#include "probe_record.h"
#include "result_codes.h"

#ifndef QV_PROBE_ID
#define QV_PROBE_ID "Probe"
#endif
#ifndef QV_PROBE_COMPANY
#define QV_PROBE_COMPANY "Marbrook"
#endif

namespace {

void Record(const std::string& call) { qvtest::RecordProbeCall(QV_PROBE_ID, call); }

constexpr int kTemplateIds[] = {10, 11, 12};
constexpr const char* kTemplateNames[] = {"Probe One", "Probe Two", "Probe Three"};

class ProbeManager final : public IAlbumTemplateManager {
public:
    int GetTemplates(qv_vector<TemplateInfo>* templates) override {
        Record("GetTemplates");
        for (size_t i = 0; i < std::size(kTemplateIds); ++i) {
            TemplateInfo info;
            info.Id = kTemplateIds[i];
            info.Name = kTemplateNames[i];
            info.Description = "A probe template";
            templates->PushBack(info);
        }
        return 0;
    }
    int GetTemplatePreview(int templateId, qv_string* previewPath, IQuivera*) override {
        Record("GetTemplatePreview " + std::to_string(templateId));
        *previewPath = (std::to_string(templateId) + "/preview.jpg").c_str();
        return 1;
    }
    int ClosePreview() override {
        Record("ClosePreview");
        return 0;
    }
    int GetTemplateParams(int templateId, qv_vector<QVParamInfo>* params) override {
        Record("GetTemplateParams " + std::to_string(templateId));
        QVParamInfo title;
        title.Id = 0;
        title.InternalName = "Title";
        title.FriendlyName = "Title";
        title.Type = QV_EDIT;
        QVParamValueInfo value;
        value.Kind = QV_VALUE_DEFAULT;
        value.String = "Probe";
        title.Values.PushBack(value);
        params->PushBack(title);
        return 0;
    }
    int Generate(int templateId, IQuivera*) override {
        Record("Generate " + std::to_string(templateId));
        return 0;
    }
    int LaunchAlbum(int templateId, qv_string* albumFolder) override {
        Record("LaunchAlbum " + std::to_string(templateId) + " " + albumFolder->str());
        return 0;
    }
    int GetAlbumUrl(int templateId, qv_string* albumFolder, qv_string* url) override {
        Record("GetAlbumUrl " + std::to_string(templateId) + " " + albumFolder->str());
        *url = (albumFolder->str() + "/index.html").c_str();
        return 0;
    }
    int Release() override {
        Record("Release");
        delete this;
        return 0;
    }
    bool HasFolderSupport(int templateId) override {
        Record("HasFolderSupport " + std::to_string(templateId));
        return templateId == 11;
    }
};

}  // namespace

extern "C" {

#ifndef QV_PROBE_WITHOUT_INFO
QV_EXPORT bool GetPluginInfo(QVPluginInfo* info) {
    Record("GetPluginInfo");
#ifdef QV_PROBE_INFO_FALSE
    (void)info;
    return false;
#else
    info->SetID(QV_PROBE_ID);
    info->SetName("Probe themes");
    info->Version = 160;
    info->SetDescription("Records its calls");
    info->SetCompany(QV_PROBE_COMPANY);
    return true;
#endif
}
#endif

QV_EXPORT int CreateTemplateManager(IAlbumTemplateManager** manager) {
    Record("CreateTemplateManager");
#ifdef QV_PROBE_WITHOUT_MANAGER
    *manager = nullptr;
#else
    *manager = new ProbeManager;
#endif
    return 0;
}

#ifndef QV_PROBE_WITHOUT_INSTALL
QV_EXPORT int InstallTemplate(const char* path, int silent) {
    std::string text = path ? path : "";
    Record("InstallTemplate " + text + " " + std::to_string(silent));
    return text.find("invalid") != std::string::npos ? QV_E_TEMPLATE_INVALID : 0;
}

QV_EXPORT int UninstallTemplate(int templateId, int silent) {
    Record("UninstallTemplate " + std::to_string(templateId) + " " + std::to_string(silent));
    for (int own : kTemplateIds) {
        if (own == templateId) return 0;
    }
    return QV_E_INVALID_PARAMETER;
}
#endif

}  // extern "C"
