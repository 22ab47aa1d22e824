#include "picture_intake.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "formats.h"
#include "paths.h"
#include "picture_backups.h"
#include "settings.h"
#include "stream.h"
#include "text.h"

namespace qv::wizard {

const char kSupportedFormatsFilter[] =
    "All supported formats|*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.bmp;*.psd;*.tiff;*.tif;*.wmf;*.emf;*.ico|"
    "JPEG  Files (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe|GIF files (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|Adobe PhotoShop (*.psd)|*.psd|"
    "TIF (*.tif;*.tiff)|*.tif;*.tiff||";

namespace {

bool Measurable(const uint8_t* data, size_t size, std::string_view extension) {
    pixwright::EncodedPicture picture;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    return pixwright::OpenEncoded(std::move(bytes), extension, &picture);
}

// The lower-case extensions of the "*.ext" patterns in a "description|patterns|...||" filter; the
// descriptions are skipped, so "(*.jpg)" in a caption adds nothing.
std::set<std::string> FilterExtensions(std::string_view filter) {
    std::set<std::string> extensions;
    bool patternField = false;
    size_t begin = 0;
    for (size_t end = 0; end <= filter.size(); ++end) {
        if (end < filter.size() && filter[end] != '|' && filter[end] != ';') continue;
        const std::string_view item = filter.substr(begin, end - begin);
        if (patternField && item.size() > 2 && item.substr(0, 2) == "*.") extensions.insert(AsciiToLower(item.substr(2)));
        if (end < filter.size() && filter[end] == '|') patternField = !patternField;
        begin = end + 1;
    }
    return extensions;
}

}  // namespace

bool AcceptedExtension(std::string_view path) {
    static const std::set<std::string> accepted = FilterExtensions(kSupportedFormatsFilter);
    return accepted.count(AsciiToLower(FileExtension(path))) != 0;
}

PictureMetadata ReadPictureMetadata(const std::string& path) {
    PictureMetadata metadata;
    std::vector<uint8_t> bytes;
    if (!ReadJpegHead(path, bytes)) return metadata;
    const std::string extension = FileExtension(path);
    if (LooksLikeJpeg(bytes)) {
        const JpegHeader header = WalkJpegHeader(bytes);
        if (!header.complete) return metadata;
        metadata.readable = Measurable(bytes.data(), header.end, extension);
        for (const JpegSegment& segment : header.segments) {
            if (segment.marker == 0xE1 && metadata.exif.Empty()) metadata.exif.ParseApp1(segment.data);
            if (segment.marker == 0xED && !metadata.hasIptc) metadata.hasIptc = metadata.iptc.ReadFromPhotoshopSegment(segment.data);
        }
        return metadata;
    }
    if (!ReadFileBytes(path, bytes)) return metadata;
    metadata.readable = Measurable(bytes.data(), bytes.size(), extension);
    if (metadata.readable) metadata.exif.Parse(bytes);  // a TIFF picture is its own EXIF structure
    return metadata;
}

IntakeOptions IntakeOptions::FromSettings(const WizardSettings& settings) {
    return {settings.Get(setting::AutoDescriptions) != 0, settings.Get(setting::AutoDescriptionIPTC) != 0,
            settings.Get(setting::AutoDescriptionEXIF) != 0};
}

std::string PictureIntake::Description(const PictureMetadata& metadata) const {
    std::string description;
    if (!options_.autoDescriptions) return description;
    if (options_.iptc && metadata.hasIptc && !IsCameraBoilerplate(metadata.iptc.captionAbstract))
        description = metadata.iptc.captionAbstract;
    if (options_.exif) {
        bool found = false;
        const std::string text = BuildExifDescription(metadata.exif, found);
        if (found) {
            if (!description.empty()) description += "\r\n";
            description += text;
        }
    }
    return description;
}

std::optional<PictureRow> PictureIntake::MakeRow(const std::string& path, const std::string& subFolder) const {
    const PictureMetadata metadata = ReadPictureMetadata(path);
    if (!metadata.readable && !AsciiEqualsNoCase(FileExtension(path), "psd")) return std::nullopt;
    return PictureRow{path, FileName(path), Description(metadata), subFolder};
}

void PictureIntake::Add(const std::string& path, const std::string& subFolder, IntakeResult& result) const {
    if (std::optional<PictureRow> row = MakeRow(path, subFolder))
        result.rows.push_back(std::move(*row));
    else
        result.refused.push_back(path);
}

IntakeResult PictureIntake::AddFiles(const std::vector<std::string>& paths) const {
    IntakeResult result;
    for (const std::string& path : paths)
        if (AcceptedExtension(path)) Add(path, {}, result);
    return result;
}

IntakeResult PictureIntake::AddFolder(const std::string& folder, bool walk, bool keep) const {
    IntakeResult result;
    std::set<std::pair<dev_t, ino_t>> visited;
    // Depth first, in the order the file system gives the entries.
    auto addFolder = [&](auto& self, const std::string& current, const std::string& subFolder) -> void {
        struct stat status {};
        if (stat(current.c_str(), &status) != 0 || !visited.insert({status.st_dev, status.st_ino}).second) return;
        DIR* directory = opendir(current.c_str());
        if (!directory) return;
        const bool hasSeparator = !current.empty() && (current.back() == '/' || current.back() == '\\');
        const std::string base = hasSeparator ? current : current + "/";
        std::vector<std::pair<std::string, bool>> entries;
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat entryStatus {};
            if (stat((base + name).c_str(), &entryStatus) != 0) continue;
            entries.emplace_back(name, S_ISDIR(entryStatus.st_mode));
        }
        closedir(directory);
        for (const auto& [name, isFolder] : entries) {
            if (isFolder) {
                if (walk) self(self, base + name, subFolder.empty() ? name : subFolder + "\\" + name);
            } else if (AcceptedExtension(name)) {
                Add(base + name, keep ? subFolder : std::string(), result);
            }
        }
    };
    addFolder(addFolder, folder, {});
    return result;
}

}  // namespace qv::wizard
