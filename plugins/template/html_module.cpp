#include "html_module.h"

#include <new>
#include <optional>

#include "generation_context.h"
#include "guarded.h"
#include "paths.h"
#include "plugin_exception.h"
#include "result_codes.h"
#include "process.h"
#include "user_prompt.h"

namespace qv::tmpl {

CHTMLModule::CHTMLModule(const PluginFlavour& flavour) : installer_(flavour, false) {}

int CHTMLModule::GetTemplates(qv_vector<TemplateInfo>* templates) {
    return installer_.GetTemplates(templates);
}

int CHTMLModule::GetTemplatePreview(int templateId, qv_string* previewPath, IQuivera*) {
    if (!previewPath) return 0;
    return Guarded(0, [&] {
        *previewPath = JoinPath(installer_.TemplateFolder(templateId), "preview.jpg");
        return 1;
    });
}

int CHTMLModule::ClosePreview() {
    return QV_OK;
}

int CHTMLModule::GetTemplateParams(int templateId, qv_vector<QVParamInfo>* params) {
    if (!params) return QV_E_INVALID_PARAMETER;
    return Guarded(QV_FAILED, [&] {
        std::vector<HTMLQVParamInfo> definitions = installer_.ReadParams(templateId);
        if (definitions.empty()) return QV_FAILED;
        // The tag stays inside the plug-in: the host gets plain parameter copies.
        for (const HTMLQVParamInfo& definition : definitions) params->PushBack(definition);
        return QV_OK;
    });
}

namespace {

// Tells the user why no album was made; the answer for the host, which shows nothing more.
int NotGenerated(const std::string& text, int result) {
    Guarded(PromptAnswer::Ok, [&] { return UserPrompt().Ask(text, PromptButtons::Ok, PromptIcon::Error); });
    return result;
}

}  // namespace

int CHTMLModule::Generate(int templateId, IQuivera* host) {
    try {
        GenerationContext context(templateId, installer_, host);
        return context.RunGeneration() ? QV_OK : QV_E_INVALID_PARAMETER;
    } catch (const PluginException& failure) {
        if (failure.Code == kCancelledByUser) return QV_FAILED;
        return NotGenerated(failure.FullText(), failure.Code == kPageWriteError ? QV_E_WRITE_FILE : QV_E_TEMPLATE_INVALID);
    } catch (const std::bad_alloc&) {
        return NotGenerated(GetErrorText(QV_E_OUT_OF_RESOURCES), QV_E_OUT_OF_RESOURCES);
    } catch (...) {
        return NotGenerated(GetErrorText(QV_FAILED), QV_FAILED);
    }
}

std::string CHTMLModule::AlbumStartPage(int templateId, const qv_string& albumFolder) const {
    std::string startPage = installer_.StartPage(templateId);
    if (startPage.empty()) startPage = "index.html";
    std::optional<std::string> path = ConfineToFolder(NormaliseSeparators(albumFolder.view()), startPage);
    return path && FileExists(*path) ? *path : std::string();
}

int CHTMLModule::LaunchAlbum(int templateId, qv_string* albumFolder) {
    if (!albumFolder) return QV_E_INVALID_PARAMETER;
    return Guarded(QV_FAILED, [&] {
        std::string path = AlbumStartPage(templateId, *albumFolder);
        if (path.empty()) return QV_E_FILE_NOT_FOUND;
        return ShellOpen(path, NormaliseSeparators(albumFolder->view())) ? 1 : QV_FAILED;
    });
}

int CHTMLModule::GetAlbumUrl(int templateId, qv_string* albumFolder, qv_string* url) {
    if (!albumFolder || !url) return QV_E_INVALID_PARAMETER;
    return Guarded(QV_FAILED, [&] {
        std::string path = AlbumStartPage(templateId, *albumFolder);
        if (path.empty()) return QV_E_FILE_NOT_FOUND;
        *url = path;
        return QV_OK;
    });
}

int CHTMLModule::Release() {
    delete this;
    return QV_OK;
}

bool CHTMLModule::HasFolderSupport(int templateId) {
    return installer_.HasFolderSupport(templateId);
}

}  // namespace qv::tmpl
