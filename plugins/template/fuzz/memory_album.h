// An album held in memory, for the harness and the benchmark of the page passes: a template
// installed from a description text into a private hive, and a host whose pictures have no files,
// which writes nothing and whose graphic processor knows the operations of picture blocks.
#pragma once

#include <string>
#include <vector>

#include "graphic_processor.h"
#include "plugin_contract.h"
#include "template_installer.h"

namespace tmplmem {

// The template lives in a private folder, with its hive, until the object goes. Its pages are
// empty files: callers parse the pages they walk.
class PrivateTemplate {
public:
    PrivateTemplate(const std::string& description, const std::vector<std::string>& pageFiles);
    ~PrivateTemplate();
    PrivateTemplate(const PrivateTemplate&) = delete;
    PrivateTemplate& operator=(const PrivateTemplate&) = delete;

    qv::tmpl::CTemplateInstaller& Installer() { return installer_; }
    // The template's parameters as the host hands them over, each with its default values.
    qv_vector<QVParamInfo> Params();
    // The same, with text as the user's value of the first one.
    qv_vector<QVParamInfo> Params(const std::string& firstText);

private:
    std::string folder_;
    qv::tmpl::CTemplateInstaller installer_{qv::tmpl::kWebloom, true};
};

class MemoryHost final : public IQuivera {
public:
    MemoryHost(qv_vector<QVImageInfo> pictures, qv_vector<QVParamInfo> params)
        : pictures_(std::move(pictures)), params_(std::move(params)) {}

    IStream* OpenOutputStream(const qv_string&) override { return nullptr; }
    IStream* CreateOutputStream(const qv_string&) override { return nullptr; }
    bool ReleaseStream(IStream*) override { return false; }
    IStream* OpenAlbumImage(int, qv_string*, qv_string*) override { return nullptr; }
    IStream* OpenFileStream(const qv_string&, int) override { return nullptr; }
    qv_string* GetImagePath(int) override { return &empty_; }
    int CopyImageTo(int, qv_string) override { return 0; }
    int CopyFileTo(qv_string, qv_string) override { return 0; }
    qv_string* GetImageExtension(int) override { return &extension_; }
    qv_string* GetOutputPath(const qv_string&) override { return nullptr; }
    int GetTemplateParams(qv_vector<QVParamInfo>* params) override;
    IGraphicProcessor* GetGraphicProcessor() override { return &processor_; }
    int EnumImages(qv_vector<QVImageInfo>* images) override;
    bool SetProgress(int, const char*) override { return false; }
    void Reserved() override {}
    const char* GetImageID(int) override { return "v1"; }

private:
    qv_vector<QVImageInfo> pictures_;
    qv_vector<QVParamInfo> params_;
    CGProcessor processor_;
    qv_string empty_;
    qv_string extension_{"jpg"};
};

}  // namespace tmplmem
