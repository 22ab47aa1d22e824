// The picture work of album generation: a resized copy about 1600 pixels wide and a thumbnail
// about 160 pixels, at JPEG quality 85, from camera-size JPEGs made here. Measured for the
// graphic processor as album generation uses it (the photo read once, both jobs run on it, one
// decode at the scale the copy needs), for a plain full-decode-then-scale path with Qt as the
// baseline, and for the floor: libjpeg-turbo alone decoding the photo once at that scale.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "codecs.h"
#include "graphic_processor.h"
#include "pending_picture.h"

namespace {

constexpr int kQuality = 85;
constexpr int kCopySide = 1600;
constexpr int kThumbnailSide = 160;
constexpr int kInterpolation = 7;  // bicubic: what a theme that cares about quality asks for

struct Photo {
    const char* name;
    int width, height;
    std::vector<uint8_t> jpeg;
};

std::vector<Photo>& Photos() {
    static std::vector<Photo> photos = [] {
        std::vector<Photo> made{{"12MP", 4000, 3000, {}}, {"24MP", 6000, 4000, {}}};
        for (Photo& photo : made) photo.jpeg = qvbench::MakeCameraJpeg(photo.width, photo.height, 12345);
        return made;
    }();
    return photos;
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

// One photo as album generation treats it: read once, the decode reserved for both jobs, each job
// fitting a working image within its side and saving it as JPEG.
size_t ProcessorJobs(CGProcessor& processor, const Photo& photo) {
    StreamRef input(CreateMemoryStream(photo.jpeg));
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
    }
    processor.ReleaseImage(image);
    return bytes;
}

void BM_Processor(benchmark::State& state, int photoIndex) {
    const Photo& photo = Photos()[photoIndex];
    CGProcessor processor;
    processor.SetJpegQuality(kQuality);
    processor.SetInterpolationMode(kInterpolation);
    qvbench::ResetPeakMemory();
    for (auto _ : state) benchmark::DoNotOptimize(ProcessorJobs(processor, photo));
    state.SetItemsProcessed(state.iterations());
    state.counters["peak_MB"] = static_cast<double>(qvbench::StatusMegabytes("VmHWM:"));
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

void BM_QtBaseline(benchmark::State& state, int photoIndex) {
    const Photo& photo = Photos()[photoIndex];
    for (auto _ : state) {
        benchmark::DoNotOptimize(QtJob(photo, kCopySide));
        benchmark::DoNotOptimize(QtJob(photo, kThumbnailSide));
    }
    state.SetItemsProcessed(state.iterations());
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

void BM_DecodeFloor(benchmark::State& state, int photoIndex) {
    const Photo& photo = Photos()[photoIndex];
    tjhandle handle = tjInitDecompress();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        DecodeAtScale(handle, photo, ScaleFor(photo, kCopySide), pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
    state.SetItemsProcessed(state.iterations());
}

// Keeps each run's time per picture (both jobs) and the peak memory after the processor's runs.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/real_time"));
            secondsPerPicture[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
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
    Photos();
    const long beforeJobs = qvbench::StatusMegabytes("VmRSS:");
    for (int i = 0; i < 2; ++i) {
        const std::string name = Photos()[i].name;
        benchmark::RegisterBenchmark(("Processor/" + name).c_str(), BM_Processor, i)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    for (int i = 0; i < 2; ++i) {
        const std::string name = Photos()[i].name;
        benchmark::RegisterBenchmark(("QtBaseline/" + name).c_str(), BM_QtBaseline, i)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("DecodeFloor/" + name).c_str(), BM_DecodeFloor, i)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nOne thread, a %d-pixel copy and a %d-pixel thumbnail per picture, JPEG quality %d:\n", kCopySide,
                kThumbnailSide, kQuality);
    for (const Photo& photo : Photos()) {
        const std::string name = photo.name;
        const double processor = reporter.secondsPerPicture["Processor/" + name];
        const double qt = reporter.secondsPerPicture["QtBaseline/" + name];
        const double floor = reporter.secondsPerPicture["DecodeFloor/" + name];
        if (processor <= 0 || qt <= 0 || floor <= 0) continue;
        std::printf("%s (%.1f MB JPEG, decoded at 1/%d): processor %.2f pictures/s, Qt baseline %.2f pictures/s "
                    "(%.2fx), floor %.1f ms, processor %.1f ms (%.2fx the floor)\n",
                    photo.name, photo.jpeg.size() / 1048576.0, ScaleFor(photo, kCopySide), 1 / processor, 1 / qt,
                    qt / processor, floor * 1000, processor * 1000, processor / floor);
    }
    for (const Photo& photo : Photos())
        std::printf("%s: peak memory during the processor's jobs %.0f MB, %ld MB of it held before any job (program and "
                    "test pictures); one full-size RGBA copy is %.0f MB\n", photo.name,
                    reporter.jobPeakMegabytes["Processor/" + std::string(photo.name)], beforeJobs,
                    photo.width * static_cast<double>(photo.height) * 4 / 1048576.0);
    return 0;
}
