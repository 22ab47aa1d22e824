// The first byte picks the extension and where the side file begins; the rest is the picture
// followed by its side file.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats.h"
#include "image_file.h"

namespace {

// Pictures larger than this are measured but not decoded: the decoders' size limits are not
// what a fuzzer should spend its time on.
constexpr int64_t kMaxDecodedPixels = 4'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    if (size < 1) return 0;
    static const char* const kExtensions[] = {"jpg", "png", "gif", "bmp", "tif", "psd", "ico", "wmf"};
    const std::string extension = kExtensions[data[0] & 7];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = (data[0] >> 3) == 0 ? rest.size() : rest.size() * (data[0] >> 3) / 32;
    const std::string picturePart = rest.substr(0, split);
    pixwright::EncodedPicture measured;
    if (pixwright::OpenEncoded(QByteArray::fromStdString(picturePart), extension, &measured) &&
        static_cast<int64_t>(measured.width) * measured.height > kMaxDecodedPixels)
        return 0;
    lumivo::Dib picture;
    lumivo::LoadImageBytes(picturePart, rest.substr(split), extension, &picture);
    return 0;
}
