// The picture work of album generation: a resized copy about 1600 pixels wide and a thumbnail
// about 160 pixels, at JPEG quality 85, from camera-size JPEGs made here (12 and 24 MP) and, with
// --photos=DIR, from the first ten JPEGs of a folder (such as ../shared/bench/make-photos.sh
// makes, every tenth turned by its orientation tag). Measured for the graphic processor as album
// generation uses it (the photo read once, both jobs run on it, one decode at the scale the copy
// needs), for a plain full-decode-then-scale path with Qt as the baseline, and for the floor:
// libjpeg-turbo alone decoding the photo once at that scale. The resampling alone is measured
// on each photo decoded at that scale, as RGBA and as the luma and chroma planes of a planar
// path. With --quality, the pictures' PSNR against a reference made in floating point from the
// full-size decode (Lanczos, 3 lobes) is printed per set: the resampled pixels before encoding,
// and the JPEG files written.
//
//   picture_bench [--photos=DIR] [--quality] [benchmark options]
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "codecs.h"
#include "graphic_processor.h"
#include "pending_picture.h"
#include "resample.h"
#include "stream.h"

namespace {

constexpr int kQuality = 85;
constexpr int kCopySide = 1600;
constexpr int kThumbnailSide = 160;
constexpr int kInterpolation = 7;  // bicubic: what a theme that cares about quality asks for

struct Photo {
    int width = 0, height = 0;
    std::vector<uint8_t> jpeg;
    std::string path;  // the file the processor reads it from, as album generation does
};

// Photos measured together: each benchmark iteration goes through all of them.
struct PhotoSet {
    std::string name;
    std::vector<Photo> photos;

    double Megabytes() const {
        size_t bytes = 0;
        for (const Photo& photo : photos) bytes += photo.jpeg.size();
        return static_cast<double>(bytes) / photos.size() / 1048576.0;
    }
};

std::vector<PhotoSet>& Sets() {
    static std::vector<PhotoSet> sets;
    return sets;
}

// The made photos' files, removed at the end.
const std::string& MadeFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/qv-picture-bench-XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return folder;
}

void AddMadeSet(const char* name, int width, int height) {
    Photo photo{width, height, qvbench::MakeCameraJpeg(width, height, 12345), MadeFolder() + "/" + name + ".jpg"};
    std::ofstream(photo.path, std::ios::binary).write(reinterpret_cast<const char*>(photo.jpeg.data()),
                                                      static_cast<std::streamsize>(photo.jpeg.size()));
    Sets().push_back({name, {std::move(photo)}});
}

// The first ten JPEGs of the folder in name order; false when there is none.
bool AddFolderSet(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jpg") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    paths.resize(std::min<size_t>(paths.size(), 10));
    PhotoSet set{"photos-" + std::filesystem::path(folder).filename().string(), {}};
    tjhandle handle = tjInitDecompress();
    for (const std::string& path : paths) {
        std::ifstream file(path, std::ios::binary);
        Photo photo;
        photo.path = path;
        photo.jpeg.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        int subsampling = 0, colourspace = 0;
        if (tjDecompressHeader3(handle, photo.jpeg.data(), photo.jpeg.size(), &photo.width, &photo.height, &subsampling,
                                &colourspace) == 0)
            set.photos.push_back(std::move(photo));
    }
    tjDestroy(handle);
    if (set.photos.empty()) return false;
    Sets().push_back(std::move(set));
    return true;
}

OpInfo FitWithin(CGProcessor& processor, int side) {
    OpInfo fit;
    fit.Name = "ResizeKeepAsp";
    processor.GetOperationParams(&fit, nullptr);
    for (int value : {side, side}) {
        QVParamValue argument;
        argument.Number = value;
        fit.Params.PushBack(argument);
    }
    return fit;
}

// One photo as album generation treats it: read from its file once, the decode reserved for
// both jobs, each job fitting a working image within its side and saving it as JPEG; the files'
// bytes go to files when asked.
size_t ProcessorJobs(CGProcessor& processor, const Photo& photo, std::vector<std::vector<uint8_t>>* files = nullptr) {
    StreamRef input(OpenFileStream(photo.path, FileMode::Read));
    QVImageStream source;
    source.Format = "jpg";
    source.Stream = input.get();
    IPlainImage* image = processor.LoadImage(&source);
    size_t bytes = 0;
    for (int side : {kCopySide, kThumbnailSide}) image->ReserveDecodeSize(side, side, 0);
    for (int side : {kCopySide, kThumbnailSide}) {
        qv_stack<OpInfo> operations;
        operations.Append(FitWithin(processor, side));
        StreamRef output(CreateMemoryStream());
        QVImageStream target;
        target.Format = "jpg";
        target.Stream = output.get();
        if (processor.Execute(image, &operations, &target) != S_OK) std::abort();
        uint64_t size = 0;
        output->GetSize(&size);
        bytes += size;
        if (files && (output->Seek(0, SeekOrigin::Begin, nullptr) != S_OK || !ReadAll(output.get(), files->emplace_back())))
            std::abort();
    }
    processor.ReleaseImage(image);
    return bytes;
}

void BM_Processor(benchmark::State& state, const PhotoSet& set) {
    CGProcessor processor;
    processor.SetJpegQuality(kQuality);
    processor.SetInterpolationMode(kInterpolation);
    qvbench::ResetPeakMemory();
    for (auto _ : state)
        for (const Photo& photo : set.photos) benchmark::DoNotOptimize(ProcessorJobs(processor, photo));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.photos.size()));
    state.counters["peak_MB"] = static_cast<double>(qvbench::StatusMegabytes("VmHWM:"));
}

QImage DecodedForCopy(const Photo& photo) {
    pixwright::EncodedPicture picture;
    picture.bytes = QByteArray(reinterpret_cast<const char*>(photo.jpeg.data()), static_cast<qsizetype>(photo.jpeg.size()));
    if (!pixwright::MeasureJpeg(picture)) std::abort();
    const PlainSize fitted = pixwright::FitSize({photo.width, photo.height}, kCopySide, kCopySide);
    return pixwright::DecodeJpeg(picture, fitted.Width, fitted.Height);
}

// Both pictures resampled from the decode the copy needs, as the jobs do.
QImage ResampledPicture(const QImage& decoded, const Photo& photo, int side) {
    const PlainSize fitted = pixwright::FitSize({photo.width, photo.height}, side, side);
    return pixwright::Resample(decoded, fitted.Width, fitted.Height, pixwright::FilterForMode(kInterpolation));
}

void BM_Resample(benchmark::State& state, const PhotoSet& set, int side) {
    std::vector<QImage> decoded;
    for (const Photo& photo : set.photos) decoded.push_back(DecodedForCopy(photo));
    for (auto _ : state)
        for (size_t i = 0; i < set.photos.size(); ++i)
            benchmark::DoNotOptimize(ResampledPicture(decoded[i], set.photos[i], side).constBits());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.photos.size()));
}

// The decode the copy needs as a planar JPEG path holds it: a luma plane of its size and two
// chroma planes of half its sides (here taken from its channels).
struct Planes {
    int width[3] = {}, height[3] = {};
    std::vector<uint8_t> samples[3];
};

Planes PlanesOf(const QImage& decoded) {
    Planes planes;
    for (int p = 0; p < 3; ++p) {
        const int step = p == 0 ? 1 : 2;
        planes.width[p] = (decoded.width() + step - 1) / step;
        planes.height[p] = (decoded.height() + step - 1) / step;
        planes.samples[p].resize(static_cast<size_t>(planes.width[p]) * planes.height[p]);
        for (int y = 0; y < planes.height[p]; ++y)
            for (int x = 0; x < planes.width[p]; ++x)
                planes.samples[p][static_cast<size_t>(y) * planes.width[p] + x] = decoded.constScanLine(y * step)[x * step * 4 + p];
    }
    return planes;
}

// The same resampling as BM_Resample, plane by plane: luma to the fitted size, chroma to half of it.
void BM_ResamplePlanes(benchmark::State& state, const PhotoSet& set, int side) {
    std::vector<Planes> decoded;
    for (const Photo& photo : set.photos) decoded.push_back(PlanesOf(DecodedForCopy(photo)));
    std::vector<uint8_t> out;
    for (auto _ : state)
        for (size_t i = 0; i < set.photos.size(); ++i) {
            const PlainSize fitted = pixwright::FitSize({set.photos[i].width, set.photos[i].height}, side, side);
            const Planes& planes = decoded[i];
            for (int p = 0; p < 3; ++p) {
                const int step = p == 0 ? 1 : 2;
                const int width = (fitted.Width + step - 1) / step, height = (fitted.Height + step - 1) / step;
                out.resize(static_cast<size_t>(width) * height);
                const pixwright::PlaneView plane{planes.samples[p].data(), planes.width[p], planes.height[p], planes.width[p]};
                const pixwright::SourceRegion whole{0, 0, static_cast<double>(plane.Width), static_cast<double>(plane.Height)};
                if (!pixwright::ResamplePlane(plane, whole, width, height, pixwright::FilterForMode(kInterpolation), out.data(), width))
                    std::abort();
                benchmark::DoNotOptimize(out.data());
            }
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.photos.size()));
}

size_t QtJob(const Photo& photo, int side) {
    const QImage full = QImage::fromData(photo.jpeg.data(), static_cast<int>(photo.jpeg.size()), "jpg");
    const QImage scaled = full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(kQuality);
    writer.write(scaled);
    return static_cast<size_t>(bytes.size());
}

void BM_QtBaseline(benchmark::State& state, const PhotoSet& set) {
    for (auto _ : state)
        for (const Photo& photo : set.photos) {
            benchmark::DoNotOptimize(QtJob(photo, kCopySide));
            benchmark::DoNotOptimize(QtJob(photo, kThumbnailSide));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.photos.size()));
}

// The library's rule: the smallest DCT scale that still covers the fitted size.
int ScaleFor(const Photo& photo, int side) {
    const PlainSize fitted = pixwright::FitSize({photo.width, photo.height}, side, side);
    return pixwright::JpegScaleDenominator(photo.width, photo.height, fitted.Width, fitted.Height);
}

void DecodeAtScale(tjhandle handle, const Photo& photo, int denominator, std::vector<uint8_t>& pixels) {
    const tjscalingfactor factor{1, denominator};
    const int w = TJSCALED(photo.width, factor), h = TJSCALED(photo.height, factor);
    pixels.resize(static_cast<size_t>(w) * h * 4);
    if (tjDecompress2(handle, photo.jpeg.data(), photo.jpeg.size(), pixels.data(), w, w * 4, h, TJPF_RGBA, 0) != 0) std::abort();
}

void BM_DecodeFloor(benchmark::State& state, const PhotoSet& set) {
    tjhandle handle = tjInitDecompress();
    std::vector<uint8_t> pixels;
    for (auto _ : state)
        for (const Photo& photo : set.photos) {
            DecodeAtScale(handle, photo, ScaleFor(photo, kCopySide), pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
    tjDestroy(handle);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.photos.size()));
}

// The reference picture: the photo decoded at full size, scaled in floating point with a
// three-lobe Lanczos kernel widened to the reduction, one side after the other.
class Reference {
public:
    Reference(const Photo& photo) : width_(photo.width), height_(photo.height) {
        tjhandle handle = tjInitDecompress();
        std::vector<uint8_t> rgba;
        DecodeAtScale(handle, photo, 1, rgba);
        tjDestroy(handle);
        pixels_.resize(static_cast<size_t>(width_) * height_ * 3);
        for (size_t i = 0; i < pixels_.size() / 3; ++i)
            for (int c = 0; c < 3; ++c) pixels_[i * 3 + c] = rgba[i * 4 + c];
    }

    // The reference scaled to width x height, three channels per pixel.
    std::vector<double> Scaled(int width, int height) const {
        const std::vector<double> rows = Pass(pixels_, width_, height_, width, true);
        return Pass(rows, width, height_, height, false);
    }

private:
    static double Lanczos(double x) {
        x = std::fabs(x);
        if (x < 1e-12) return 1;
        if (x >= 3) return 0;
        const double px = M_PI * x;
        return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
    }

    // One side of in (width x height) scaled to target: along the rows, or down the columns.
    static std::vector<double> Pass(const std::vector<double>& in, int width, int height, int target, bool alongRows) {
        const int source = alongRows ? width : height;
        const double scale = static_cast<double>(source) / target, stretch = std::max(1.0, scale);
        const int outWidth = alongRows ? target : width, outHeight = alongRows ? height : target;
        std::vector<double> out(static_cast<size_t>(outWidth) * outHeight * 3);
        for (int i = 0; i < target; ++i) {
            const double centre = (i + 0.5) * scale;
            const int low = std::max(0, static_cast<int>(std::floor(centre - 3 * stretch))),
                      high = std::min(source, static_cast<int>(std::ceil(centre + 3 * stretch)) + 1);
            std::vector<double> weights;
            double sum = 0;
            for (int j = low; j < high; ++j) sum += weights.emplace_back(Lanczos((j + 0.5 - centre) / stretch));
            const int lines = alongRows ? height : width;
            for (int line = 0; line < lines; ++line)
                for (int c = 0; c < 3; ++c) {
                    double value = 0;
                    for (int j = low; j < high; ++j) {
                        const size_t at = alongRows ? (static_cast<size_t>(line) * width + j) : (static_cast<size_t>(j) * width + line);
                        value += weights[static_cast<size_t>(j - low)] * in[at * 3 + c];
                    }
                    const size_t to = alongRows ? (static_cast<size_t>(line) * outWidth + i) : (static_cast<size_t>(i) * outWidth + line);
                    out[to * 3 + c] = value / sum;
                }
        }
        return out;
    }

    int width_, height_;
    std::vector<double> pixels_;
};

// The squared error of picture (RGBA bytes) against reference, summed, and the samples counted.
void AddError(const std::vector<double>& reference, const uint8_t* rgba, size_t pixels, double& error, double& samples) {
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) {
            const double d = std::clamp(std::round(reference[i * 3 + c]), 0.0, 255.0) - rgba[i * 4 + c];
            error += d * d;
        }
    samples += static_cast<double>(pixels) * 3;
}

double Psnr(double error, double samples) { return 10 * std::log10(255.0 * 255.0 / (error / samples)); }

// The PSNR of each picture size of a set: the resampled pixels, and the JPEG files written (of
// the photos that are not turned, as the reference is not).
void PrintQuality(const PhotoSet& set) {
    CGProcessor processor;
    processor.SetJpegQuality(kQuality);
    processor.SetInterpolationMode(kInterpolation);
    struct Error {
        double pixels = 0, pixelSamples = 0, files = 0, fileSamples = 0;
    };
    std::map<int, Error> errors;
    for (const Photo& photo : set.photos) {
        const Reference reference(photo);
        const QImage decoded = DecodedForCopy(photo);
        std::vector<std::vector<uint8_t>> files;
        ProcessorJobs(processor, photo, &files);
        for (int job = 0; job < 2; ++job) {
            Error& error = errors[job == 0 ? kCopySide : kThumbnailSide];
            const QImage resampled =
                ResampledPicture(decoded, photo, job == 0 ? kCopySide : kThumbnailSide).convertToFormat(QImage::Format_RGBA8888);
            const std::vector<double> expected = reference.Scaled(resampled.width(), resampled.height());
            const size_t pixels = static_cast<size_t>(resampled.width()) * resampled.height();
            AddError(expected, resampled.constBits(), pixels, error.pixels, error.pixelSamples);
            const QImage written = QImage::fromData(files[job].data(), static_cast<int>(files[job].size()), "jpg")
                                       .convertToFormat(QImage::Format_RGBA8888);
            if (written.size() == resampled.size()) AddError(expected, written.constBits(), pixels, error.files, error.fileSamples);
        }
    }
    std::printf("%s: PSNR against a full-decode floating-point Lanczos reference:", set.name.c_str());
    for (const auto& [side, error] : errors)
        std::printf(" %d px %.2f dB resampled, %.2f dB as JPEG;", side, Psnr(error.pixels, error.pixelSamples),
                    Psnr(error.files, error.fileSamples));
    std::printf("\n");
}

// The photos of the set a benchmark named "<kind>/<set>" goes through.
double PhotosOf(const std::string& benchmark) {
    const std::string set = benchmark.substr(benchmark.find('/') + 1);
    for (const PhotoSet& candidate : Sets())
        if (candidate.name == set) return static_cast<double>(candidate.photos.size());
    return 1;
}

// Keeps each run's processor time per photo of its set (both jobs) and the peak memory after the processor's runs.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/real_time"));
            // The time on the processor: one thread's work, which other load on the machine
            // disturbs far less than the time on the clock.
            secondsPerPicture[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) / PhotosOf(name);
            if (name.rfind("Processor", 0) == 0) jobPeakMegabytes[name] = run.counters.at("peak_MB");
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> secondsPerPicture;
    std::map<std::string, double> jobPeakMegabytes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    AddMadeSet("12MP", 4000, 3000);
    AddMadeSet("24MP", 6000, 4000);
    bool quality = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--photos=", 9) == 0 && AddFolderSet(argv[i] + 9)) continue;
        if (std::strcmp(argv[i], "--quality") == 0 && (quality = true)) continue;
        std::fprintf(stderr, "usage: picture_bench [--photos=DIR] [--quality] [benchmark options]\n");
        return 2;
    }
    const long beforeJobs = qvbench::StatusMegabytes("VmRSS:");
    // The processor and the floor of a set one right after the other, so that both meet the same
    // load on a shared machine.
    for (const PhotoSet& set : Sets()) {
        benchmark::RegisterBenchmark(("Processor/" + set.name).c_str(), BM_Processor, std::cref(set))->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("DecodeFloor/" + set.name).c_str(), BM_DecodeFloor, std::cref(set))->Unit(benchmark::kMillisecond)->UseRealTime();
        for (int side : {kCopySide, kThumbnailSide}) {
            benchmark::RegisterBenchmark(("Resample" + std::to_string(side) + "/" + set.name).c_str(), BM_Resample, std::cref(set), side)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Resample" + std::to_string(side) + "Planes/" + set.name).c_str(), BM_ResamplePlanes,
                                         std::cref(set), side)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("QtBaseline/" + set.name).c_str(), BM_QtBaseline, std::cref(set))->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nOne thread, a %d-pixel copy and a %d-pixel thumbnail per photo, JPEG quality %d (processor time per photo):\n", kCopySide,
                kThumbnailSide, kQuality);
    for (const PhotoSet& set : Sets()) {
        const double processor = reporter.secondsPerPicture["Processor/" + set.name];
        const double qt = reporter.secondsPerPicture["QtBaseline/" + set.name];
        const double floor = reporter.secondsPerPicture["DecodeFloor/" + set.name];
        if (processor <= 0 || qt <= 0 || floor <= 0) continue;
        const Photo& first = set.photos.front();
        std::printf("%s (%zu photo%s of %dx%d, %.1f MB JPEG, decoded at 1/%d): processor %.2f photos/s, Qt baseline %.2f photos/s "
                    "(%.2fx), floor %.1f ms, processor %.1f ms (%.2fx the floor)\n",
                    set.name.c_str(), set.photos.size(), set.photos.size() == 1 ? "" : "s", first.width, first.height, set.Megabytes(),
                    ScaleFor(first, kCopySide), 1 / processor, 1 / qt, qt / processor, floor * 1000, processor * 1000, processor / floor);
    }
    for (const PhotoSet& set : Sets()) {
        const double copy = reporter.secondsPerPicture["Resample" + std::to_string(kCopySide) + "/" + set.name];
        const double thumbnail = reporter.secondsPerPicture["Resample" + std::to_string(kThumbnailSide) + "/" + set.name];
        const double resample = copy + thumbnail;
        const double processor = reporter.secondsPerPicture["Processor/" + set.name];
        if (copy <= 0 || thumbnail <= 0) continue;
        std::printf("%s: resampling %.1f ms per photo (copy %.1f ms, thumbnail %.1f ms)", set.name.c_str(), resample * 1000,
                    copy * 1000, thumbnail * 1000);
        if (processor > 0) std::printf(", %.0f %% of the processor's time", resample / processor * 100);
        std::printf("\n");
        const double copyPlanes = reporter.secondsPerPicture["Resample" + std::to_string(kCopySide) + "Planes/" + set.name];
        const double thumbnailPlanes = reporter.secondsPerPicture["Resample" + std::to_string(kThumbnailSide) + "Planes/" + set.name];
        if (copyPlanes <= 0 || thumbnailPlanes <= 0) continue;
        std::printf("%s: resampling as planes (luma and two half-size chroma) %.1f ms per photo (copy %.1f ms, thumbnail %.1f ms), "
                    "RGBA takes %.2fx that\n", set.name.c_str(), (copyPlanes + thumbnailPlanes) * 1000, copyPlanes * 1000,
                    thumbnailPlanes * 1000, resample / (copyPlanes + thumbnailPlanes));
    }
    for (const PhotoSet& set : Sets()) {
        const Photo& first = set.photos.front();
        std::printf("%s: peak memory during the processor's jobs %.0f MB, %ld MB of it held before any job (program and "
                    "test pictures); one full-size RGBA copy is %.0f MB\n", set.name.c_str(),
                    reporter.jobPeakMegabytes["Processor/" + set.name], beforeJobs,
                    first.width * static_cast<double>(first.height) * 4 / 1048576.0);
    }
    if (quality)
        for (const PhotoSet& set : Sets()) PrintQuality(set);
    std::filesystem::remove_all(MadeFolder());
    return 0;
}
