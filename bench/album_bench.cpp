// Album generation as a user waits for it: camera-size JPEGs made here (12 MP, quality 90, 4:2:0,
// with EXIF; every tenth one turned by Orientation 6) generated into an album through the real
// Webloom plug-in, loaded through Mountwell, and the real album object. The theme is a gallery of
// thumbnails and a page per photo with its EXIF data, asking for a 1600-pixel picture and a
// 160-pixel thumbnail per photo; JPEG quality 85, bicubic resizing, all cores. Prints photos per
// second, the CPU time per photo against one libjpeg-turbo decode of a photo at the picture's
// scale, and the peak memory of the run; checks every picture's size and orientation.
//
//   album_bench [photos [template folder [parameter=value ...]]]
//
// Without a template folder the theme described above is written and used; with one, that
// template runs with the values given (JPEGQuality=85 and InterpolationMode=Bicubic unless
// given otherwise).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <turbojpeg.h>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "album.h"
#include "bench_support.h"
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

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One libjpeg-turbo decode at the 1600-pixel picture's scale (1/2 for 12 MP), on one core.
double DecodeFloorSeconds(const std::vector<std::string>& photos) {
    tjhandle handle = tjInitDecompress();
    const int count = std::min<int>(10, static_cast<int>(photos.size()));
    std::vector<uint8_t> pixels(static_cast<size_t>(kPhotoWidth / 2) * (kPhotoHeight / 2) * 4);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> jpeg = FileBytes(photos[static_cast<size_t>(i)]);
        tjDecompress2(handle, jpeg.data(), jpeg.size(), pixels.data(), kPhotoWidth / 2, 0, kPhotoHeight / 2, TJPF_RGBA, 0);
    }
    tjDestroy(handle);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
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

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, qv::AtoI(argv[1])) : 200;
    const std::string templateArgument = argc > 2 ? argv[2] : "";
    char folderName[] = "/tmp/qv-album-bench-XXXXXX";
    if (!mkdtemp(folderName)) return 1;
    const std::string folder = folderName;
    setenv("QUIVERA_HIVE_DIR", (folder + "/hive").c_str(), 1);
    std::filesystem::create_directories(folder + "/hive");

    // The photos are made by a child process, so that the memory it takes is not the run's.
    std::printf("Making %d photos of %dx%d...\n", count, kPhotoWidth, kPhotoHeight);
    std::fflush(stdout);
    const pid_t maker = fork();
    if (maker == 0) {
        MakePhotos(folder + "/photos", count);
        std::_Exit(0);
    }
    int status = 0;
    if (maker < 0 || waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    const std::vector<std::string> photos = PhotoPaths(folder + "/photos", count);
    const std::string templateFolder = templateArgument.empty() ? folder + "/theme" : templateArgument;
    if (templateArgument.empty()) WriteTheme(templateFolder);

    int result = 1;
    {
        CPluginManager manager;
        CQuiveraImpl album;
        int webloom = -1;
        qv_vector<TemplateInfo> templates;
        if (!manager.Init(true) || manager.InstallPlugin(QV_WEBLOOM_MODULE, webloom, "") != QV_OK ||
            manager.InstallTemplate(webloom, templateFolder) != QV_OK || !album.InitPlugins()) {
            std::fprintf(stderr, "Webloom or the template %s cannot be installed\n", templateFolder.c_str());
            return 1;
        }
        album.PluginIndex = webloom;
        if (album.ListTemplates(templates) != QV_OK || templates.empty()) return 1;
        album.TemplateId = templates[0].Id;
        for (size_t i = 0; i < photos.size(); ++i) {
            AlbumImage image;
            image.Path = photos[i].c_str();
            image.Name = ("Photo " + std::to_string(i + 1)).c_str();
            image.Description = "A day by the lake";
            album.Images.push_back(image);
        }
        album.AlbumPath = (folder + "/album").c_str();
        album.GetTemplateParams(nullptr);
        TakeDefaults(album);
        std::vector<std::string> values = {"JPEGQuality=85", "InterpolationMode=Bicubic"};
        for (int i = 3; i < argc; ++i) values.push_back(argv[i]);
        for (const std::string& value : values) {
            const size_t equals = value.find('=');
            if (equals == std::string::npos || !SetValue(album, value.substr(0, equals), value.substr(equals + 1)))
                std::fprintf(stderr, "no parameter for %s\n", value.c_str());
        }

        const long before = qvbench::StatusMegabytes("VmRSS:");
        qvbench::ResetPeakMemory();
        const double cpuBefore = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const int generated = album.Generate();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = CpuSeconds() - cpuBefore;
        const long peak = qvbench::StatusMegabytes("VmHWM:");
        const double floor = DecodeFloorSeconds(photos);

        std::printf("Album of %d photos from %s on %u cores: %s in %.2f s\n", count, templateFolder.c_str(),
                    std::thread::hardware_concurrency(), generated == QV_OK ? "generated" : "FAILED", seconds);
        std::printf("  %.1f photos per second\n", count / seconds);
        std::printf("  %.3f CPU seconds per photo; one decode at 1/2 scale takes %.3f s (%.2fx the floor)\n", cpu / count,
                    floor, cpu / count / floor);
        std::printf("  peak memory %ld MB (%ld MB held before the run)\n", peak, before);
        if (templateArgument.empty()) {
            const int wrong = WrongPictures(folder + "/album", count);
            std::printf("  %s\n", wrong == 0 ? "every picture and thumbnail has its size and orientation"
                                             : (std::to_string(wrong) + " pictures have a wrong size").c_str());
            result = generated == QV_OK && wrong == 0 ? 0 : 1;
        } else {
            result = generated == QV_OK ? 0 : 1;
        }
    }
    std::filesystem::remove_all(folder);
    return result;
}
