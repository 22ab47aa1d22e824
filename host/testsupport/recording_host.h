// The host of a plug-in's generation run inside a test, a harness or a benchmark: it records what
// the plug-in asks of it. With an album folder the output goes there and pictures are the files
// the caller names; in memory (no album folder), for harnesses and benchmarks, it writes, opens,
// copies and keeps nothing, answering every copy as done. Progress can report a cancel from a
// chosen call on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphic_processor.h"
#include "plugin_contract.h"

namespace qvtest {

// The real graphic processor over the images of a factory (the test's own copy of the image
// library lets it count them), recording the settings it is given without changing the
// process-wide ones.
class RecordingProcessor final : public IGraphicProcessor {
public:
    explicit RecordingProcessor(CGProcessor::ImageFactory factory);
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

struct HostPicture {
    std::string Name;
    std::string Description;
    std::string Album;
    std::string Path;  // the picture's file; empty for a picture without one
};

class RecordingHost final : public IQuivera {
public:
    // An empty album folder keeps the run in memory.
    explicit RecordingHost(std::string albumFolder = {}, CGProcessor::ImageFactory images = CreatePlainImage);

    void AddPicture(const std::string& name, const std::string& description = {}, const std::string& album = {},
                    const std::string& path = {});
    // A parameter whose chosen value is one entry of the given kind.
    void AddParam(const std::string& name, QVParamType type, int number, const std::string& text = {},
                  int kind = QV_VALUE_INPUTED);
    // The template's parameters as the wizard hands them over, its two built-ins appended.
    void SetTemplateParams(const qv_vector<QVParamInfo>& templateParams, int jpegQuality = 75,
                           const char* resizeMethod = "Nearest Neighbor");

    IStream* OpenOutputStream(const qv_string& name) override;
    // Makes the folders the file goes into.
    IStream* CreateOutputStream(const qv_string& name) override;
    bool ReleaseStream(IStream* stream) override;
    IStream* OpenAlbumImage(int index, qv_string* extension, qv_string* path) override;
    IStream* OpenFileStream(const qv_string& path, int unused) override;
    // The picture's file, "" when it has none or the file is missing.
    qv_string* GetImagePath(int index) override;
    int CopyImageTo(int index, qv_string name) override;
    int CopyFileTo(qv_string source, qv_string name) override;
    // The picture file's extension, "jpg" when it has none.
    qv_string* GetImageExtension(int index) override;
    // The album folder and a slash for the empty name; null for a name outside the album folder,
    // and in memory.
    qv_string* GetOutputPath(const qv_string& name) override;
    int GetTemplateParams(qv_vector<QVParamInfo>* params) override;
    IGraphicProcessor* GetGraphicProcessor() override { return &processor; }
    int EnumImages(qv_vector<QVImageInfo>* images) override;
    bool SetProgress(int percent, const char* text) override;
    void Reserved() override {}
    // "v1id<index>", or "negative_image_id".
    const char* GetImageID(int index) override;

    std::vector<HostPicture> pictures;
    qv_vector<QVParamInfo> params;
    RecordingProcessor processor;
    int cancelAtProgress = 0;             // the first progress call (from 1) that reports a cancel; 0: none
    std::vector<std::string> progress;    // "<percent> <text>"
    std::vector<std::string> copies;      // "<index> <name>"
    std::vector<std::string> fileCopies;  // "<source> <name>"
    std::vector<int> fingerprintsAsked;
    std::function<void(const std::string& path)> onOpenFile;  // called for every file opened

private:
    bool InMemory() const { return albumFolder_.empty(); }
    // Copies a file into the album, recording it; QV_E_CREATE_FILE when it cannot.
    int CopyIntoAlbum(const std::string& source, const qv_string& name);

    std::string albumFolder_;
    size_t progressCalls_ = 0;  // in memory, where nothing is recorded
    qv_string outputPath_;
    qv_string imagePath_;
    qv_string extension_;
    std::string id_;
};

// A parameter with one value entry of a kind.
QVParamInfo Param(const char* name, QVParamType type, int kind, int number = 0, const char* text = "");

}  // namespace qvtest
