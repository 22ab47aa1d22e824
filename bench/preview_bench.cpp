// The wizard's preview of a selected picture: a 24-megapixel camera JPEG, turned by its EXIF
// orientation and with levels in its ReferenceBlackWhite tag, shown in the 219 x 163 preview of
// the add-images page. Measured as the page loads it (the image library's decode at about the
// control's size, the levels applied to the small picture), beside the plain path: a full decode
// with Qt, then turned, levelled and scaled. The page's target is 100 ms from the selection.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTransform>

#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "bench_support.h"
#include "folders.h"
#include "preview_picture.h"

namespace {

const QSize kPreviewSize(219, 163);

// The picture file, made once: written with the tags a turned and levelled photo carries.
const std::string& PicturePath() {
    static const std::string path = [] {
        const std::string folder = qv::folders::CreatePrivateFolder("qv-preview-bench-");
        const std::string file = folder + "/photo.jpg";
        const std::vector<uint8_t> jpeg = qvbench::MakeCameraJpeg(6000, 4000, 2024);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
        auto image = Exiv2::ImageFactory::open(file);
        Exiv2::ExifData data;
        data["Exif.Image.Orientation"] = uint16_t(6);
        Exiv2::URationalValue levels;
        for (uint32_t level : {12u, 240u, 8u, 250u, 16u, 235u}) levels.value_.push_back({level, 1u});
        data.add(Exiv2::ExifKey("Exif.Image.ReferenceBlackWhite"), &levels);
        image->setExifData(data);
        image->writeMetadata();
        return file;
    }();
    return path;
}

void BM_Preview(benchmark::State& state) {
    for (auto _ : state) {
        qv::wizard::PreviewPicture preview;
        if (!preview.LoadPicture(PicturePath(), kPreviewSize, true)) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(preview.Display().constBits());
    }
}

// Everything decoded, then turned, levelled and scaled to the same size.
void BM_FullDecodeBaseline(benchmark::State& state) {
    for (auto _ : state) {
        QImage image(QString::fromStdString(PicturePath()));
        image = image.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGB32);
        const int black[3] = {12, 8, 16}, white[3] = {240, 250, 235};
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                int channel[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
                for (int c = 0; c < 3; ++c)
                    channel[c] = std::clamp((channel[c] - black[c]) * 255 / (white[c] - black[c]), 0, 255);
                line[x] = qRgb(channel[0], channel[1], channel[2]);
            }
        }
        benchmark::DoNotOptimize(image.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation).constBits());
    }
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    benchmark::Initialize(&argc, argv);
    PicturePath();
    benchmark::RegisterBenchmark("Preview/24MP", BM_Preview)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("FullDecodeBaseline/24MP", BM_FullDecodeBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double preview = reporter.milliseconds["Preview/24MP"];
    const double baseline = reporter.milliseconds["FullDecodeBaseline/24MP"];
    if (preview > 0 && baseline > 0)
        std::printf("\n24 MP JPEG, turned and levelled, in a %dx%d preview: %.1f ms from the selection (target 100 ms); "
                    "full decode with Qt %.1f ms (%.1fx slower)\n",
                    kPreviewSize.width(), kPreviewSize.height(), preview, baseline, baseline / preview);
    std::remove(PicturePath().c_str());
    return 0;
}
