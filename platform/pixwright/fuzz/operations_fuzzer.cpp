// Pixel operations on real small pictures: the first byte picks the picture, every further group
// of seven bytes is one operation (a code and three 16-bit arguments), run in order on the image,
// then the result is written out in one of the formats Save writes (the GIF writer's palette
// building and quantising included) and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QtGlobal>

#include <turbojpeg.h>

#include "folders.h"
#include "paths.h"
#include "plain_image_object.h"

namespace {

struct Picture {
    std::vector<uint8_t> bytes;
    const char* type;
};

std::vector<Picture> pictures;
std::string overlayPath;  // a small picture file for the operations that draw one

// A photo-like gradient, so that resampling, levels and colour operations meet real values.
QImage Gradient(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, (x * y) % 256, alpha ? (x + y) * 9 % 256 : 255));
    return image;
}

// A JPEG in a chroma subsampling of libjpeg-turbo's (Qt writes 4:2:0 only), for the pictures
// resized in their planes.
std::vector<uint8_t> JpegWithSubsampling(const QImage& image, int subsampling) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    tjhandle handle = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (!handle || tjCompress2(handle, rgba.constBits(), rgba.width(), static_cast<int>(rgba.bytesPerLine()), rgba.height(), TJPF_RGBA,
                               &buffer, &size, subsampling, 85, 0) != 0)
        abort();
    std::vector<uint8_t> bytes(buffer, buffer + size);
    tjFree(buffer);
    tjDestroy(handle);
    return bytes;
}

std::vector<uint8_t> Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) abort();
    return {bytes.begin(), bytes.end()};
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Number() { return static_cast<int16_t>(Byte() | Byte() << 8); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Apply(IPlainImage* image, uint8_t code, Input& in) {
    int a = in.Number(), b = in.Number(), c = in.Number();
    // A size an album would use, 0 to 300 pixels, or now and then a negative one.
    auto size = [](int n) { return n < -1000 ? n : std::abs(n) % 301; };
    PlainPoint at{a % 400, b % 400};
    const char* path = overlayPath.c_str();
    switch (code % 27) {
        case 0: image->ResizeKeepAspect(size(a), size(b), c & 1); break;
        case 1: image->ResizeCut(size(a), size(b)); break;
        case 2: image->Rotate(a / 100.0); break;
        case 3: image->FlipVertical(); break;
        case 4: image->FlipHorizontal(); break;
        case 5: image->Rotate90(); break;
        case 6: image->Rotate180(); break;
        case 7: image->Rotate270(); break;
        case 8: image->Border(a % 64, b << 8 | c, c & 1); break;
        case 9: image->RoundedBorder(a % 64, b, c % 128); break;
        case 10: image->AddImage(path, a % 400, b % 400, c % 10, c & 16, c % 120); break;
        case 11: image->AddWatermark(path, a % 10, b % 120); break;
        case 12: image->ResizeCanvas(a % 200, b % 200, c % 10, a ^ b); break;
        case 13: image->SetBgColor(a << 16 | b); break;
        case 14: image->SetBgImage(path); break;
        case 15: image->HSBCG(a % 400, b % 200, c % 200, (a ^ c) % 200, (b ^ c) % 500); break;
        case 16: image->Grayscale(); break;
        case 17: {
            const uint8_t stops[] = {0, static_cast<uint8_t>(a), 255};
            const int colours[] = {b, c, a ^ b};
            image->Colorize(stops, colours, 1 + std::abs(c) % 3);
            break;
        }
        case 18: image->Shine(a % 300); break;
        case 19: image->Blur(a % 40); break;
        case 20: image->Sharpen(a % 300); break;
        case 21: image->AutoLevels(); break;
        case 22: image->DropShadow(a % 40, b % 40, c % 30, a ^ c); break;
        case 23: image->SetInterpolationMode(a % 9); break;
        case 24: image->ImageBorder(path, a % 80, b % 80); break;
        case 25: {
            IPlainImage* working = image->GetWorkingImage();
            if (working) {
                working->ResizeKeepAspect(size(a), size(b), 1);
                image->BitBlit(working, &at, (c % 101) / 100.0);
                working->Release();
            }
            break;
        }
        case 26: image->CreateFilled(size(a) % 120, size(b) % 120, c); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    pictures.push_back({Encoded(Gradient(48, 32, false), "JPG"), "jpg"});
    pictures.push_back({Encoded(Gradient(23, 37, true), "PNG"), "png"});
    pictures.push_back({Encoded(Gradient(5, 3, false), "BMP"), "bmp"});
    pictures.push_back({JpegWithSubsampling(Gradient(37, 23, false), TJSAMP_411), "jpg"});
    pictures.push_back({JpegWithSubsampling(Gradient(31, 45, false), TJSAMP_422), "jpg"});
    std::string folder = qv::folders::CreatePrivateFolder("qv-operations-fuzz-");
    if (folder.empty()) abort();
    overlayPath = qv::JoinPath(folder, "overlay.png");
    if (!Gradient(12, 9, true).save(QString::fromStdString(overlayPath), "PNG")) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const Picture& picture = pictures[in.Byte() % pictures.size()];
    StreamRef source(CreateMemoryStream(picture.bytes));
    IPlainImage* image = pixwright::NewPlainImage();
    if (!image) return 0;
    if (!image->Load(source.get(), nullptr, picture.type)) abort();  // the pictures are sound
    for (int operations = 0; !in.Empty() && operations < 12; ++operations) Apply(image, in.Byte(), in);

    static const char* const kWrittenTypes[] = {"jpg", "png", "gif", "bmp", "tif", "ico"};
    const char* type = kWrittenTypes[size % (sizeof kWrittenTypes / sizeof *kWrittenTypes)];
    StreamRef output(CreateMemoryStream());
    if (image->Save(output.get(), type)) {
        std::vector<uint8_t> written;
        output->Seek(0, SeekOrigin::Begin, nullptr);
        if (!ReadAll(output.get(), written)) abort();
        StreamRef back(CreateMemoryStream(written));
        IPlainImage* reread = pixwright::NewPlainImage();
        if (reread && !reread->Load(back.get(), nullptr, type)) abort();  // what we wrote reads back
        if (reread) reread->Release();
    }
    image->Release();
    return 0;
}
