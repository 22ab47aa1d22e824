// A host for generation runs inside the test process: pictures are files named by the test, the
// album folder is a real folder, and every progress report, copy and processor setting is
// recorded. Progress can report a cancel from a chosen call on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphic_processor.h"
#include "plugin_contract.h"

namespace tmpltest {

// The real processor over images of the test's own copy of the image library (so that
// pixwright::LivePlainImages and PictureDecodes count them), recording the settings it is given
// without changing the process-wide ones.
class FakeProcessor final : public IGraphicProcessor {
public:
    FakeProcessor();
    bool GetOperationParams(OpInfo* op, qv_vector<QVParamType>* types) override;
    IPlainImage* LoadImageSized(QVImageStream source, QVSize size) override;
    int Reserved(int unused, OpInfo op) override;
    IPlainImage* LoadImage(QVImageStream* source) override;
    IPlainImage* CreateImage() override;
    int ReleaseImage(IPlainImage* image) override;
    HRESULT Execute(IPlainImage* source, qv_stack<OpInfo>* operations, QVImageStream* output) override;
    void SetJpegQuality(int quality) override { qualities.push_back(quality); }
    void SetInterpolationMode(int mode) override { modes.push_back(mode); }
    void GetLastOperationName(qv_string* name) override;

    std::vector<int> qualities;
    std::vector<int> modes;

private:
    CGProcessor real_;
};

struct FakePicture {
    std::string Path;
    std::string Name;
    std::string Description;
    std::string Album;
};

class FakeHost final : public IQuivera {
public:
    explicit FakeHost(std::string albumFolder) : albumFolder_(std::move(albumFolder)) {}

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
    IGraphicProcessor* GetGraphicProcessor() override { return &processor; }
    int EnumImages(qv_vector<QVImageInfo>* images) override;
    bool SetProgress(int percent, const char* text) override;
    void Reserved() override {}
    const char* GetImageID(int index) override;

    // The template's parameters as the wizard hands them over, the two built-ins appended.
    void SetTemplateParams(const qv_vector<QVParamInfo>& templateParams, int jpegQuality = 75,
                           const char* resizeMethod = "Nearest Neighbor");

    std::vector<FakePicture> pictures;
    qv_vector<QVParamInfo> params;
    FakeProcessor processor;
    int cancelAtProgress = 0;            // the first progress call that reports a cancel; 0: none
    std::vector<std::string> progress;   // "<percent> <text>"
    std::vector<std::string> copies;     // "<index> <name>"
    std::vector<int> fingerprintsAsked;
    std::vector<std::string> fileCopies;  // "<source> <name>"
    std::function<void(const std::string& path)> onOpenFile;  // called for every OpenFileStream

private:
    std::string albumFolder_;
    qv_string outputPath_;
    qv_string imagePath_;
    qv_string extension_;
    std::string id_;
};

// A parameter with one value entry of a kind.
QVParamInfo Param(const char* name, QVParamType type, int kind, int number = 0, const char* text = "");

}  // namespace tmpltest
