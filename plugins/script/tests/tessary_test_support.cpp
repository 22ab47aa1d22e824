#include "tessary_test_support.h"

#include <chrono>
#include <thread>

namespace tessary_test {

FakeHost::FakeHost(std::string albumFolder) : albumFolder_(std::move(albumFolder)) {}

void FakeHost::AddPicture(const std::string& name, const std::string& description, const std::string& album) {
    QVImageInfo info;
    info.Name = name.c_str();
    info.Description = description.c_str();
    info.Album = album.c_str();
    info.Index = pictures_.size();
    pictures_.PushBack(info);
}

void FakeHost::AddParam(const std::string& name, QVParamType type, int number, const std::string& text, int kind) {
    QVParamInfo param;
    param.InternalName = name.c_str();
    param.Type = type;
    QVParamValueInfo value;
    value.Kind = kind;
    value.Number = number;
    value.String = text.c_str();
    param.Values.PushBack(value);
    params_.PushBack(param);
}

IStream* FakeHost::OpenOutputStream(const qv_string& name) {
    return ::OpenFileStream(albumFolder_ + "/" + name.str(), FileMode::Read);
}

IStream* FakeHost::CreateOutputStream(const qv_string& name) {
    return ::OpenFileStream(albumFolder_ + "/" + name.str(), FileMode::Create);
}

bool FakeHost::ReleaseStream(IStream* stream) {
    return stream && stream->Release() == 0;
}

IStream* FakeHost::OpenAlbumImage(int, qv_string*, qv_string*) {
    return nullptr;
}

IStream* FakeHost::OpenFileStream(const qv_string& path, int) {
    return ::OpenFileStream(path.str(), FileMode::Read);
}

qv_string* FakeHost::GetImagePath(int) {
    return nullptr;
}

int FakeHost::CopyImageTo(int, qv_string) {
    return -1002;
}

int FakeHost::CopyFileTo(qv_string, qv_string) {
    return -1002;
}

qv_string* FakeHost::GetImageExtension(int) {
    return nullptr;
}

qv_string* FakeHost::GetOutputPath(const qv_string& name) {
    outputPath_ = (albumFolder_ + "/" + name.str()).c_str();
    return &outputPath_;
}

int FakeHost::GetTemplateParams(qv_vector<QVParamInfo>* params) {
    if (params) *params = params_;
    return 0;
}

IGraphicProcessor* FakeHost::GetGraphicProcessor() {
    return nullptr;
}

int FakeHost::EnumImages(qv_vector<QVImageInfo>* images) {
    for (const QVImageInfo& picture : pictures_) images->PushBack(picture);
    return 0;
}

bool FakeHost::SetProgress(int percent, const char* text) {
    progress.push_back({percent, text ? text : ""});
    return cancelAfter >= 0 && static_cast<int>(progress.size()) > cancelAfter;
}

void FakeHost::Reserved() {}

const char* FakeHost::GetImageID(int) {
    return "";
}

std::string WriteScript(const qvtest::TempFolder& folder, const std::string& name, const std::string& source) {
    std::string path = folder / name;
    qvtest::WriteFile(path, source);
    return path;
}

std::string FileText(const std::string& path) {
    return qvtest::Exists(path) ? qvtest::ReadFile(path) : "(missing)";
}

std::vector<std::string> WaitForRecord(const std::string& path) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!qvtest::Exists(path) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<std::string> fields;
    std::string record = FileText(path);
    for (size_t start = 0, end; (end = record.find('\0', start)) != std::string::npos; start = end + 1) {
        fields.push_back(record.substr(start, end - start));
    }
    return fields;
}

}  // namespace tessary_test
