// The open-album page's list of saved projects as the user waits for it: 500 projects of 24
// camera-size pictures (12 MP) in the projects folder of a fresh hive. It prints the time until
// the list holds every project's name (before any project is read) and the time until every icon
// is in, with the loader's readers working and the interface thread applying what they post;
// first for projects as the album saves them (with the small thumbnail beside the project), then
// for projects without it, whose icon comes from their first picture: a camera picture with its
// EXIF thumbnail, then a picture without one.
//
//   open_album_bench [--projects=N]
#include <QCoreApplication>
#include <QImage>

#include <exiv2/exiv2.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench_support.h"
#include "open_album.h"
#include "project_xml.h"
#include "xml_document.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The picture with a thumbnail in its EXIF data, as a camera writes it.
std::vector<uint8_t> WithExifThumbnail(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& thumbnail) {
    auto image = Exiv2::ImageFactory::open(jpeg.data(), static_cast<long>(jpeg.size()));
    image->readMetadata();
    image->exifData()["Exif.Image.Make"] = "ACME";
    Exiv2::ExifThumb(image->exifData()).setJpegThumbnail(thumbnail.data(), static_cast<long>(thumbnail.size()));
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    Exiv2::DataBuf buffer = io.read(static_cast<long>(io.size()));
    return std::vector<uint8_t>(buffer.pData_, buffer.pData_ + buffer.size_);
}

// A project as the album saves it, naming pictures and, when given, its thumbnail beside it.
void WriteProject(const std::string& path, int number, const std::string& photo, bool withThumbnail,
                  const std::vector<uint8_t>& thumbnail) {
    qv::ProjectDocument project;
    project.AlbumName = "Holiday " + std::to_string(number);
    project.PluginId = "HTML";
    project.TemplateName = "Folio";
    for (int n = 0; n < 24; ++n) project.Pictures.push_back({"Photo " + std::to_string(n), photo, "", "", ""});
    if (withThumbnail) {
        WriteBytes(path + ".jpg", thumbnail);
        project.ThumbnailFile = path + ".jpg";
    }
    TiXmlDocument document;
    qv::BuildProjectXml(project, &document);
    document.SaveFile(path);
}

struct Timing {
    double names = 0;
    double icons = 0;
    int rows = 0;
    int withIcon = 0;
};

// Fills the list from the projects folder and waits until every row has its summary.
Timing MeasureList(const qv::wizard::WizardSettings& settings) {
    qv::wizard::AlbumListModel list(settings);
    int applied = 0;
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&] { ++applied; });
    Timing timing;
    Clock::time_point start = Clock::now();
    list.Fill();
    timing.names = Seconds(start);
    timing.rows = list.rowCount();
    while (applied < timing.rows && Seconds(start) < 120)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    timing.icons = Seconds(start);
    for (int row = 0; row < list.rowCount(); ++row)
        timing.withIcon += list.Entry(row).summary && !list.Entry(row).summary->Thumbnail.isNull();
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    int projects = 500;
    for (int n = 1; n < argc; ++n)
        if (std::strncmp(argv[n], "--projects=", 11) == 0) projects = std::atoi(argv[n] + 11);

    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("qv-open-album-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "hive");
    setenv("QUIVERA_HIVE_DIR", (root / "hive").c_str(), 1);
    QCoreApplication application(argc, argv);

    const std::vector<uint8_t> picture = qvbench::MakeCameraJpeg(4000, 3000, 7);
    const std::string cameraPhoto = (root / "camera.jpg").string(), plainPhoto = (root / "plain.jpg").string();
    WriteBytes(cameraPhoto, WithExifThumbnail(picture, qvbench::MakeCameraJpeg(160, 120, 5)));
    WriteBytes(plainPhoto, picture);
    const std::vector<uint8_t> thumbnail = qvbench::MakeCameraJpeg(128, 96, 3);
    qv::wizard::WizardSettings settings;

    struct Case {
        const char* folder;
        const char* what;
        const std::string& photo;
        bool withThumbnails;
    };
    const Case cases[] = {
        {"saved", "as saved, thumbnail beside each project:", cameraPhoto, true},
        {"camera", "without thumbnails, icons from each first picture's EXIF thumbnail:", cameraPhoto, false},
        {"plain", "without thumbnails, icons decoded from each first picture (no EXIF thumbnail):", plainPhoto, false},
    };
    std::printf("open-album list of %d saved projects (24 pictures of 12 MP each)\n", projects);
    bool met = true;
    for (const Case& c : cases) {
        fs::path folder = root / c.folder;
        fs::create_directories(folder);
        for (int n = 0; n < projects; ++n)
            WriteProject((folder / ("album" + std::to_string(n) + ".qvp")).string(), n, c.photo, c.withThumbnails,
                         thumbnail);
        settings.profile().WriteProfileString("Paths", "ProjectPath", folder.string() + "/");
        Timing timing = MeasureList(settings);
        std::printf("%s\n", c.what);
        std::printf("  names shown:        %8.3f s (%d rows)\n", timing.names, timing.rows);
        std::printf("  every icon shown:   %8.3f s (%d icons)\n", timing.icons, timing.withIcon);
        if (c.withThumbnails) {
            met = timing.icons <= 2.0 && timing.rows == projects && timing.withIcon == projects;
            std::printf("  target:             %8.3f s  -> %s\n", 2.0, met ? "met" : "MISSED");
        }
    }
    fs::remove_all(root);
    return met ? 0 : 1;
}
