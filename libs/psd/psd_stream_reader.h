// Checked big-endian reading of a PSD file from an IStream: every read either delivers all its
// bytes or fails, and no seek goes past the end of the stream.
#pragma once

#include <cstddef>
#include <cstdint>

class IStream;

class PsdStreamReader {
public:
    explicit PsdStreamReader(IStream* stream) : stream_(stream) {}

    // Learns the current position and the stream's size; false when the stream cannot tell.
    bool Start();

    uint64_t position() const { return position_; }
    uint64_t size() const { return size_; }
    uint64_t remaining() const { return size_ - position_; }

    bool ReadBytes(void* buffer, size_t count);
    bool ReadWordBE(uint16_t* value);
    bool ReadDwordBE(uint32_t* value);
    // Moves forward by count bytes; false when that passes the end.
    bool Skip(uint64_t count);
    // Moves to an absolute position; false past the end.
    bool SeekTo(uint64_t position);

private:
    IStream* stream_;
    uint64_t position_ = 0;
    uint64_t size_ = 0;
};
