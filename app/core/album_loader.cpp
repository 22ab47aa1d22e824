#include "album_loader.h"

#include <QImageReader>

#include "legacy_project.h"
#include "paths.h"
#include "project_xml.h"
#include "stream.h"
#include "thumbnail.h"
#include "xml_document.h"

namespace qv::wizard {

namespace {

// The picture of a file scaled to fit the icon's picture area, decoded at that size (JPEG
// decoding shrinks while it decodes); null when Qt cannot read it.
QImage IconPicture(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return QImage();
    if (size.width() > kAlbumIconPictureSize || size.height() > kAlbumIconPictureSize)
        reader.setScaledSize(size.scaled(kAlbumIconPictureSize, kAlbumIconPictureSize, Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1)));
    return reader.read();
}

QImage AlbumIcon(const QImage& picture) {
    return MakeThumbnailIcon(picture, kAlbumIconSize, kAlbumIconPictureSize);
}

bool ReadXmlSummary(const std::string& projectFile, AlbumFileInfo& info) {
    TiXmlDocument document;
    ProjectDocument project;
    if (!document.LoadFile(projectFile) || !ReadProjectXml(document, &project)) return false;
    info.PluginId = project.PluginId.c_str();
    info.TemplateName = project.TemplateName.value_or("").c_str();
    info.AlbumName = project.AlbumName.c_str();
    info.AlbumPath = NormaliseSeparators(project.AlbumPath).c_str();
    info.Favorite = project.Favorite.c_str();
    info.ImageCount = static_cast<int>(project.Pictures.size());
    QImage picture = IconPicture(projectFile + ".jpg");
    if (picture.isNull() && !project.Pictures.empty())
        picture = IconPicture(NormaliseSeparators(project.Pictures.front().Path));
    info.Thumbnail = AlbumIcon(picture);
    return true;
}

bool ReadLegacySummary(const std::string& projectFile, AlbumFileInfo& info) {
    StreamRef file(::OpenFileStream(projectFile, FileMode::Read));
    LegacyProject project;
    if (!file || ReadLegacyProject(file.get(), &project) != QV_OK) return false;
    info.PluginId = project.PluginId.c_str();
    info.TemplateName = project.TemplateName.c_str();
    info.AlbumName = (project.AlbumName.empty() ? project.TemplateName : project.AlbumName).c_str();
    info.ImageCount = project.PictureCount;
    if (!project.AlbumFolder.empty()) {
        info.AlbumPath = NormaliseSeparators(project.AlbumFolder).c_str();
        info.Favorite = project.Favorite.c_str();
    }
    const LegacyThumbnail& thumbnail = project.Thumbnail;
    if (!thumbnail.Empty()) {
        QImage picture(reinterpret_cast<const uchar*>(thumbnail.Pixels.data()), thumbnail.Width, thumbnail.Height,
                       thumbnail.Width * 4, QImage::Format_ARGB32);
        info.Thumbnail = AlbumIcon(picture.copy());
    }
    return true;
}

}  // namespace

LoadedAlbum ReadAlbumSummary(const std::string& projectFile) {
    LoadedAlbum album;
    album.projectFile = projectFile;
    try {
        album.info.ProjectFile = projectFile.c_str();
        album.opened = ReadXmlSummary(projectFile, album.info) || ReadLegacySummary(projectFile, album.info);
    } catch (const std::exception&) {
        album.opened = false;
    }
    if (!album.opened) album.info = AlbumFileInfo();
    return album;
}

CAlbumLoader::CAlbumLoader(Delivery deliver) : deliver_(std::move(deliver)) {}

CAlbumLoader::~CAlbumLoader() {
    Stop();
}

void CAlbumLoader::Start(std::vector<std::string> projectFiles) {
    Stop();
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
        running_ = true;
    }
    thread_ = std::thread(&CAlbumLoader::Run, this, std::move(projectFiles), ++currentRun_);
}

void CAlbumLoader::Stop() {
    ++currentRun_;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool CAlbumLoader::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void CAlbumLoader::Run(std::vector<std::string> projectFiles, unsigned run) {
    for (const std::string& projectFile : projectFiles) {
        if (!BeginProject()) break;
        LoadedAlbum album = ReadAlbumSummary(projectFile);
        EndProject();
        QMetaObject::invokeMethod(
            &context_,
            [this, run, album = std::move(album)] {
                if (run == currentRun_) deliver_(album);
            },
            Qt::QueuedConnection);
    }
    std::lock_guard lock(mutex_);
    running_ = false;
}

bool CAlbumLoader::BeginProject() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || holds_ == 0; });
    if (stop_) return false;
    reading_ = true;
    return true;
}

void CAlbumLoader::EndProject() {
    {
        std::lock_guard lock(mutex_);
        reading_ = false;
    }
    changed_.notify_all();
}

CAlbumLoader::Hold::Hold(CAlbumLoader& loader) : loader_(loader) {
    std::unique_lock lock(loader_.mutex_);
    ++loader_.holds_;
    loader_.changed_.wait(lock, [this] { return !loader_.reading_; });
}

CAlbumLoader::Hold::~Hold() {
    {
        std::lock_guard lock(loader_.mutex_);
        --loader_.holds_;
    }
    loader_.changed_.notify_all();
}

}  // namespace qv::wizard
