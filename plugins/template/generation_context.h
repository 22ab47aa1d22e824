// GenerationContext: one generation run of a template into the album folder, from Generate to
// its end. It reads the template (its registry values, pages and parameter definitions) once,
// asks the host for the pictures and the user's parameter values, sets the graphic processor's
// JPEG quality and interpolation mode from the two built-in parameters, and writes every page in
// as many passes as its pictures need, with the generation log beside the main program. Then it
// copies the template's other files and the file parameters' files into the album and runs the
// picture jobs that the pages' operation blocks queued, and tells the user when one failed.
//
// Each page file is parsed once; every pass walks a copy of its tree. The walk is assembled in
// MakePageWalk: the text passes in their order and the element rules. Failures raise
// PluginException; a cancel in the host's progress raises code 8.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generation_log.h"
#include "image_job.h"
#include "page_keys.h"
#include "page_walk.h"
#include "picture_cursor.h"
#include "picture_jobs.h"
#include "plugin_contract.h"
#include "plugin_flavour.h"
#include "template_description.h"
#include "template_installer.h"
#include "xml_document.h"

namespace qv::tmpl {

class GenerationContext {
public:
    // Writes one finished page under its album name; answers why it could not be written, empty
    // when it was.
    using PageWriter = std::function<std::string(const TiXmlDocument& page, const std::string& name)>;

    // Reads the template with that ID through the installer and the album's pictures from the
    // host (none without a host).
    GenerationContext(int templateId, CTemplateInstaller& installer, IQuivera* host);
    GenerationContext(const GenerationContext&) = delete;
    GenerationContext& operator=(const GenerationContext&) = delete;

    // The run. False, with nothing written, for a template ID below 0 or without a host.
    bool RunGeneration();

    // The run's parameters: the host's (the two built-ins last), the key table and the quality
    // and interpolation settings, then "Number of images" and "Path to template". False without
    // a host.
    bool ReadRunParameters();
    // Writes one page in its passes from its parsed tree, each pass on a copy of it. A pass that
    // cannot be written raises code 5 naming the page, its album name and why.
    void GeneratePage(int pageIndex, const TiXmlDocument& pageTree, const PageWriter& write);

    // What the passes read.
    IQuivera& Host() { return *host_; }
    const PluginFlavour& Flavour() const { return flavour_; }
    // Ends in '/' (the template's registry value Path).
    const std::string& TemplateFolder() const { return templateFolder_; }
    const std::vector<TemplatePage>& Pages() const { return pages_; }
    int CurrentPage() const { return currentPage_; }
    int PassNumber() const { return passNumber_; }
    // The current page's Path up to its first ".".
    const std::string& PageBaseName() const { return pageBaseName_; }
    const qv_vector<QVParamInfo>& Params() const { return params_; }
    CPixwright& Cursor() { return cursor_; }
    CGenerationLog& Log() { return log_; }
    // The picture jobs the pages queued so far.
    ImageJobQueue& ImageJobs() { return imageJobs_; }
    // Queues a page's picture job unless one of that output name came first.
    void QueueImageJob(ImageJob job);
    // The run's progress for the host, 0 to 100: the pages done and the pictures of this page.
    int ProgressPercent() const;

private:
    // The passes and rules every text and element of a page goes through.
    std::unique_ptr<CPageWalk> MakePageWalk();
    void AddRunParameter(const char* name, QVParamType type, int number, const std::string& text, const char* key);
    void ApplyImageSettings();
    // Parses a page file; raises code 4 after the parser's message.
    void LoadPageTree(int pageIndex, TiXmlDocument* tree);

    int templateId_;
    IQuivera* host_;
    const PluginFlavour& flavour_;
    std::string templateFolder_;
    std::string descriptionFile_;
    std::vector<TemplatePage> pages_;
    std::vector<HTMLQVParamInfo> definitions_;
    qv_vector<QVParamInfo> params_;
    std::vector<ParamKey> keys_;
    CPixwright cursor_;
    std::unique_ptr<CPageWalk> walk_;
    CGenerationLog log_;
    ImageJobQueue imageJobs_;
    std::unique_ptr<CPictureWork> pictureWork_;  // during a run: its jobs' work starts early
    int currentPage_ = 0;
    int passNumber_ = 0;
    std::string pageBaseName_;
};

}  // namespace qv::tmpl
