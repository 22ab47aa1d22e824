// Load of any bytes as a picture, then the decode that the first pixel operation makes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QtGlobal>

#include "plain_image_object.h"

namespace {

// Pictures larger than this are measured but not decoded: the decoders' size limits are not
// what a fuzzer should spend its time on.
constexpr int64_t kMaxDecodedPixels = 4'000'000;

const char* const kTypeHints[] = {"", "jpg", "png", ".gif", "bmp", "tif", "ico", "wmf", "emf", "psd"};

}  // namespace

// Qt and libtiff describe every damaged file they meet; the fuzzer needs none of it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the type hint; the rest is the picture.
    const char* type = size ? kTypeHints[data[0] % (sizeof kTypeHints / sizeof *kTypeHints)] : "";
    StreamRef stream(CreateMemoryStream(std::vector<uint8_t>(data + (size ? 1 : 0), data + size)));
    IPlainImage* image = pixwright::NewPlainImage();
    if (image->Load(stream.get(), nullptr, type)) {
        image->GetExifTag(33434);
        image->GetExifTag(37510);
        const PlainSize shown = image->GetSize();
        if (static_cast<int64_t>(shown.Width) * shown.Height <= kMaxDecodedPixels) image->ResizeKeepAspect(16, 16, 1);
    }
    image->Release();
    return 0;
}
