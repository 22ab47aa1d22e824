// Load of a small picture with any bytes as its .exif side file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QBuffer>
#include <QImage>

#include <QtGlobal>

#include "plain_image_object.h"

namespace {

std::vector<uint8_t> SmallPng() {
    QImage image(3, 2, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

// Qt and libtiff describe every damaged file they meet; the fuzzer needs none of it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> picture = SmallPng();
    StreamRef stream(CreateMemoryStream(picture));
    StreamRef side(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    IPlainImage* image = pixwright::NewPlainImage();
    if (image->Load(stream.get(), side.get(), "png")) image->Grayscale();
    image->Release();
    return 0;
}
