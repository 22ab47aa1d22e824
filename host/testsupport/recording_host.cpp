#include "recording_host.h"

#include <filesystem>
#include <optional>

#include "paths.h"
#include "result_codes.h"
#include "stream.h"

namespace qvtest {

RecordingProcessor::RecordingProcessor(CGProcessor::ImageFactory factory) : real_(std::move(factory)) {}

bool RecordingProcessor::GetOperationParams(OpInfo* op, qv_vector<QVParamType>* types) {
    return real_.GetOperationParams(op, types);
}
IPlainImage* RecordingProcessor::LoadImageSized(QVImageStream, QVSize) { return nullptr; }
int RecordingProcessor::Reserved(int, OpInfo) { return 0; }
IPlainImage* RecordingProcessor::LoadImage(QVImageStream* source) { return real_.LoadImage(source); }
IPlainImage* RecordingProcessor::CreateImage() { return real_.CreateImage(); }
int RecordingProcessor::ReleaseImage(IPlainImage* image) { return real_.ReleaseImage(image); }
HRESULT RecordingProcessor::Execute(IPlainImage* source, qv_stack<OpInfo>* operations, QVImageStream* output) {
    return real_.Execute(source, operations, output);
}
void RecordingProcessor::GetLastOperationName(qv_string* name) { real_.GetLastOperationName(name); }

RecordingHost::RecordingHost(std::string albumFolder, CGProcessor::ImageFactory images)
    : processor(std::move(images)), albumFolder_(std::move(albumFolder)) {}

void RecordingHost::AddPicture(const std::string& name, const std::string& description, const std::string& album,
                               const std::string& path) {
    pictures.push_back(HostPicture{name, description, album, path});
}

void RecordingHost::AddParam(const std::string& name, QVParamType type, int number, const std::string& text,
                             int kind) {
    params.PushBack(Param(name.c_str(), type, kind, number, text.c_str()));
}

void RecordingHost::SetTemplateParams(const qv_vector<QVParamInfo>& templateParams, int jpegQuality,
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

IStream* RecordingHost::OpenOutputStream(const qv_string& name) {
    if (InMemory()) return nullptr;
    std::optional<std::string> path = qv::ConfineToFolder(albumFolder_, name.view());
    return path ? ::OpenFileStream(*path, FileMode::Read) : nullptr;
}

IStream* RecordingHost::CreateOutputStream(const qv_string& name) {
    if (InMemory()) return nullptr;
    std::optional<std::string> path = qv::ConfineToFolder(albumFolder_, name.view());
    if (!path || !qv::CreateFolders(qv::ParentFolder(*path))) return nullptr;
    return ::OpenFileStream(*path, FileMode::Create);
}

bool RecordingHost::ReleaseStream(IStream* stream) {
    return stream && stream->Release() == 0;
}

IStream* RecordingHost::OpenAlbumImage(int index, qv_string*, qv_string* path) {
    const std::string& file = pictures.at(static_cast<size_t>(index)).Path;
    if (path) *path = file.c_str();
    return OpenFileStream(qv_string(file.c_str()), 0);
}

IStream* RecordingHost::OpenFileStream(const qv_string& path, int) {
    if (InMemory() || path.IsEmpty()) return nullptr;
    if (onOpenFile) onOpenFile(path.str());
    return ::OpenFileStream(path.str(), FileMode::Read);
}

qv_string* RecordingHost::GetImagePath(int index) {
    const std::string& path = pictures.at(static_cast<size_t>(index)).Path;
    imagePath_ = !InMemory() && qv::FileExists(path) ? path.c_str() : "";
    return &imagePath_;
}

int RecordingHost::CopyIntoAlbum(const std::string& source, const qv_string& name) {
    if (InMemory()) return QV_OK;
    std::optional<std::string> target = qv::ConfineToFolder(albumFolder_, name.view());
    if (!target || !qv::FileExists(source) || !qv::CreateFolders(qv::ParentFolder(*target))) return QV_E_CREATE_FILE;
    std::error_code error;
    std::filesystem::copy_file(source, *target, std::filesystem::copy_options::overwrite_existing, error);
    return error ? QV_E_CREATE_FILE : QV_OK;
}

int RecordingHost::CopyImageTo(int index, qv_string name) {
    if (!InMemory()) copies.push_back(std::to_string(index) + " " + name.str());
    return CopyIntoAlbum(pictures.at(static_cast<size_t>(index)).Path, name);
}

int RecordingHost::CopyFileTo(qv_string source, qv_string name) {
    if (!InMemory()) fileCopies.push_back(source.str() + " " + name.str());
    return CopyIntoAlbum(source.str(), name);
}

qv_string* RecordingHost::GetImageExtension(int index) {
    std::string extension = qv::FileExtension(pictures.at(static_cast<size_t>(index)).Path);
    extension_ = extension.empty() ? "jpg" : extension.c_str();
    return &extension_;
}

qv_string* RecordingHost::GetOutputPath(const qv_string& name) {
    if (InMemory()) return nullptr;
    // As the album answers: the empty name is the album folder itself, followed by a slash.
    std::optional<std::string> path = name.IsEmpty() ? qv::JoinPath(albumFolder_, "") + "/"
                                                     : qv::ConfineToFolder(albumFolder_, name.view());
    if (!path) return nullptr;
    outputPath_ = path->c_str();
    return &outputPath_;
}

int RecordingHost::GetTemplateParams(qv_vector<QVParamInfo>* out) {
    if (out) *out = params;
    return QV_OK;
}

int RecordingHost::EnumImages(qv_vector<QVImageInfo>* images) {
    // Room for all at once (PushBack grows a list that its element would fill, hence one more):
    // grown 16 pictures at a time, the list of a large album costs more than its pages.
    images->Reserve(images->size() + pictures.size() + 1);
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

bool RecordingHost::SetProgress(int percent, const char* text) {
    size_t call = 0;
    if (InMemory()) {
        call = ++progressCalls_;
    } else {
        progress.push_back(std::to_string(percent) + " " + (text ? text : ""));
        call = progress.size();  // a test that clears the record counts afresh
    }
    return cancelAtProgress > 0 && call >= static_cast<size_t>(cancelAtProgress);
}

const char* RecordingHost::GetImageID(int index) {
    if (!InMemory()) fingerprintsAsked.push_back(index);
    id_ = index < 0 ? "negative_image_id" : "v1id" + std::to_string(index);
    return id_.c_str();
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

}  // namespace qvtest
