// The retoucher's speed on a 24-megapixel photograph, one thread each: every transform and every
// colour, levels and sharpening operation beside ImageMagick's convert and vips doing the same in
// the same run, opening a JPEG to its first view, repainting the preview at several zooms, and
// the colour dialog's preview following a slider.
//
// The peers read their own uncompressed formats from memory (ImageMagick's MPC, vips's .v); each
// figure is the command's time less the time of the same command only reading (ImageMagick) or
// copying (vips) the picture, so that both sides are timed on the transform alone.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QSlider>

#include "bench_support.h"
#include "enhance.h"
#include "enhance_dlg.h"
#include "folders.h"
#include "image_file.h"
#include "paths.h"
#include "preview_ctrl.h"
#include "process.h"
#include "red_eye_dlg.h"
#include "sharpen.h"
#include "transform.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kRuns = 3;
constexpr char kConvert[] = "/usr/bin/convert-im6.q16";  // ImageMagick itself, not a wrapper
constexpr char kVips[] = "/usr/bin/vips";

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best of a few runs, in milliseconds.
double Best(const std::function<void()>& work, int runs = kRuns) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, Milliseconds(start));
    }
    return best;
}

// A peer's command, best of a few runs; negative when it failed.
double Command(const std::string& program, const std::vector<std::string>& arguments) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const Clock::time_point start = Clock::now();
        if (qv::RunProgram(program, arguments) != 0) return -1;
        best = std::min(best, Milliseconds(start));
    }
    return best;
}

struct Transform {
    const char* name;
    lumivo::Matrix2x2 matrix;
    std::vector<std::string> convert;  // options between input and output
    std::vector<std::string> vips;     // operation, then arguments after the output
};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void PrintPeer(double own, double command, double copy) {
    if (command < 0 || copy < 0) {
        std::printf("  %10s", "n/a");
        return;
    }
    const double net = std::max(command - copy, 1.0);
    std::printf("  %7.0f ms (%4.1fx)", net, net / own);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // In memory where there is such a folder, so that the peers' reading and writing cost little.
    std::string folder = qv::FolderExists("/dev/shm") ? qv::folders::CreatePrivateFolder("lumivo-bench-", "/dev/shm") : "";
    if (folder.empty()) folder = qv::folders::CreatePrivateFolder("lumivo-bench-");
    if (folder.empty()) return 1;
    const std::string jpeg = qv::JoinPath(folder, "photo.jpg");
    {
        const std::vector<uint8_t> bytes = qvbench::MakeCameraJpeg(kWidth, kHeight, 7);
        std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    setenv("VIPS_CONCURRENCY", "1", 1);
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    const bool haveConvert = qv::FileExists(kConvert), haveVips = qv::FileExists(kVips);
    const std::string mpc = qv::JoinPath(folder, "photo.mpc"), v = qv::JoinPath(folder, "photo.v");
    const std::string vOut = qv::JoinPath(folder, "out.v");
    setenv("MAGICK_TEMPORARY_PATH", folder.c_str(), 1);
    const std::vector<std::string> imLimits = {"-limit", "thread", "1"};
    double convertCopy = -1, vipsCopy = -1;
    if (haveConvert && qv::RunProgram(kConvert, {jpeg, mpc}) == 0)
        convertCopy = Command(kConvert, Concat(imLimits, {mpc, "null:"}));
    if (haveVips && qv::RunProgram(kVips, {"copy", jpeg, v}) == 0) vipsCopy = Command(kVips, {"copy", v, vOut});

    // Opening to the first view: decoding with the picture's corrections, then the fitted preview.
    lumivo::PreviewCtrl preview;
    preview.resize(1100, 740);
    preview.show();
    QApplication::processEvents();
    lumivo::Dib picture;
    const double load = Best([&] { lumivo::LoadImageFile(jpeg, &picture); });
    const double open = Best([&] {
        lumivo::LoadImageFile(jpeg, &picture);
        preview.InitPreview(&picture, nullptr, nullptr, true);
        preview.DrawingWindow()->repaint();
    });
    std::printf("Lumivo on a %d x %d photo (24 MP), one thread each; peers net of their own copy\n", kWidth, kHeight);
    std::printf("(copy: convert %.0f ms, vips %.0f ms)\n\n", convertCopy, vipsCopy);
    std::printf("open JPEG to first view: %.0f ms (of which loading %.0f ms)\n\n", open, load);

    const std::vector<Transform> transforms = {
        {"half size (box)", {0.5, 0, 0, 0.5}, {"-scale", "50%"}, {"shrink", "2", "2"}},
        {"double size (bilinear)", {2, 0, 0, 2}, {"-filter", "Triangle", "-resize", "200%"}, {"resize", "2", "--kernel", "linear"}},
        {"turn 90", lumivo::RotationMatrix(90, false, false), {"-rotate", "90"}, {"rot", "d90"}},
        {"turn 180", lumivo::RotationMatrix(180, false, false), {"-rotate", "180"}, {"rot", "d180"}},
        {"flip horizontal", lumivo::RotationMatrix(0, true, false), {"-flop"}, {"flip", "horizontal"}},
        {"flip vertical", lumivo::RotationMatrix(0, false, true), {"-flip"}, {"flip", "vertical"}},
        {"free rotation 30", lumivo::RotationMatrix(30, false, false), {"-interpolate", "bilinear", "-rotate", "30"}, {"rotate", "30"}},
    };
    std::printf("%-24s %10s  %-20s  %-20s\n", "transform", "Lumivo", "convert", "vips");
    for (const Transform& t : transforms) {
        lumivo::Dib out;
        const double own = Best([&] { lumivo::TransformDib(picture, t.matrix, &out); });
        std::printf("%-24s %7.0f ms", t.name, own);
        PrintPeer(own, haveConvert ? Command(kConvert, Concat(Concat(imLimits, {mpc}), Concat(t.convert, {"null:"}))) : -1, convertCopy);
        std::vector<std::string> vipsArguments = {t.vips.front(), v, vOut};
        vipsArguments.insert(vipsArguments.end(), t.vips.begin() + 1, t.vips.end());
        PrintPeer(own, haveVips ? Command(kVips, vipsArguments) : -1, vipsCopy);
        std::printf("\n");
    }

    // Colour, levels and sharpening: each writes a picture of the same size.
    const std::string mask = qv::JoinPath(folder, "laplacian.mat");
    std::ofstream(mask) << "3 3 1 0\n0 -1 0\n-1 5 -1\n0 -1 0\n";
    struct Tone {
        const char* name;
        std::function<void(lumivo::Dib&)> own;
        std::vector<std::string> convert;
        std::vector<std::string> vips;
    };
    lumivo::ImageEnhFuncs funcs;
    const auto toneOf = [&](int brightness, int contrast, int gamma) {
        funcs.SetParameters(brightness, contrast, gamma);
        return funcs.Table();
    };
    const lumivo::ToneTable brightnessContrast = toneOf(20, 30, 0), gamma = toneOf(0, 0, 40);
    const lumivo::ChannelTables balance = {toneOf(-10, 0, 0), toneOf(0, 0, 0), toneOf(15, 0, 10)};
    const std::vector<Tone> tones = {
        {"brightness/contrast", [&](lumivo::Dib& out) { lumivo::ApplyToneTable(brightnessContrast, lumivo::kAllChannels, out, picture); },
         {"-brightness-contrast", "20x30"}, {"linear", "1.24", "5", "--uchar"}},
        {"gamma", [&](lumivo::Dib& out) { lumivo::ApplyToneTable(gamma, lumivo::kAllChannels, out, picture); }, {"-gamma", "1.3"},
         {"gamma", "--exponent", "1.3"}},
        {"colour balance", [&](lumivo::Dib& out) { lumivo::ApplyChannelTables(balance, picture, out); },
         {"-channel", "R", "-evaluate", "add", "6%", "-channel", "B", "-evaluate", "subtract", "4%", "+channel"},
         {"linear", "1 1 1", "15 0 -10", "--uchar"}},
        {"auto levels", [&](lumivo::Dib& out) {
             std::memcpy(out.bits(), picture.bits(), picture.ImageSize());
             for (int channel = 0; channel < 3; ++channel) lumivo::AutoLevels(out, channel);
         },
         {"-channel", "RGB", "-auto-level"}, {"hist_norm"}},
        {"sharpen (full amount)", [&](lumivo::Dib& out) {
             const lumivo::Dib sharp = lumivo::SharpenedCopy(picture);
             lumivo::BlendSharpened(picture, sharp, 100, out);
         },
         {"-unsharp", "0x1"}, {"conv", mask, "--precision", "integer"}},
    };
    std::printf("\n%-24s %10s  %-20s  %-20s\n", "colour and levels", "Lumivo", "convert", "vips");
    lumivo::Dib toned = picture.Clone();
    for (const Tone& t : tones) {
        const double own = Best([&] { t.own(toned); });
        std::printf("%-24s %7.0f ms", t.name, own);
        PrintPeer(own, haveConvert ? Command(kConvert, Concat(Concat(imLimits, {mpc}), Concat(t.convert, {"null:"}))) : -1, convertCopy);
        std::vector<std::string> vipsArguments = {t.vips.front(), v, vOut};
        vipsArguments.insert(vipsArguments.end(), t.vips.begin() + 1, t.vips.end());
        PrintPeer(own, haveVips ? Command(kVips, vipsArguments) : -1, vipsCopy);
        std::printf("\n");
    }

    // The colour dialog on the whole photo: each slider step re-renders its preview.
    {
        lumivo::EnhanceDlg dialog(picture);
        dialog.show();
        QApplication::processEvents();
        QSlider* slider = dialog.Slider(lumivo::EnhanceSession::kBrightness);
        int value = 0;
        const double change = Best(
            [&] {
                value = value == 40 ? -40 : value + 8;
                slider->setValue(value);
                dialog.Preview()->DrawingWindow()->repaint();
            },
            20);
        std::printf("\ncolour dialog preview, one slider step: %.2f ms\n", change);
    }
    // The red-eye dialog on the whole photo: one brush stamp while painting, with its repaint.
    {
        lumivo::RedEyeDlg dialog(picture);
        dialog.resize(1100, 760);
        dialog.show();
        QApplication::processEvents();
        lumivo::RedEyeCtrl* control = dialog.Control();
        control->SetBrushMode(true);
        QWidget* canvas = control->DrawingWindow();
        const QPoint middle = canvas->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, middle, canvas->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        int step = 0;
        const double stamp = Best(
            [&] {
                const QPoint at = middle + QPoint(step++ % 20, 0);
                QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(canvas, &move);
                canvas->repaint();
            },
            10);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, canvas->mapToGlobal(middle), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &release);
        std::printf("red-eye brush, one stamp with its repaint: %.2f ms\n", stamp);
    }

    // The preview of a 1100 x 700 window: a repaint draws the cache of what is on view; a drag
    // scales the visible part again (from a halved copy of the picture when zoomed out).
    std::printf("\n%-10s %18s %22s\n", "zoom", "repaint", "drag (scale again)");
    preview.InitPreview(&picture, nullptr, nullptr, true);
    for (int step = 0; step < 7; ++step) {
        QWidget* canvas = preview.DrawingWindow();
        const double repaint = Best([&] { canvas->repaint(); }, 20);
        int direction = 1;
        const double drag = Best(
            [&] {
                preview.ScrollBy(QPointF(3 * direction, 2 * direction));
                direction = -direction;
                canvas->repaint();
            },
            10);
        std::printf("%-10.2f %15.2f ms %19.2f ms\n", preview.Zoom(), repaint, drag);
        preview.ZoomIn();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
