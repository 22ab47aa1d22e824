// Album generation as a user waits for it, beside libvips in the same run. Camera-size JPEGs
// (made here: 12 MP, quality 90, 4:2:0, with EXIF, every tenth one turned by Orientation 6; or the
// JPEGs of a folder, such as those ../shared/bench/make-photos.sh makes) are generated into an
// album through the real Webloom plug-in, loaded through Mountwell, and the real album object.
// The theme, unless one is given, is a gallery of thumbnails and a page per photo with its EXIF
// data, asking for a 1600-pixel picture and a 160-pixel thumbnail per photo; JPEG quality 85,
// bicubic resizing. For each album size it prints our time, the floor (one libjpeg-turbo decode of
// a photo at the picture's DCT scale and the two encodes, on one core, times the photos, over the
// workers) and our ratio to it, the time of vipsthumbnail making the same two pictures of every
// photo, one process per picture through xargs -P with as many processes as workers, and the
// peak memory of the run, each beside the machine's load average as it began.
//
//   album_bench [--photos=DIR] [--sizes=N,N...] [--workers=N] [--template=FOLDER] [--no-vips] [parameter=value ...]
//
// --photos: the folder's JPEGs in name order, repeated (as hard links) up to the album size.
// --sizes: the album sizes, each a run of its own with the peak memory counted afresh (200).
// --workers: the plug-in's PictureWorkers setting (default: every core the process may use).
// --no-vips: libvips is not run.
// --template: that template runs with the values given (JPEGQuality=85 and
// InterpolationMode=Bicubic unless given otherwise); Folio takes PictureSize and ThumbnailSize.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <turbojpeg.h>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "album.h"
#include "bench_support.h"
#include "creg.h"
#include "plugin_manager.h"
#include "text.h"

namespace {

constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;

bool Turned(int index) { return index % 10 == 7; }

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> PhotoPaths(const std::string& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img_%04d.jpg", i + 1);
        paths.push_back(folder + "/" + name);
    }
    return paths;
}

// The photos, made on every core; each gets the EXIF data a camera writes.
void MakePhotos(const std::string& folder, int count) {
    const std::vector<std::string> paths = PhotoPaths(folder, count);
    std::atomic<int> next{0};
    std::vector<std::thread> makers;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        makers.emplace_back([&] {
            for (int i; (i = next++) < count;) {
                const std::vector<uint8_t> jpeg = qvbench::MakeCameraJpeg(kPhotoWidth, kPhotoHeight, 1000 + i);
                auto image = Exiv2::ImageFactory::open(jpeg.data(), static_cast<long>(jpeg.size()));
                Exiv2::ExifData& exif = image->exifData();
                exif["Exif.Image.Make"] = i % 2 ? "Canon" : "NIKON CORPORATION";
                exif["Exif.Image.Model"] = i % 2 ? "Canon EOS 80D" : "NIKON D7500";
                exif["Exif.Image.Orientation"] = static_cast<uint16_t>(Turned(i) ? 6 : 1);
                exif["Exif.Photo.DateTimeOriginal"] = "2024:06:01 10:00:00";
                exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
                exif["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
                exif["Exif.Photo.ISOSpeedRatings"] = static_cast<uint16_t>(200);
                image->writeMetadata();
                Exiv2::BasicIo& io = image->io();
                io.seek(0, Exiv2::BasicIo::beg);
                Exiv2::DataBuf bytes = io.read(static_cast<long>(io.size()));
                WriteFile(paths[static_cast<size_t>(i)], std::string(reinterpret_cast<const char*>(bytes.pData_), static_cast<size_t>(bytes.size_)));
            }
        });
    for (std::thread& maker : makers) maker.join();
}

// The file's bytes in place of those the vector held; empty when it cannot be read.
void ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    bytes.resize(file ? static_cast<size_t>(file.tellg()) : 0);
    if (!file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadFile(path, bytes);
    return bytes;
}

// A gallery of 20 thumbnails a page and a page per photo.
void WriteTheme(const std::string& folder) {
    std::string cells;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        cells += "<a href=\"#DETAIL" + n + "#\"><img src=\"{#Out(ResizeKeepAsp(Load(" + n + "),160,160),'thumbs/(" + n +
                 ").jpg')}\" alt=\"#NAME" + n + "#\"/></a>\n";
    }
    WriteFile(folder + "/info.td",
              "[General]\nName=Bench Gallery\nPluginName=HTML\nPluginVersion=1.6\nStartPage=index0.html\nNumPages=2\n"
              "[Page1]\nPath=index.htm\nOutFileExtension=html\nNumParameters=1\n"
              "[Page2]\nPath=detail.htm\nOutFileExtension=html\nNumParameters=0\n"
              "[Page1Param1]\nName=Title\nType=QV_EDIT\nDefaultValue=A summer\nTag=#TITLE#\n");
    WriteFile(folder + "/index.htm",
              "<html><head><title>#TITLE#</title><link rel=\"stylesheet\" href=\"style.css\"/></head><body>\n"
              "<h1>#TITLE#</h1><div class=\"grid\">\n" + cells + "</div>\n"
              "<p><PREVIOUS><a href=\"#INDEX-1#\">back</a></PREVIOUS> <NEXT><a href=\"#INDEX+1#\">on</a></NEXT></p></body></html>");
    WriteFile(folder + "/detail.htm",
              "<html><head><title>#NAME0# - #TITLE#</title><link rel=\"stylesheet\" href=\"style.css\"/></head><body>\n"
              "<img src=\"{#Out(ResizeKeepAsp(Load(0),1600,1600),'pictures/(0).jpg')}\" alt=\"#NAME0#\"/>\n"
              "<p>#DESCRIPTION0#</p><p>#EXIFdate0# #EXIFcamera0# #EXIFmodel0# #EXIFshutter0# #EXIFaperture0# #EXIFiso0#</p>\n"
              "<p><PREVIOUS><a href=\"#DETAIL-1#\">previous</a></PREVIOUS> <NEXT><a href=\"#DETAIL+1#\">next</a></NEXT></p>"
              "</body></html>");
    WriteFile(folder + "/style.css", "body { font-family: sans-serif; } .grid { display: flex; flex-wrap: wrap; }\n");
}

bool SetValue(CQuiveraImpl& album, const std::string& name, const std::string& text) {
    for (QVParamInfo& param : album.ParamCache) {
        if (!qv::AsciiEqualsNoCase(param.InternalName.view(), name) && !qv::AsciiEqualsNoCase(param.FriendlyName.view(), name))
            continue;
        if (param.Type == QV_COMBOBOX) {
            for (QVParamValueInfo& entry : param.Values)
                entry.Kind = qv::AsciiEqualsNoCase(entry.String.view(), text) ? QV_VALUE_INPUTED : QV_VALUE_ENUM;
            return true;
        }
        QVParamValueInfo* value = nullptr;
        for (QVParamValueInfo& entry : param.Values)
            if (!value && entry.Kind == QV_VALUE_INPUTED) value = &entry;
        if (!value) {
            param.Values.PushBack(QVParamValueInfo());
            value = &param.Values[param.Values.size() - 1];
        }
        value->Kind = QV_VALUE_INPUTED;
        value->String = text.c_str();
        value->Number = qv::AtoI(text);
        return true;
    }
    return false;
}

// What the parameters page hands over when the user changes nothing: each parameter's first
// default becomes the user's value.
void TakeDefaults(CQuiveraImpl& album) {
    for (QVParamInfo& param : album.ParamCache) {
        for (QVParamValueInfo& entry : param.Values) {
            if (entry.Kind != QV_VALUE_DEFAULT) continue;
            entry.Kind = QV_VALUE_INPUTED;
            break;
        }
    }
}

// The calling thread's processor time so far.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The process's processor time and minor page faults so far.
struct Usage {
    double CpuSeconds = 0;
    long Faults = 0;

    static Usage Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return Usage{seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_minflt};
    }
    Usage operator-(const Usage& before) const { return Usage{CpuSeconds - before.CpuSeconds, Faults - before.Faults}; }
};

// The floor's work on one photo: one libjpeg-turbo decode at the smallest DCT scale that still
// covers the picture, and the encodes of a picture and a thumbnail of those sizes.
class FloorWork {
public:
    FloorWork(int pictureSide, int thumbnailSide)
        : pictureSide_(pictureSide), thumbnailSide_(thumbnailSide), decoder_(tjInitDecompress()), encoder_(tjInitCompress()) {}
    ~FloorWork() {
        tjDestroy(decoder_);
        tjDestroy(encoder_);
    }
    FloorWork(const FloorWork&) = delete;
    FloorWork& operator=(const FloorWork&) = delete;

    // Measures the photo and sizes the pixels for it; false when it is no JPEG.
    bool Prepare(const std::vector<uint8_t>& jpeg) {
        int width = 0, height = 0, subsampling = 0, colourspace = 0;
        if (tjDecompressHeader3(decoder_, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colourspace) != 0) return false;
        const double fit = std::min(1.0, static_cast<double>(pictureSide_) / std::max(width, height));
        pictureW_ = std::max(1, static_cast<int>(width * fit));
        pictureH_ = std::max(1, static_cast<int>(height * fit));
        int denominator = 1;
        for (int d : {8, 4, 2})
            if ((width + d - 1) / d >= pictureW_ && (height + d - 1) / d >= pictureH_) {
                denominator = d;
                break;
            }
        decodedW_ = (width + denominator - 1) / denominator;
        decodedH_ = (height + denominator - 1) / denominator;
        pixels_.resize(static_cast<size_t>(decodedW_) * decodedH_ * 4);
        encoded_.resize(std::max<size_t>(encoded_.size(), tjBufSize(std::max(pictureW_, thumbnailSide_), std::max(pictureH_, thumbnailSide_), TJSAMP_420)));
        return true;
    }

    // The decode and the two encodes of the photo last prepared.
    void Run(const std::vector<uint8_t>& jpeg) {
        tjDecompress2(decoder_, jpeg.data(), jpeg.size(), pixels_.data(), decodedW_, 0, decodedH_, TJPF_RGBA, 0);
        for (const auto& [w, h] : {std::pair{pictureW_, pictureH_}, std::pair{thumbnailSide_, thumbnailSide_}}) {
            unsigned char* out = encoded_.data();
            unsigned long size = encoded_.size();
            tjCompress2(encoder_, pixels_.data(), std::min(w, decodedW_), decodedW_ * 4, std::min(h, decodedH_), TJPF_RGBA, &out,
                        &size, TJSAMP_420, 85, TJFLAG_NOREALLOC);
        }
    }

private:
    const int pictureSide_, thumbnailSide_;
    tjhandle decoder_, encoder_;
    int pictureW_ = 0, pictureH_ = 0, decodedW_ = 0, decodedH_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<unsigned char> encoded_;  // kept from photo to photo, as the pixels are
};

// The floor for one photo on one core: the fastest of three tries of the floor's work on each of
// the first photos, averaged over them.
double FloorSecondsPerPhoto(const std::vector<std::string>& photos, int pictureSide, int thumbnailSide) {
    FloorWork work(pictureSide, thumbnailSide);
    const int count = std::min<int>(10, static_cast<int>(photos.size()));
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> jpeg = FileBytes(photos[static_cast<size_t>(i)]);
        if (!work.Prepare(jpeg)) continue;
        double best = 1e9;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto start = std::chrono::steady_clock::now();
            work.Run(jpeg);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        total += best;
    }
    return count ? total / count : 0;
}

// What this machine reaches with every worker busy: as many threads as workers, each reading the
// album's photos in turn from their files into a buffer of its own and doing the floor's work on
// them; the wall time.
double ParallelFloorSeconds(const std::vector<std::string>& photos, int workers, int pictureSide, int thumbnailSide) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < workers; ++t)
        threads.emplace_back([&] {
            FloorWork work(pictureSide, thumbnailSide);
            std::vector<uint8_t> jpeg;
            for (size_t i; (i = next++) < photos.size();) {
                ReadFile(photos[i], jpeg);
                if (work.Prepare(jpeg)) work.Run(jpeg);
            }
        });
    for (std::thread& thread : threads) thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// vipsthumbnail making the same two pictures of every photo, a process per picture, as many at
// once as workers; its wall time.
double VipsSeconds(const std::vector<std::string>& photos, const std::string& folder, int workers, int pictureSide,
                   int thumbnailSide) {
    std::filesystem::create_directories(folder);
    std::string list;
    for (const std::string& photo : photos)
        list += photo + " -s " + std::to_string(pictureSide) + " -o " + folder + "/%s.jpg[Q=85]\n" + photo + " -s " +
                std::to_string(thumbnailSide) + "x" + std::to_string(thumbnailSide) + " -m centre -o " + folder +
                "/%s_t.jpg[Q=85]\n";
    WriteFile(folder + "/list", list);
    const std::string command = "xargs -P " + std::to_string(workers) + " -L 1 vipsthumbnail < " + folder + "/list";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(folder);
    return status == 0 ? seconds : -1;
}

bool PictureSize(const std::string& path, int* width, int* height) {
    const std::vector<uint8_t> jpeg = FileBytes(path);
    tjhandle handle = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    const bool read = !jpeg.empty() && tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), width, height, &subsampling, &colourspace) == 0;
    tjDestroy(handle);
    return read;
}

// The fixture theme's pictures: the right size, portrait for the turned photos.
int WrongPictures(const std::string& album, int count) {
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        const struct {
            const char* folder;
            int longSide, shortSide;
        } outputs[] = {{"pictures", 1600, 1200}, {"thumbs", 160, 120}};
        for (const auto& output : outputs) {
            int w = 0, h = 0;
            const bool read = PictureSize(album + "/" + output.folder + "/" + std::to_string(i) + ".jpg", &w, &h);
            const int wantW = Turned(i) ? output.shortSide : output.longSide, wantH = Turned(i) ? output.longSide : output.shortSide;
            if (!read || w != wantW || h != wantH) ++wrong;
        }
    }
    return wrong;
}

struct Options {
    std::string photos;          // a folder of JPEGs; empty: made here
    std::string templateFolder;  // empty: the fixture theme, written here
    std::vector<int> sizes{200};
    int workers = 0;  // 0: every core the process may use
    bool vips = true;
    std::vector<std::string> values{"JPEGQuality=85", "InterpolationMode=Bicubic"};
};

std::optional<Options> ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            const std::string prefix = std::string(name) + "=";
            if (argument.rfind(prefix, 0) != 0) return std::nullopt;
            return argument.substr(prefix.size());
        };
        if (auto photos = value("--photos")) {
            options.photos = *photos;
        } else if (auto folder = value("--template")) {
            options.templateFolder = *folder;
        } else if (auto workers = value("--workers")) {
            options.workers = std::max(0, qv::AtoI(*workers));
        } else if (argument == "--no-vips") {
            options.vips = false;
        } else if (auto sizes = value("--sizes")) {
            options.sizes.clear();
            std::istringstream list(*sizes);
            for (std::string size; std::getline(list, size, ',');)
                if (qv::AtoI(size) > 0) options.sizes.push_back(qv::AtoI(size));
            if (options.sizes.empty()) return std::nullopt;
        } else if (argument.find('=') != std::string::npos && argument.rfind("--", 0) != 0) {
            options.values.push_back(argument);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// The folder's JPEGs in name order, linked into folder as img_0001.jpg... up to count.
std::vector<std::string> LinkPhotos(const std::string& from, const std::string& folder, int count) {
    std::vector<std::string> sources;
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.path().extension() == ".jpg") sources.push_back(entry.path().string());
    std::sort(sources.begin(), sources.end());
    const std::vector<std::string> paths = PhotoPaths(folder, count);
    if (sources.empty()) return {};
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::error_code error;
        std::filesystem::create_hard_link(sources[i % sources.size()], paths[i], error);
        if (error) std::filesystem::copy_file(sources[i % sources.size()], paths[i], error);
    }
    return paths;
}

// The machine's load average over the last minute, as /proc/loadavg gives it; "?" without one.
std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string minute;
    return file >> minute ? minute : "?";
}

int UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : static_cast<int>(std::thread::hardware_concurrency());
}

int ParameterNumber(const Options& options, const char* name, int otherwise) {
    for (const std::string& value : options.values)
        if (value.rfind(std::string(name) + "=", 0) == 0) return qv::AtoI(value.substr(std::strlen(name) + 1));
    return otherwise;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> read = ReadOptions(argc, argv);
    if (!read) {
        std::fprintf(stderr, "usage: album_bench [--photos=DIR] [--sizes=N,N...] [--workers=N] [--template=FOLDER] [--no-vips] [parameter=value ...]\n");
        return 2;
    }
    const Options& options = *read;
    const int largest = *std::max_element(options.sizes.begin(), options.sizes.end());
    char folderName[] = "/tmp/qv-album-bench-XXXXXX";
    if (!mkdtemp(folderName)) return 1;
    const std::string folder = folderName;
    setenv("QUIVERA_HIVE_DIR", (folder + "/hive").c_str(), 1);
    std::filesystem::create_directories(folder + "/hive");

    std::vector<std::string> photos;
    if (options.photos.empty()) {
        // Made by a child process, so that the memory it takes is not the run's.
        std::printf("Making %d photos of %dx%d...\n", largest, kPhotoWidth, kPhotoHeight);
        std::fflush(stdout);
        const pid_t maker = fork();
        if (maker == 0) {
            MakePhotos(folder + "/photos", largest);
            std::_Exit(0);
        }
        int status = 0;
        if (maker < 0 || waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
        photos = PhotoPaths(folder + "/photos", largest);
    } else {
        photos = LinkPhotos(options.photos, folder + "/photos", largest);
        if (photos.empty()) {
            std::fprintf(stderr, "no JPEG in %s\n", options.photos.c_str());
            return 1;
        }
    }
    const bool fixtureTheme = options.templateFolder.empty();
    const std::string templateFolder = fixtureTheme ? folder + "/theme" : options.templateFolder;
    if (fixtureTheme) WriteTheme(templateFolder);
    const int pictureSide = ParameterNumber(options, "PictureSize", 1600);
    const int thumbnailSide = ParameterNumber(options, "ThumbnailSize", 160);
    const int workers = options.workers > 0 ? std::min(options.workers, UsableCores()) : UsableCores();

    int result = 0;
    {
        CPluginManager manager;
        int webloom = -1;
        if (!manager.Init(true) || manager.InstallPlugin(QV_WEBLOOM_MODULE, webloom, "") != QV_OK ||
            manager.InstallTemplate(webloom, templateFolder) != QV_OK) {
            std::fprintf(stderr, "Webloom or the template %s cannot be installed\n", templateFolder.c_str());
            return 1;
        }
        if (options.workers > 0) {
            CReg settings("Marbrook", "HTML");
            ScopedKey key(settings.GetPluginRegistryKey());
            settings.SetInt(key.get(), "Generation", "PictureWorkers", options.workers);
        }
        const double floorPerPhoto = FloorSecondsPerPhoto(photos, pictureSide, thumbnailSide);
        std::printf("Floor: %.1f ms a photo on one core (one decode at the %d-pixel picture's scale, two encodes), load average %s\n",
                    floorPerPhoto * 1000, pictureSide, LoadAverage().c_str());
        for (int count : options.sizes) {
            const std::vector<std::string> album(photos.begin(), photos.begin() + count);
            CQuiveraImpl quivera;
            qv_vector<TemplateInfo> templates;
            if (!quivera.InitPlugins()) return 1;
            quivera.PluginIndex = webloom;
            if (quivera.ListTemplates(templates) != QV_OK || templates.empty()) return 1;
            quivera.TemplateId = templates[0].Id;
            for (size_t i = 0; i < album.size(); ++i) {
                AlbumImage image;
                image.Path = album[i].c_str();
                image.Name = ("Photo " + std::to_string(i + 1)).c_str();
                image.Description = "A day by the lake";
                quivera.Images.push_back(image);
            }
            const std::string albumFolder = folder + "/album" + std::to_string(count);
            quivera.AlbumPath = albumFolder.c_str();
            quivera.GetTemplateParams(nullptr);
            TakeDefaults(quivera);
            for (const std::string& value : options.values) {
                const size_t equals = value.find('=');
                if (equals == std::string::npos || !SetValue(quivera, value.substr(0, equals), value.substr(equals + 1)))
                    std::fprintf(stderr, "no parameter for %s\n", value.c_str());
            }

            const long before = qvbench::StatusMegabytes("VmRSS:");
            qvbench::ResetPeakMemory();
            const Usage usageBefore = Usage::Now();
            const double callingBefore = ThreadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            const std::string load = LoadAverage();
            const int generated = quivera.Generate();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const Usage used = Usage::Now() - usageBefore;
            const double calling = ThreadCpuSeconds() - callingBefore;
            const long peak = qvbench::StatusMegabytes("VmHWM:");
            const double floor = floorPerPhoto * count / workers;
            const std::string parallelLoad = LoadAverage();
            const Usage floorBefore = Usage::Now();
            const double parallelFloor = ParallelFloorSeconds(album, workers, pictureSide, thumbnailSide);
            const Usage floorUsed = Usage::Now() - floorBefore;
            const std::string vipsLoad = LoadAverage();
            const double vips = options.vips ? VipsSeconds(album, folder + "/vips", workers, pictureSide, thumbnailSide) : 0;

            std::printf("Album of %d photos from %s on %d workers: %s in %.2f s (%.1f photos per second), load average %s\n",
                        count, templateFolder.c_str(), workers, generated == QV_OK ? "generated" : "FAILED", seconds,
                        count / seconds, load.c_str());
            std::printf("  floor %.3f s, ours %.3f s: %.2fx the floor; %.1f ms CPU and %ld page faults a photo, %.2f s CPU on the calling thread\n",
                        floor, seconds, seconds / floor, used.CpuSeconds / count * 1000, used.Faults / count, calling);
            std::printf("  parallel floor (%d threads doing only the floor's work) %.3f s, %.1f ms CPU a photo; ours %.2fx that (load average %s)\n",
                        workers, parallelFloor, floorUsed.CpuSeconds / count * 1000, seconds / parallelFloor, parallelLoad.c_str());
            if (options.vips) {
                if (vips > 0) std::printf("  libvips per photo in parallel: %.2f s, ours %.1fx faster (load average %s)\n", vips, vips / seconds, vipsLoad.c_str());
                else std::printf("  libvips per photo in parallel: vipsthumbnail failed\n");
            }
            std::printf("  peak memory %ld MB (%ld MB held before the run)\n", peak, before);
            if (fixtureTheme) {
                const int wrong = WrongPictures(albumFolder, count);
                std::printf("  %s\n", wrong == 0 ? "every picture and thumbnail has its size and orientation"
                                                 : (std::to_string(wrong) + " pictures have a wrong size").c_str());
                if (wrong) result = 1;
            }
            if (generated != QV_OK) result = 1;
            std::filesystem::remove_all(albumFolder);
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(folder);
    return result;
}
