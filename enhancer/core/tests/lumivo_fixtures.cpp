#include "lumivo_fixtures.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <cstring>
#include <stdexcept>

namespace lumivotest {

QImage Quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const QColor colour = !bottom ? (right ? Qt::green : Qt::red) : (right ? Qt::white : Qt::blue);
            image.setPixelColor(x, y, colour);
        }
    return image;
}

char QuarterAt(const lumivo::Dib& dib, int x, int yFromTop) {
    const lumivo::Bgr p = dib.Pixel(x, dib.height() - 1 - yFromTop);
    const auto near = [](int v, int target) { return std::abs(v - target) < 40; };
    const auto is = [&](int r, int g, int b) { return near(p.r, r) && near(p.g, g) && near(p.b, b); };
    if (is(255, 0, 0)) return 'R';
    if (is(0, 255, 0)) return 'G';
    if (is(0, 0, 255)) return 'B';
    if (is(255, 255, 255)) return 'W';
    return '?';
}

bool SamePixels(const lumivo::Dib& a, const lumivo::Dib& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.width()) * 3) != 0) return false;
    return true;
}

void WriteBytes(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("cannot write " + path);
}

QByteArray ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

QByteArray WithRawTag(const QByteArray& picture, const char* key, const char* type, const char* values) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(picture.constData()), static_cast<long>(picture.size()));
    image->readMetadata();
    Exiv2::ExifData data = image->exifData();
    Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::TypeInfo::typeId(type));
    value->read(values);
    data.add(Exiv2::ExifKey(key), value.get());
    image->setExifData(data);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.open();
    Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
    io.close();
    return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
}

std::string ExifValue(const std::string& path, const char* key) {
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    const Exiv2::ExifData& data = image->exifData();
    const auto found = data.findKey(Exiv2::ExifKey(key));
    return found == data.end() ? std::string() : found->toString();
}

}  // namespace lumivotest
