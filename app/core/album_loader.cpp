#include "album_loader.h"

#include <QImageReader>
#include <QTransform>

#include <algorithm>

#include "exif_reader.h"
#include "iptc_reader.h"
#include "legacy_project.h"
#include "paths.h"
#include "project_xml.h"
#include "stream.h"
#include "thumbnail.h"
#include "xml_document.h"

namespace qv::wizard {

namespace {

// Readers of one run: enough to read a projects folder of camera pictures quickly, few enough to
// leave the interface thread its share of the machine.
constexpr size_t kReaders = 4;

constexpr uint16_t kOrientationTag = 274;

// A picture stored in the EXIF orientation (1 to 8) as it is to be seen.
QImage Upright(const QImage& stored, int orientation) {
    const QTransform right = QTransform().rotate(90);
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.mirrored(true, true);
    case 4: return stored.mirrored(false, true);
    case 5: return stored.transformed(right).mirrored(true, false);
    case 6: return stored.transformed(right);
    case 7: return stored.transformed(right).mirrored(false, true);
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

// The width and height a JPEG's frame header gives; an empty size when the header has none.
QSize JpegFrameSize(const JpegHeader& header) {
    for (const JpegSegment& segment : header.segments) {
        const bool frame = segment.marker >= 0xC0 && segment.marker <= 0xCF && segment.marker != 0xC4 &&
                           segment.marker != 0xC8 && segment.marker != 0xCC;
        if (frame && segment.data.size() >= 5)
            return QSize(segment.data[3] << 8 | segment.data[4], segment.data[1] << 8 | segment.data[2]);
    }
    return QSize();
}

// A camera picture's own EXIF thumbnail, turned upright: read from the JPEG's header alone, so
// the picture is not decoded. Null when there is none, when it is smaller than the icon's
// picture, or when its proportions are not the picture's (a thumbnail with bars).
QImage ExifThumbnail(const std::string& path) {
    std::vector<uint8_t> head;
    if (!ReadJpegHead(path, head) || !LooksLikeJpeg(head)) return QImage();
    const JpegHeader header = WalkJpegHeader(head);
    const QSize stored = JpegFrameSize(header);
    for (const JpegSegment& segment : header.segments) {
        if (segment.marker != 0xE1) continue;  // an APP1 segment: EXIF, or XMP and the like
        ExifData exif;
        exif.ParseApp1(segment.data);
        const std::vector<uint8_t>& bytes = exif.Thumbnail();
        if (bytes.empty()) continue;
        QImage thumbnail;
        if (stored.isEmpty() || !thumbnail.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "JPG")) return QImage();
        if (std::max(thumbnail.width(), thumbnail.height()) < kAlbumIconPictureSize) return QImage();
        const int64_t cross = int64_t(thumbnail.width()) * stored.height() - int64_t(thumbnail.height()) * stored.width();
        if (std::abs(cross) * 20 > int64_t(thumbnail.width()) * stored.height()) return QImage();  // 5 %
        uint16_t orientation = 1;
        GetExifShort(exif, kOrientationTag, orientation);
        return Upright(thumbnail, orientation);
    }
    return QImage();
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

QImage IconPicture(const std::string& path) {
    QImage thumbnail = ExifThumbnail(path);
    if (!thumbnail.isNull()) return thumbnail;
    // Qt's JPEG reader decodes at the smallest scale of the DCT that covers a scaled size.
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return QImage();
    if (size.width() > kAlbumIconPictureSize || size.height() > kAlbumIconPictureSize)
        reader.setScaledSize(size.scaled(kAlbumIconPictureSize, kAlbumIconPictureSize, Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1)));
    return reader.read();
}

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
    projectFiles_ = std::move(projectFiles);
    const int readers = static_cast<int>(std::clamp<size_t>(projectFiles_.size(), 1, kReaders));
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
        next_ = 0;
        running_ = readers;
    }
    const unsigned run = ++currentRun_;
    for (int n = 0; n < readers; ++n) readers_.emplace_back(&CAlbumLoader::Read, this, run);
}

void CAlbumLoader::Stop() {
    ++currentRun_;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& reader : readers_) reader.join();
    readers_.clear();
}

bool CAlbumLoader::Running() const {
    std::lock_guard lock(mutex_);
    return running_ > 0;
}

void CAlbumLoader::Read(unsigned run) {
    size_t index = 0;
    while (BeginProject(&index)) {
        LoadedAlbum album = ReadAlbumSummary(projectFiles_[index]);
        EndProject();
        QMetaObject::invokeMethod(
            &context_,
            [this, run, album = std::move(album)] {
                if (run == currentRun_) deliver_(album);
            },
            Qt::QueuedConnection);
    }
    std::lock_guard lock(mutex_);
    --running_;
}

bool CAlbumLoader::BeginProject(size_t* index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || holds_ == 0; });
    if (stop_ || next_ >= projectFiles_.size()) return false;
    *index = next_++;
    ++reading_;
    return true;
}

void CAlbumLoader::EndProject() {
    {
        std::lock_guard lock(mutex_);
        --reading_;
    }
    changed_.notify_all();
}

CAlbumLoader::Hold::Hold(CAlbumLoader& loader) : loader_(loader) {
    std::unique_lock lock(loader_.mutex_);
    ++loader_.holds_;
    loader_.changed_.wait(lock, [this] { return loader_.reading_ == 0; });
}

CAlbumLoader::Hold::~Hold() {
    {
        std::lock_guard lock(loader_.mutex_);
        --loader_.holds_;
    }
    loader_.changed_.notify_all();
}

}  // namespace qv::wizard
