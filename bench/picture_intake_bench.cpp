// The add-images page on camera pictures, beside exiftool doing the same work in one batch in the
// same run:
// - adding a folder of 2,000 JPEGs with EXIF and IPTC (titles and descriptions into the list),
//   against exiftool -fast reading the same fields from the same folder;
// - turning 12-megapixel JPEGs (the tag written in place, with the undo copy made first),
//   against exiftool -Orientation#=6 -overwrite_original on the same files.
// Both sides read only the headers of the added pictures, so the folder's pictures are small;
// the pictures that are turned are whole camera files, since both sides rewrite them.
#include <fcntl.h>
#include <unistd.h>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "folders.h"
#include "paths.h"
#include "picture_backups.h"
#include "picture_intake.h"
#include "picture_list.h"
#include "picture_tags.h"
#include "process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFolderPictures = 2000;
constexpr int kTurnedPictures = 20;
constexpr int kRuns = 3;

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Best(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, Milliseconds(start));
    }
    return best;
}

// A camera file: the picture with the EXIF and IPTC a camera and a captioning tool write.
std::vector<uint8_t> CameraFile(const std::vector<uint8_t>& jpeg, int number) {
    auto image = Exiv2::ImageFactory::open(jpeg.data(), static_cast<long>(jpeg.size()));
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "ACME";
    exif["Exif.Image.Model"] = "Snap 3";
    exif["Exif.Image.Orientation"] = uint16_t{1};
    exif["Exif.Image.ImageDescription"] = "Harbour " + std::to_string(number);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 14:03:22";
    exif["Exif.Photo.ExposureTime"] = "1/250";
    exif["Exif.Photo.FNumber"] = "28/10";
    exif["Exif.Photo.ISOSpeedRatings"] = "200";
    exif["Exif.Photo.Flash"] = "16";
    exif["Exif.Photo.UserComment"] = "charset=Ascii Evening light";
    image->iptcData()["Iptc.Application2.Caption"] = "Boats at dawn, picture " + std::to_string(number);
    image->iptcData()["Iptc.Application2.Byline"] = "A. Photographer";
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    Exiv2::DataBuf buffer = io.read(static_cast<long>(io.size()));
    return std::vector<uint8_t>(buffer.pData_, buffer.pData_ + buffer.size_);
}

// exiftool's time on its arguments, its output dropped; negative when it failed.
double Exiftool(const std::vector<std::string>& arguments) {
    const std::string program = qv::FindProgram("exiftool");
    if (program.empty()) return -1;
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    const Clock::time_point start = Clock::now();
    const int status = qv::RunProgram(program, arguments);
    const double elapsed = Milliseconds(start);
    dup2(saved, 1);
    close(saved);
    return status == 0 ? elapsed : -1;
}

void Report(const char* what, double own, double peer, double limit, double factor) {
    std::printf("%-44s %9.2f ms   exiftool %9.2f ms   %5.1fx   (target < %.0f ms, >= %.0fx)\n", what, own, peer,
                peer > 0 ? peer / own : 0.0, limit, factor);
}

}  // namespace

int main() {
    const std::string root = qv::folders::CreatePrivateFolder("picture-bench-");
    if (root.empty()) return 1;
    const std::string folder = qv::JoinPath(root, "camera");
    qv::CreateFolders(folder);

    const std::vector<uint8_t> small = qvbench::MakeCameraJpeg(640, 480, 1);
    for (int i = 0; i < kFolderPictures; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
        qv::wizard::ReplaceFileContent(qv::JoinPath(folder, name), CameraFile(small, i));
    }

    const qv::wizard::PictureIntake intake(qv::wizard::IntakeOptions{});
    size_t added = 0;
    const double adding = Best([&] {
        qv::wizard::PictureListModel model;
        model.Append(intake.AddFolder(folder, true, true).rows);
        added = static_cast<size_t>(model.size());
    });
    const double exiftoolReading =
        std::min({Exiftool({"-fast", "-q", "-T", "-ImageDescription", "-UserComment", "-Caption-Abstract", "-r", folder}),
                  Exiftool({"-fast", "-q", "-T", "-ImageDescription", "-UserComment", "-Caption-Abstract", "-r", folder})});
    std::printf("%zu pictures added\n", added);
    Report("adding a folder of 2,000 camera JPEGs", adding, exiftoolReading, 2000, 3);

    const std::string turned = qv::JoinPath(root, "turned");
    qv::CreateFolders(turned);
    const std::vector<uint8_t> large = CameraFile(qvbench::MakeCameraJpeg(4000, 3000, 2), 0);
    std::vector<std::string> paths;
    for (int i = 0; i < kTurnedPictures; ++i) {
        paths.push_back(qv::JoinPath(turned, "DSC_" + std::to_string(i) + ".JPG"));
        qv::wizard::ReplaceFileContent(paths.back(), large);
    }
    double turning = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        qv::wizard::PictureBackups backups(qv::JoinPath(root, "backups"));
        qv::wizard::PictureTagWriter writer(backups);
        const Clock::time_point start = Clock::now();
        for (const std::string& path : paths)
            if (writer.Turn(path, 90) != 0) return 1;
        turning = std::min(turning, Milliseconds(start) / kTurnedPictures);
    }
    std::vector<std::string> arguments = {"-q", "-Orientation#=6", "-overwrite_original"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    const double exiftoolTurning = std::min(Exiftool(arguments), Exiftool(arguments)) / kTurnedPictures;
    std::printf("%.1f MB per turned picture\n", static_cast<double>(large.size()) / 1e6);
    Report("turning a 12 MP JPEG (per picture)", turning, exiftoolTurning, 20, 5);

    std::error_code error;
    std::filesystem::remove_all(root, error);
    return 0;
}
