// Fixtures of the script plug-in's tests: a host that records what the plug-in asks of it, script
// files and the texts of files.
#pragma once

#include <string>
#include <vector>

#include "plugin_contract.h"
#include "test_support.h"

namespace tessary_test {

// The host of a generation run, with an album folder, pictures and parameters of its own.
class FakeHost : public IQuivera {
public:
    explicit FakeHost(std::string albumFolder);

    void AddPicture(const std::string& name, const std::string& description = {}, const std::string& album = {});
    // A parameter whose chosen value is one entry of the given kind.
    void AddParam(const std::string& name, QVParamType type, int number, const std::string& text = {},
                  int kind = QV_VALUE_INPUTED);
    void AddParam(const QVParamInfo& param) { params_.PushBack(param); }

    IStream* OpenOutputStream(const qv_string& name) override;
    IStream* CreateOutputStream(const qv_string& name) override;
    bool ReleaseStream(IStream* stream) override;
    IStream* OpenAlbumImage(int index, qv_string* extension, qv_string* path) override;
    IStream* OpenFileStream(const qv_string& path, int unused) override;
    qv_string* GetImagePath(int index) override;
    int CopyImageTo(int index, qv_string name) override;
    int CopyFileTo(qv_string source, qv_string name) override;
    qv_string* GetImageExtension(int index) override;
    qv_string* GetOutputPath(const qv_string& name) override;
    int GetTemplateParams(qv_vector<QVParamInfo>* params) override;
    IGraphicProcessor* GetGraphicProcessor() override;
    int EnumImages(qv_vector<QVImageInfo>* images) override;
    bool SetProgress(int percent, const char* text) override;
    void Reserved() override;
    const char* GetImageID(int index) override;

    struct Progress {
        int percent;
        std::string text;
        bool operator==(const Progress&) const = default;
    };
    std::vector<Progress> progress;  // every SetProgress, in order
    int cancelAfter = -1;            // SetProgress answers cancelled from this call on (0-based)

private:
    std::string albumFolder_;
    qv_vector<QVImageInfo> pictures_;
    qv_vector<QVParamInfo> params_;
    qv_string outputPath_;
};

// Writes a script file and answers its path.
std::string WriteScript(const qvtest::TempFolder& folder, const std::string& name, const std::string& source);

// The text of a file, or "(missing)" when there is none.
std::string FileText(const std::string& path);

// What the stand-in e-mail sender recorded at path, once it appears (a minute at most): its working
// folder, then each argument; empty when nothing was recorded.
std::vector<std::string> WaitForRecord(const std::string& path);

}  // namespace tessary_test
