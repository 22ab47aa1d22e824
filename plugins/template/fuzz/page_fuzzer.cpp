// Runs any bytes through a generation run's page passes: the first line is the user's value of
// the template's title parameter, the rest a page, parsed and walked in every pass over an album
// of five pictures whose files are missing. The run must end, and only with the failures the
// template language has.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "generation_context.h"
#include "plugin_exception.h"
#include "result_codes.h"
#include "template_installer.h"

namespace {

constexpr const char* kDescription =
    "[General]\nName=Fuzz\nPluginName=HTML\nPluginVersion=1.6\nEmptyPhoto=empty.gif\nNumPages=2\n"
    "[Page1]\nPath=gallery.htm\nOutFileExtension=html\nNumParameters=5\n"
    "[Page2]\nPath=detail.htm\nOutFileExtension=htm\nNumParameters=0\n"
    "[Page1Param1]\nName=Title\nType=QV_EDIT\nTag=#TITLE#\n"
    "[Page1Param2]\nName=Colour\nType=QV_COLOR\nDefaultValue=#ff8000\nTag=#BG#\n"
    "[Page1Param3]\nName=Font\nType=QV_FONT\nDefaultFace=Georgia\nDefaultSize=12\nTag=#FONT#\n"
    "[Page1Param4]\nName=Style\nType=QV_COMBOBOX\nNumValues=2\nDefaultValue=Light\nValue0=Dark\nTag=#STYLE#\n"
    "[Page1Param5]\nName=Logo\nType=QV_FILE\nDefaultValue=logo.png\nDestination=images/logo.png\nTag=#LOGO#\n";

// A template installed in a private hive, removed when the harness ends.
class FuzzTemplate {
public:
    FuzzTemplate() {
        folder_ = std::filesystem::temp_directory_path().string() + "/qv-page-fuzz-XXXXXX";
        if (!mkdtemp(folder_.data())) abort();
        setenv("QUIVERA_HIVE_DIR", (folder_ + "/hive").c_str(), 1);
        std::filesystem::create_directories(folder_ + "/hive");
        std::ofstream(folder_ + "/info.td") << kDescription;
        std::ofstream(folder_ + "/gallery.htm") << "<p/>";
        std::ofstream(folder_ + "/detail.htm") << "<p/>";
        if (installer.InstallFromInfoFile(folder_) != QV_OK) abort();
    }
    ~FuzzTemplate() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    qv::tmpl::CTemplateInstaller installer{qv::tmpl::kWebloom, true};

private:
    std::string folder_;
};

// Five pictures without files; nothing is written.
class NullHost final : public IQuivera {
public:
    IStream* OpenOutputStream(const qv_string&) override { return nullptr; }
    IStream* CreateOutputStream(const qv_string&) override { return nullptr; }
    bool ReleaseStream(IStream*) override { return false; }
    IStream* OpenAlbumImage(int, qv_string*, qv_string*) override { return nullptr; }
    IStream* OpenFileStream(const qv_string&, int) override { return nullptr; }
    qv_string* GetImagePath(int) override { return &empty_; }
    int CopyImageTo(int, qv_string) override { return QV_OK; }
    int CopyFileTo(qv_string, qv_string) override { return QV_OK; }
    qv_string* GetImageExtension(int) override { return &extension_; }
    qv_string* GetOutputPath(const qv_string&) override { return nullptr; }
    int GetTemplateParams(qv_vector<QVParamInfo>* params) override {
        if (params) *params = params_;
        return QV_OK;
    }
    IGraphicProcessor* GetGraphicProcessor() override { return nullptr; }
    int EnumImages(qv_vector<QVImageInfo>* images) override {
        for (int i = 0; i < 5; ++i) {
            QVImageInfo picture;
            picture.Name = i == 2 ? "#NAME2# \"#TITLE#\"" : "Picture";
            picture.Description = "one\r\ntwo #IMG0#";
            picture.Index = i;
            images->PushBack(picture);
        }
        return QV_OK;
    }
    bool SetProgress(int, const char*) override { return false; }
    void Reserved() override {}
    const char* GetImageID(int) override { return "v1fuzz"; }

    void SetTitle(const std::string& title, qv::tmpl::CTemplateInstaller& installer, int templateId) {
        params_.Clear();
        for (const qv::tmpl::HTMLQVParamInfo& definition : installer.ReadParams(templateId)) params_.PushBack(definition);
        QVParamValueInfo value;
        value.Kind = QV_VALUE_INPUTED;
        value.String = title.c_str();
        params_[0].Values.Clear();
        params_[0].Values.PushBack(value);
    }

private:
    qv_string empty_;
    qv_string extension_{"jpg"};
    qv_vector<QVParamInfo> params_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzTemplate fuzzTemplate;
    std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos) return 0;  // page texts hold no NUL
    size_t lineEnd = input.find('\n');
    std::string title = input.substr(0, lineEnd);
    std::string page = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

    TiXmlDocument tree;
    tree.SetHtmlPrintMode(true);
    if (!tree.Parse(page)) return 0;

    NullHost host;
    host.SetTitle(title, fuzzTemplate.installer, 0);
    qv::tmpl::GenerationContext context(0, fuzzTemplate.installer, &host);
    if (!context.ReadRunParameters()) __builtin_trap();
    int written = 0;
    auto write = [&](const TiXmlDocument& finished, const std::string& name) {
        std::string printed;
        finished.StreamOut(&printed);
        if (name.empty()) __builtin_trap();
        ++written;
        return true;
    };
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        try {
            context.GeneratePage(pageIndex, tree, write);
        } catch (const qv::tmpl::PluginException& failure) {
            if (failure.Code != qv::tmpl::kTemplateParseError) __builtin_trap();
        }
    }
    // A page is written at most once per picture.
    if (written > 2 * 5) __builtin_trap();
    return 0;
}
