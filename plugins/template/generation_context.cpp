#include "generation_context.h"

#include <algorithm>

#include "album_page.h"
#include "case_for.h"
#include "creg.h"
#include "expression.h"
#include "operation_blocks.h"
#include "param_text.h"
#include "picture_jobs.h"
#include "plugin_exception.h"
#include "template_files.h"
#include "template_page.h"
#include "text.h"
#include "user_prompt.h"
#include "variables.h"
#include "worker_pool.h"

namespace qv::tmpl {

namespace {

class CExpressionPass final : public ITextPass {
public:
    bool Apply(std::string& text) override { return EvaluateExpressionBlocks(text); }
};

// Every core the process may run on, fewer when the plug-in's setting Generation\PictureWorkers
// asks for fewer (0 or none: all).
int PictureWorkers(const PluginFlavour& flavour) {
    const int cores = CWorkerPool::UsableCores();
    const std::string key = std::string("software\\") + kPluginCompany + "\\" + flavour.Id + "\\Generation";
    const int setting = CReg(kPluginCompany, flavour.Id).GetIntFromHKEY(HKEY_CURRENT_USER, key.c_str(), "PictureWorkers", 0);
    return setting > 0 ? std::min(setting, cores) : cores;
}

qv_vector<QVImageInfo> AlbumPictures(IQuivera* host) {
    qv_vector<QVImageInfo> pictures;
    if (host) host->EnumImages(&pictures);
    return pictures;
}

}  // namespace

GenerationContext::GenerationContext(int templateId, CTemplateInstaller& installer, IQuivera* host)
    : templateId_(templateId),
      host_(host),
      flavour_(installer.Flavour()),
      templateFolder_(installer.TemplateFolder(templateId)),
      descriptionFile_(installer.DescriptionPath(templateId)),
      pages_(installer.ReadPages(templateId)),
      definitions_(installer.ReadParams(templateId)),
      cursor_(AlbumPictures(host), installer.EmptyPhoto(templateId)) {}

bool GenerationContext::RunGeneration() {
    if (templateId_ < 0 || !ReadRunParameters()) return false;
    log_.Open(templateFolder_);
    if (pages_.empty()) throw PluginException(kTemplateNotInstalled, templateFolder_);
    PageWriter save = [&](const TiXmlDocument& page, const std::string& name) {
        return SaveAlbumPage(page, name, *host_, log_, flavour_);
    };
    pictureWork_ = std::make_unique<CPictureWork>(*host_, log_, PictureWorkLimits{PictureWorkers(flavour_), CMemoryBudget::ForThisMachine()},
                                                  cursor_.PictureCount());
    for (int page = 0; page < static_cast<int>(pages_.size()); ++page) {
        TiXmlDocument tree;
        LoadPageTree(page, &tree);
        GeneratePage(page, tree, save);
    }
    CopyTemplateFiles(templateFolder_, TemplateSkipList(descriptionFile_, pages_), params_, *host_, log_);
    const bool pictureFailed = pictureWork_->Run(imageJobs_);
    pictureWork_.reset();
    log_.Close();
    if (pictureFailed) ReportFailedPictures(log_);
    return true;
}

bool GenerationContext::ReadRunParameters() {
    if (!host_) return false;
    params_.Clear();
    host_->GetTemplateParams(&params_);
    keys_ = RegisterParamKeys(definitions_, params_);
    // The host's list ends with the JPEG quality and the interpolation mode.
    if (params_.size() >= 2) keys_.push_back({params_.size() - 2, "#JPEGQUALITY#"});
    ApplyImageSettings();
    AddRunParameter("Number of images", QV_INT, cursor_.PictureCount(), "", "#NUMIMAGES#");
    AddRunParameter("Path to template", QV_STRING, 0, templateFolder_, "#TEMPLATE_PATH#");
    walk_ = MakePageWalk();
    return true;
}

std::unique_ptr<CPageWalk> GenerationContext::MakePageWalk() {
    auto walk = std::make_unique<CPageWalk>();
    walk->AddTextPass(std::make_unique<CKeyPass>(keys_, params_, flavour_));
    walk->AddTextPass(std::make_unique<CVariablePass>(*this));
    walk->AddTextPass(std::make_unique<CExpressionPass>());
    walk->AddTextPass(std::make_unique<CImageCommandPass>(*this));
    walk->AddElementRule(std::make_unique<CCaseForRule>(params_, cursor_));
    return walk;
}

void GenerationContext::AddRunParameter(const char* name, QVParamType type, int number, const std::string& text,
                                        const char* key) {
    QVParamInfo param;
    param.Id = params_.size();
    param.InternalName = name;
    param.Type = type;
    QVParamValueInfo value;
    value.Kind = QV_VALUE_INPUTED;
    value.Number = number;
    value.String = text.c_str();
    param.Values.PushBack(value);
    params_.PushBack(param);
    keys_.push_back({param.Id, key});
}

void GenerationContext::ApplyImageSettings() {
    IGraphicProcessor* processor = host_->GetGraphicProcessor();
    if (!processor || params_.size() < 2) return;
    const QVParamInfo& quality = params_[params_.size() - 2];
    if (quality.Type == QV_INT_RANGE) {
        std::string text;
        FormatPlainValue(quality, &text);
        int value = AtoI(text);
        if (value >= 1 && value <= 100) processor->SetJpegQuality(value);
    }
    const QVParamInfo& resizeMethod = params_[params_.size() - 1];
    if (resizeMethod.Type == QV_COMBOBOX) processor->SetInterpolationMode(InterpolationModeOf(resizeMethod));
}

void GenerationContext::LoadPageTree(int pageIndex, TiXmlDocument* tree) {
    std::string message;
    if (LoadTemplatePage(templateFolder_, pages_[static_cast<size_t>(pageIndex)], flavour_, tree, &message)) return;
    UserPrompt().Ask(message, PromptButtons::Ok, PromptIcon::Error);
    throw PluginException(kTemplateParseError);
}

void GenerationContext::GeneratePage(int pageIndex, const TiXmlDocument& pageTree, const PageWriter& write) {
    if (!walk_) return;
    const TemplatePage& page = pages_[static_cast<size_t>(pageIndex)];
    currentPage_ = pageIndex;
    passNumber_ = 0;
    pageBaseName_ = qv::tmpl::PageBaseName(page);
    cursor_.BeginPage();
    const bool lastPage = pageIndex + 1 == static_cast<int>(pages_.size());
    while (cursor_.NextPass()) {
        // On the last page, each pass starts past every picture that a page may still ask for.
        if (lastPage && pictureWork_) pictureWork_->PicturesDoneBefore(cursor_.PassStart());
        std::unique_ptr<TiXmlNode> copy(pageTree.Clone());
        TiXmlDocument& document = *copy->ToDocument();
        walk_->WalkPageNode(document);
        ApplyPrevNextElements(document, passNumber_ > 0, cursor_.Remaining() > 0);
        StoreApostrophes(document, flavour_);
        const std::string name = AlbumPageName(page, passNumber_);
        const std::string failure = write(document, name);
        if (!failure.empty()) {
            throw PluginException(kPageWriteError, "Page \"" + page.Path + "\" cannot be written as \"" + name + "\": " + failure + ".");
        }
        // A page that uses no picture is written once per picture.
        if (cursor_.Remaining() == 0 || ++passNumber_ >= cursor_.PictureCount()) break;
    }
}

void GenerationContext::QueueImageJob(ImageJob job) {
    std::string name = job.OutputName;
    auto [queued, added] = imageJobs_.try_emplace(std::move(name), std::move(job));
    if (added && pictureWork_) pictureWork_->Queued(queued->second);
}

int GenerationContext::ProgressPercent() const {
    int pages = static_cast<int>(pages_.size());
    if (pages == 0) return 0;
    return currentPage_ * 100 / pages + cursor_.Progress() / pages;
}

}  // namespace qv::tmpl
