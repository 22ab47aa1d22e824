#include "picture_tags.h"

#include <unistd.h>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "exif_side_file.h"
#include "iptc_reader.h"
#include "formats.h"
#include "paths.h"
#include "picture_backups.h"
#include "result_codes.h"
#include "stream.h"

namespace qv::wizard {

namespace {

constexpr int kAnalysisSide = 480;
constexpr double kThresholds[3] = {0.057, 0.059, 0.058};  // percent of the pixels, red, green, blue
const char* const kOrientationKey = "Exif.Image.Orientation";
const char* const kLevelsKey = "Exif.Image.ReferenceBlackWhite";

void QuietExiv2() {
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

enum class TagHolder { None, Jpeg, Tiff };

// JPEG and TIFF pictures hold EXIF data themselves; the content decides, not the name.
TagHolder HolderKind(const std::vector<uint8_t>& head) {
    if (LooksLikeJpeg(head)) return TagHolder::Jpeg;
    if (head.size() >= 4 && (std::memcmp(head.data(), "II*\0", 4) == 0 || std::memcmp(head.data(), "MM\0*", 4) == 0))
        return TagHolder::Tiff;
    return TagHolder::None;
}

// The tags of a JPEG's header or a TIFF picture; nullopt when exiv2 cannot read them.
std::optional<PictureTags> TagsIn(const std::vector<uint8_t>& picture) {
    QuietExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(picture.data(), static_cast<long>(picture.size()));
        image->readMetadata();
        const SideFileTags tags = AppliedTags(image->exifData());
        return PictureTags{tags.Orientation, tags.ReferenceBlackWhite};
    } catch (...) {
        return std::nullopt;
    }
}

// The picture's bytes with its tags set to exactly these; empty when exiv2 cannot write them.
std::vector<uint8_t> WithTags(const std::vector<uint8_t>& picture, const PictureTags& tags) {
    QuietExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(picture.data(), static_cast<long>(picture.size()));
        image->readMetadata();
        Exiv2::ExifData& data = image->exifData();
        for (const char* key : {kOrientationKey, kLevelsKey}) {
            auto found = data.findKey(Exiv2::ExifKey(key));
            if (found != data.end()) data.erase(found);
        }
        if (tags.orientation) data[kOrientationKey] = static_cast<uint16_t>(*tags.orientation);
        if (tags.levels) {
            Exiv2::URationalValue value;
            for (int level : *tags.levels) value.value_.push_back({static_cast<uint32_t>(level), 1});
            data.add(Exiv2::ExifKey(kLevelsKey), &value);
        }
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        io.seek(0, Exiv2::BasicIo::beg);
        Exiv2::DataBuf buffer = io.read(static_cast<long>(io.size()));
        return std::vector<uint8_t>(buffer.pData_, buffer.pData_ + buffer.size_);
    } catch (...) {
        return {};
    }
}

}  // namespace

// Where a picture's tags are and what they say.
struct TagPlaces {
    TagHolder holder = TagHolder::None;
    std::vector<uint8_t> picture;  // a JPEG's header up to its picture data, a whole TIFF
    size_t headerEnd = 0;          // of a JPEG: where its picture data starts
    bool own = false;              // the picture's own EXIF data can be read and written
    PictureTags tags;              // as the readers apply them
};

namespace {

TagPlaces LocateTags(const std::string& path) {
    TagPlaces places;
    if (ReadJpegHead(path, places.picture)) places.holder = HolderKind(places.picture);
    if (places.holder == TagHolder::Jpeg) {
        const JpegHeader header = WalkJpegHeader(places.picture);
        places.headerEnd = header.complete ? header.end : 0;
        places.picture.resize(places.headerEnd);
    } else if (places.holder == TagHolder::Tiff && !ReadFileBytes(path, places.picture)) {
        places.holder = TagHolder::None;
    }
    if (places.holder != TagHolder::None && !places.picture.empty())
        if (std::optional<PictureTags> own = TagsIn(places.picture)) {
            places.own = true;
            places.tags = *own;
        }
    if (std::optional<SideFileTags> side = ReadSideFile(path)) {
        if (!places.tags.orientation) places.tags.orientation = side->Orientation;
        if (!places.tags.levels) places.tags.levels = side->ReferenceBlackWhite;
    }
    return places;
}

// The JPEG with its header replaced: the new header, then the file from the old header's end
// as it is, through a temporary file renamed into place.
int ReplaceJpegHeader(const std::string& path, const std::vector<uint8_t>& header, size_t oldHeaderEnd) {
    StreamRef source(OpenFileStream(path, FileMode::Read));
    if (!source || Failed(source->Seek(static_cast<int64_t>(oldHeaderEnd), SeekOrigin::Begin, nullptr)))
        return QV_E_READ_FILE;
    StreamRef target(OpenFileStream(path, FileMode::Create));
    if (!target) return QV_E_CREATE_FILE;
    std::vector<uint8_t> buffer(1 << 20);
    bool written = Succeeded(target->Write(header.data(), header.size(), nullptr));
    for (size_t read = 0; written; ) {
        if (Failed(source->Read(buffer.data(), buffer.size(), &read))) {
            DiscardFileStream(target.get());
            return QV_E_READ_FILE;
        }
        if (read == 0) break;
        written = Succeeded(target->Write(buffer.data(), read, nullptr));
    }
    if (!written) {
        DiscardFileStream(target.get());
        return QV_E_WRITE_FILE;
    }
    return Succeeded(target->Commit()) ? 0 : QV_E_WRITE_FILE;
}

// The picture decoded at its analysis size, null when it cannot be read.
QImage AnalysisPicture(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return {};
    pixwright::EncodedPicture picture;
    if (!pixwright::OpenEncoded(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                                FileExtension(path), &picture))
        return {};
    const QSize size = LevelsAnalysisSize(picture.width, picture.height);
    const QImage decoded = picture.format->decode(picture, size.width(), size.height());
    if (decoded.isNull()) return {};
    return decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int NextOrientation(int current, int direction) {
    if (direction == 180) {
        switch (current) {
        case 1: return 3;
        case 3: return 1;
        case 6: return 8;
        case 8: return 6;
        default: return 3;
        }
    }
    const bool left = direction == 270;
    switch (current) {
    case 1: return left ? 8 : 6;
    case 3: return left ? 6 : 8;
    case 6: return left ? 1 : 3;
    case 8: return left ? 3 : 1;
    default: return left ? 8 : 6;
    }
}

QSize LevelsAnalysisSize(int width, int height) {
    if (width <= kAnalysisSide && height <= kAnalysisSide) return {std::max(width, 1), std::max(height, 1)};
    if (width >= height) return {kAnalysisSide, std::max(1, static_cast<int>(int64_t{height} * kAnalysisSide / width))};
    return {std::max(1, static_cast<int>(int64_t{width} * kAnalysisSide / height)), kAnalysisSide};
}

std::optional<Levels> ComputeLevels(const QImage& picture) {
    if (picture.isNull()) return std::nullopt;
    const QImage pixels = picture.convertToFormat(QImage::Format_RGBX8888);
    int64_t counts[3][256] = {};
    for (int y = 0; y < pixels.height(); ++y) {
        const uint8_t* p = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x, p += 4)
            for (int c = 0; c < 3; ++c) ++counts[c][p[c]];
    }
    const double total = static_cast<double>(pixels.width()) * pixels.height();
    Levels levels{};
    bool anyChange = false;
    for (int c = 0; c < 3; ++c) {
        int black = -1, white = -1;
        for (int level = 0; level < 256; ++level) {
            if (static_cast<double>(counts[c][level]) * 100.0 / total <= kThresholds[c]) continue;
            if (black < 0) black = level;
            white = level;
        }
        const bool flat = black < 0 || white <= black;
        levels[static_cast<size_t>(2 * c)] = flat ? 0 : black;
        levels[static_cast<size_t>(2 * c + 1)] = flat ? 255 : white;
        anyChange = anyChange || (!flat && (black > 0 || white < 255));
    }
    if (!anyChange) return std::nullopt;
    return levels;
}

PictureTags ReadPictureTags(const std::string& path) { return LocateTags(path).tags; }

bool PictureWritable(const std::string& path) { return access(path.c_str(), R_OK | W_OK) == 0; }

int PictureTagWriter::Write(const std::string& path, const TagPlaces& places, const PictureTags& tags) {
    // Each tag goes where the readers look first: into the picture when it can hold it (a TIFF's
    // levels belong to its image structure, which exiv2 keeps), else into the side file.
    PictureTags inPicture, inSideFile = tags;
    if (places.own) {
        inPicture.orientation = std::exchange(inSideFile.orientation, std::nullopt);
        if (places.holder == TagHolder::Jpeg) inPicture.levels = std::exchange(inSideFile.levels, std::nullopt);
    }
    const std::string sideFile = SideFilePath(path);
    const bool writeSideFile = !places.own || inSideFile.orientation || inSideFile.levels || FileExists(sideFile);
    if ((places.own && !backups_.Keep(path)) || (writeSideFile && !backups_.Keep(sideFile))) return QV_E_CREATE_FILE;
    if (places.own) {
        // Of a JPEG only the header goes through exiv2; the picture data is copied as it is.
        const std::vector<uint8_t> written = WithTags(places.picture, inPicture);
        if (written.empty()) return QV_E_WRITE_FILE;
        const int result = places.holder == TagHolder::Jpeg ? ReplaceJpegHeader(path, written, places.headerEnd)
                                                            : ReplaceFileContent(path, written);
        if (result != 0) return result;
    }
    return writeSideFile ? WriteSideFile(path, {inSideFile.orientation, inSideFile.levels}) : 0;
}

int PictureTagWriter::Turn(const std::string& path, int direction) {
    const TagPlaces places = LocateTags(path);
    PictureTags tags = places.tags;
    tags.orientation = NextOrientation(tags.orientation.value_or(1), direction);
    return Write(path, places, tags);
}

int PictureTagWriter::AutoLevels(const std::string& path, bool switchOff) {
    const TagPlaces places = LocateTags(path);
    PictureTags tags = places.tags;
    tags.levels.reset();
    if (!switchOff) {
        const QImage picture = AnalysisPicture(path);
        if (picture.isNull()) return QV_E_READ_FILE;
        tags.levels = ComputeLevels(picture);
    }
    return Write(path, places, tags);
}

}  // namespace qv::wizard
