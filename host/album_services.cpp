// The IQuivera operations through which a plug-in reaches the album folder and the pictures.
// They are called from plug-in code, so nothing thrown here may leave them.
#include "album.h"
#include "album_folder.h"
#include "guarded.h"
#include "paths.h"

const AlbumImage* CQuiveraImpl::ImageAt(int index) const {
    return index >= 0 && index < static_cast<int>(Images.size()) ? &Images[static_cast<size_t>(index)] : nullptr;
}

IStream* CQuiveraImpl::OpenOutputStream(const qv_string& name) {
    return qv::Guarded<IStream*>(nullptr, [&]() -> IStream* {
        std::optional<std::string> path = qv::AlbumOutputPath(AlbumPath.view(), name.view());
        return path ? qv::OpenReadingStream(*path) : nullptr;
    });
}

IStream* CQuiveraImpl::CreateOutputStream(const qv_string& name) {
    return qv::Guarded<IStream*>(nullptr, [&]() -> IStream* {
        std::optional<std::string> path = qv::AlbumOutputPath(AlbumPath.view(), name.view());
        return path ? qv::CreateWritingStream(*path) : nullptr;
    });
}

bool CQuiveraImpl::ReleaseStream(IStream* stream) {
    return stream && stream->Release() == 0;
}

IStream* CQuiveraImpl::OpenAlbumImage(int index, qv_string* extension, qv_string* path) {
    return qv::Guarded<IStream*>(nullptr, [&]() -> IStream* {
        const AlbumImage* image = ImageAt(index);
        if (!image) return nullptr;
        if (path) *path = image->Path;
        if (extension && qv::FileName(image->Path.view()).find('.') != std::string::npos)
            *extension = qv::FileExtension(image->Path.view()).c_str();
        return qv::OpenReadingStream(image->Path.str());
    });
}

IStream* CQuiveraImpl::OpenFileStream(const qv_string& path, int) {
    return qv::Guarded<IStream*>(nullptr, [&] { return qv::OpenReadingStream(qv::NormaliseSeparators(path.view())); });
}

qv_string* CQuiveraImpl::GetImagePath(int index) {
    return qv::Guarded<qv_string*>(nullptr, [&] {
        const AlbumImage* image = ImageAt(index);
        imagePath_ = image && qv::FileExists(image->Path.str()) ? image->Path : qv_string();
        return &imagePath_;
    });
}

int CQuiveraImpl::CopyImageTo(int index, qv_string name) {
    return qv::Guarded(QV_E_CREATE_FILE, [&] {
        const AlbumImage* image = ImageAt(index);
        std::optional<std::string> target = qv::AlbumOutputPath(AlbumPath.view(), name.view());
        return image && target ? qv::CopyFileReplacing(image->Path.str(), *target) : QV_E_CREATE_FILE;
    });
}

int CQuiveraImpl::CopyFileTo(qv_string source, qv_string name) {
    return qv::Guarded(QV_E_CREATE_FILE, [&] {
        std::optional<std::string> target = qv::AlbumOutputPath(AlbumPath.view(), name.view());
        return target ? qv::CopyFileReplacing(qv::NormaliseSeparators(source.view()), *target) : QV_E_CREATE_FILE;
    });
}

qv_string* CQuiveraImpl::GetImageExtension(int index) {
    return qv::Guarded<qv_string*>(nullptr, [&] {
        const AlbumImage* image = ImageAt(index);
        imageExtension_ = qv::PictureExtension(image ? image->Path.view() : std::string_view()).c_str();
        return &imageExtension_;
    });
}

qv_string* CQuiveraImpl::GetOutputPath(const qv_string& name) {
    return qv::Guarded<qv_string*>(nullptr, [&]() -> qv_string* {
        // The empty name is the album folder itself, followed by a slash.
        std::optional<std::string> path = name.IsEmpty() && !AlbumPath.IsEmpty()
                                              ? qv::JoinPath(qv::NormaliseSeparators(AlbumPath.view()), "") + "/"
                                              : qv::AlbumOutputPath(AlbumPath.view(), name.view());
        if (!path) return nullptr;
        outputPath_ = path->c_str();
        return &outputPath_;
    });
}

int CQuiveraImpl::EnumImages(qv_vector<QVImageInfo>* images) {
    if (!images) return QV_OK;
    return qv::Guarded(QV_OK, [&] {
        // Room for all at once: grown a few at a time, a large album's list costs quadratic time.
        images->Reserve(images->size() + Images.size() + 1);
        for (size_t i = 0; i < Images.size(); ++i) {
            QVImageInfo info = Images[i];
            info.Index = static_cast<int>(i);  // the position the other operations take
            images->PushBack(info);
        }
        return QV_OK;
    });
}

const char* CQuiveraImpl::GetImageID(int index) {
    return qv::Guarded<const char*>("error_creating_id", [&] {
        if (index < 0) {
            imageId_ = "negative_image_id";
        } else {
            StreamRef picture(OpenAlbumImage(index, nullptr, nullptr));
            imageId_ = qv::ContentFingerprint(picture.get());
        }
        return imageId_.c_str();
    });
}
