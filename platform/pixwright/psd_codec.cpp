// PSD pictures through the PSD reader Stratum.
#include <algorithm>
#include <cstring>

#include "bitmap.h"
#include "codecs.h"
#include "stratum.h"
#include "stream.h"

namespace pixwright {

namespace {

// A read-only stream over bytes already in memory; it lives on the stack of one call.
class ByteStream final : public IStream {
public:
    explicit ByteStream(const QByteArray& bytes) : bytes_(bytes) {}

    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT Read(void* buffer, size_t size, size_t* read) override {
        const size_t available = position_ < Size() ? Size() - position_ : 0;
        const size_t count = std::min(size, available);
        if (count) memcpy(buffer, bytes_.constData() + position_, count);
        position_ += count;
        if (read) *read = count;
        return S_OK;
    }
    HRESULT Write(const void*, size_t, size_t* written) override {
        if (written) *written = 0;
        return STG_E_ACCESSDENIED;
    }
    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override {
        const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? static_cast<int64_t>(position_)
                                                                                              : static_cast<int64_t>(Size());
        if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) return STG_E_SEEKERROR;
        position_ = static_cast<uint64_t>(base + offset);
        if (position) *position = position_;
        return S_OK;
    }
    HRESULT SetSize(uint64_t) override { return STG_E_ACCESSDENIED; }
    HRESULT GetSize(uint64_t* size) override {
        *size = Size();
        return S_OK;
    }
    HRESULT Commit() override { return S_OK; }

private:
    uint64_t Size() const { return static_cast<uint64_t>(bytes_.size()); }

    const QByteArray& bytes_;
    uint64_t position_ = 0;
};

// Opens the file with Stratum; the source is closed again when the reader goes.
class PsdReader {
public:
    explicit PsdReader(const QByteArray& bytes) : stream_(bytes), source_{&stream_, nullptr, nullptr} {
        open_ = OpenSrcPSD(&source_);
    }
    ~PsdReader() { CloseSrcPSD(&source_); }
    PsdReader(const PsdReader&) = delete;
    PsdReader& operator=(const PsdReader&) = delete;

    const PsdPicture* Picture() const { return open_ ? source_.state : nullptr; }
    QImage Read() {
        if (!open_ || !ReadSrcPSD(&source_) || !source_.bitmap) return QImage();
        return source_.bitmap->convertToFormat(QImage::Format_RGBA8888);
    }

private:
    ByteStream stream_;
    PsdSource source_;
    bool open_ = false;
};

}  // namespace

bool MeasurePsd(EncodedPicture& picture) {
    PsdReader reader(picture.bytes);
    const PsdPicture* measured = reader.Picture();
    if (!measured) return false;
    picture.width = measured->width;
    picture.height = measured->height;
    return true;
}

QImage DecodePsd(const EncodedPicture& picture, int, int) {
    if (!SizeAllowed(picture.width, picture.height)) return QImage();
    PsdReader reader(picture.bytes);
    return reader.Read();
}

}  // namespace pixwright
