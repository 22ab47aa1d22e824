#include "psd_stream_reader.h"

#include "stream.h"

bool PsdStreamReader::Start() {
    if (!stream_ || Failed(stream_->Seek(0, SeekOrigin::Current, &position_))) return false;
    if (Failed(stream_->GetSize(&size_))) {
        // Streams that cannot tell their size still tell where their end is.
        if (Failed(stream_->Seek(0, SeekOrigin::End, &size_))) return false;
        if (Failed(stream_->Seek(static_cast<int64_t>(position_), SeekOrigin::Begin, nullptr))) return false;
    }
    return position_ <= size_;
}

bool PsdStreamReader::ReadBytes(void* buffer, size_t count) {
    if (count > remaining()) return false;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        size_t got = 0;
        if (Failed(stream_->Read(out + done, count - done, &got)) || got == 0) return false;
        done += got;
        position_ += got;
    }
    return true;
}

bool PsdStreamReader::ReadWordBE(uint16_t* value) {
    uint8_t bytes[2];
    if (!ReadBytes(bytes, sizeof bytes)) return false;
    *value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    return true;
}

bool PsdStreamReader::ReadDwordBE(uint32_t* value) {
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof bytes)) return false;
    *value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return true;
}

bool PsdStreamReader::Skip(uint64_t count) {
    return count <= remaining() && SeekTo(position_ + count);
}

bool PsdStreamReader::SeekTo(uint64_t position) {
    if (position > size_) return false;
    if (position == position_) return true;
    if (Failed(stream_->Seek(static_cast<int64_t>(position), SeekOrigin::Begin, nullptr))) return false;
    position_ = position;
    return true;
}
