#include "fake_host.h"

#include <optional>

#include "paths.h"
#include "plain_image_object.h"
#include "result_codes.h"
#include "stream.h"
#include "test_support.h"

namespace tmpltest {

FakeProcessor::FakeProcessor() : real_(pixwright::NewPlainImage) {}

bool FakeProcessor::GetOperationParams(OpInfo* op, qv_vector<QVParamType>* types) {
    return real_.GetOperationParams(op, types);
}
IPlainImage* FakeProcessor::LoadImageSized(QVImageStream, QVSize) { return nullptr; }
int FakeProcessor::Reserved(int, OpInfo) { return 0; }
IPlainImage* FakeProcessor::LoadImage(QVImageStream* source) { return real_.LoadImage(source); }
IPlainImage* FakeProcessor::CreateImage() { return real_.CreateImage(); }
int FakeProcessor::ReleaseImage(IPlainImage* image) { return real_.ReleaseImage(image); }
HRESULT FakeProcessor::Execute(IPlainImage* source, qv_stack<OpInfo>* operations, QVImageStream* output) {
    return real_.Execute(source, operations, output);
}
void FakeProcessor::GetLastOperationName(qv_string* name) { real_.GetLastOperationName(name); }

IStream* FakeHost::OpenOutputStream(const qv_string& name) {
    std::optional<std::string> path = qv::ConfineToFolder(albumFolder_, name.view());
    return path ? ::OpenFileStream(*path, FileMode::Read) : nullptr;
}

IStream* FakeHost::CreateOutputStream(const qv_string& name) {
    std::optional<std::string> path = qv::ConfineToFolder(albumFolder_, name.view());
    if (!path || !qv::CreateFolders(qv::ParentFolder(*path))) return nullptr;
    return ::OpenFileStream(*path, FileMode::Create);
}

bool FakeHost::ReleaseStream(IStream* stream) {
    return stream && stream->Release() == 0;
}

IStream* FakeHost::OpenAlbumImage(int index, qv_string*, qv_string* path) {
    const std::string& file = pictures.at(static_cast<size_t>(index)).Path;
    if (path) *path = file.c_str();
    return OpenFileStream(qv_string(file.c_str()), 0);
}

IStream* FakeHost::OpenFileStream(const qv_string& path, int) {
    if (onOpenFile) onOpenFile(path.str());
    return ::OpenFileStream(path.str(), FileMode::Read);
}

qv_string* FakeHost::GetImagePath(int index) {
    const std::string& path = pictures.at(static_cast<size_t>(index)).Path;
    imagePath_ = qv::FileExists(path) ? path.c_str() : "";
    return &imagePath_;
}

int FakeHost::CopyImageTo(int index, qv_string name) {
    copies.push_back(std::to_string(index) + " " + name.str());
    std::optional<std::string> target = qv::ConfineToFolder(albumFolder_, name.view());
    const std::string& source = pictures.at(static_cast<size_t>(index)).Path;
    if (!target || !qv::FileExists(source)) return QV_E_CREATE_FILE;
    qvtest::WriteFile(*target, qvtest::ReadFile(source));
    return QV_OK;
}

int FakeHost::CopyFileTo(qv_string source, qv_string name) {
    fileCopies.push_back(source.str() + " " + name.str());
    std::optional<std::string> target = qv::ConfineToFolder(albumFolder_, name.view());
    if (!target || !qv::FileExists(source.str())) return QV_E_CREATE_FILE;
    qvtest::WriteFile(*target, qvtest::ReadFile(source.str()));
    return QV_OK;
}

qv_string* FakeHost::GetImageExtension(int index) {
    std::string extension = qv::FileExtension(pictures.at(static_cast<size_t>(index)).Path);
    extension_ = extension.empty() ? "jpg" : extension.c_str();
    return &extension_;
}

qv_string* FakeHost::GetOutputPath(const qv_string& name) {
    std::optional<std::string> path = qv::ConfineToFolder(albumFolder_, name.view());
    if (!path) return nullptr;
    outputPath_ = path->c_str();
    return &outputPath_;
}

int FakeHost::GetTemplateParams(qv_vector<QVParamInfo>* out) {
    if (out) *out = params;
    return QV_OK;
}

int FakeHost::EnumImages(qv_vector<QVImageInfo>* images) {
    for (size_t i = 0; i < pictures.size(); ++i) {
        QVImageInfo info;
        info.Name = pictures[i].Name.c_str();
        info.Description = pictures[i].Description.c_str();
        info.Album = pictures[i].Album.c_str();
        info.Index = static_cast<int>(i);
        images->PushBack(info);
    }
    return QV_OK;
}

bool FakeHost::SetProgress(int percent, const char* text) {
    progress.push_back(std::to_string(percent) + " " + text);
    return cancelAtProgress > 0 && static_cast<int>(progress.size()) >= cancelAtProgress;
}

const char* FakeHost::GetImageID(int index) {
    fingerprintsAsked.push_back(index);
    id_ = index < 0 ? "negative_image_id" : "v1id" + std::to_string(index);
    return id_.c_str();
}

void FakeHost::SetTemplateParams(const qv_vector<QVParamInfo>& templateParams, int jpegQuality,
                                 const char* resizeMethod) {
    params = templateParams;
    QVParamInfo quality = Param("JPEGQuality", QV_INT_RANGE, QV_VALUE_MIN, 1);
    quality.Values.PushBack(Param("", QV_INT, QV_VALUE_MAX, 100).Values[0]);
    quality.Values.PushBack(Param("", QV_INT, QV_VALUE_INPUTED, jpegQuality).Values[0]);
    quality.Id = params.size();
    params.PushBack(quality);
    QVParamInfo method;
    method.Id = params.size();
    method.InternalName = "InterpolationMode";
    method.Type = QV_COMBOBOX;
    for (const char* entry : {"Nearest Neighbor", "Bilinear", "Bicubic"}) {
        bool chosen = std::string(entry) == resizeMethod;
        method.Values.PushBack(Param("", QV_COMBOBOX, chosen ? QV_VALUE_INPUTED : QV_VALUE_ENUM, 0, entry).Values[0]);
    }
    params.PushBack(method);
}

QVParamInfo Param(const char* name, QVParamType type, int kind, int number, const char* text) {
    QVParamInfo param;
    param.InternalName = name;
    param.Type = type;
    QVParamValueInfo value;
    value.Kind = kind;
    value.Number = number;
    value.String = text;
    param.Values.PushBack(value);
    return param;
}

}  // namespace tmpltest
