#include "iptc_reader.h"

#include <algorithm>
#include <cstring>

#include "stream.h"

namespace qv::wizard {

namespace {

constexpr uint8_t kApp13 = 0xED;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr size_t kLongestRecord = 2000;

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

JpegHeader WalkJpegHeader(std::span<const uint8_t> jpeg) {
    JpegHeader header;
    if (!LooksLikeJpeg(jpeg)) return header;
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) break;
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        header.segments.push_back({marker, jpeg.subspan(at + 4, length - 2)});
        at += 2 + length;
        if (marker == kStartOfScan) {
            header.complete = true;
            header.end = at;
            break;
        }
    }
    return header;
}

bool ReadJpegHead(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    StreamRef stream(OpenFileStream(path, FileMode::Read));
    if (!stream) return false;
    // A little more at a time until the walk reaches the picture data.
    for (size_t want = 4; bytes.size() < 4 || (LooksLikeJpeg(bytes) && !WalkJpegHeader(bytes).complete);
         want = std::max<size_t>(want * 4, 64 * 1024)) {
        const size_t had = bytes.size();
        bytes.resize(want);
        size_t read = 0;
        if (Failed(stream->Read(bytes.data() + had, want - had, &read))) return false;
        bytes.resize(had + read);
        if (had + read < want) break;
    }
    return true;
}

bool CIPTC::ReadFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    return ReadJpegHead(path, bytes) && ReadFromJpeg(bytes);
}

bool CIPTC::ReadFromJpeg(std::span<const uint8_t> jpeg) {
    for (const JpegSegment& segment : WalkJpegHeader(jpeg).segments)
        if (segment.marker == kApp13) return ReadFromPhotoshopSegment(segment.data);
    return false;
}

bool CIPTC::ReadFromPhotoshopSegment(std::span<const uint8_t> segment) {
    static const char kSignature[14] = "Photoshop 3.0";  // with its NUL
    if (segment.size() < sizeof kSignature || std::memcmp(segment.data(), kSignature, sizeof kSignature) != 0)
        return false;
    size_t at = sizeof kSignature;
    const size_t end = segment.size();
    // The IPTC-NAA resource: "8BIM", id 04 04.
    for (;; ++at) {
        if (at + 6 > end) return false;
        if (std::memcmp(segment.data() + at, "8BIM", 4) == 0 && segment[at + 4] == 0x04 && segment[at + 5] == 0x04) break;
    }
    at += 6;
    // The resource's name, a Pascal string padded to an even length, then its size.
    if (at >= end) return false;
    at += (size_t{segment[at]} + 2) & ~size_t{1};
    if (at + 4 > end) return false;
    const size_t size = size_t{segment[at]} << 24 | size_t{segment[at + 1]} << 16 | size_t{segment[at + 2]} << 8 | segment[at + 3];
    at += 4;
    const size_t recordsEnd = at + std::min(size, end - at);
    while (at + 5 <= recordsEnd && segment[at] == 0x1C && segment[at + 1] == 0x02) {
        const uint8_t dataset = segment[at + 2];
        const size_t length = size_t{segment[at + 3]} << 8 | segment[at + 4];
        at += 5;
        if (length > kLongestRecord || length > recordsEnd - at) break;
        Store(dataset, std::string(reinterpret_cast<const char*>(segment.data() + at), length));
        at += length;
    }
    return true;
}

void CIPTC::Store(uint8_t dataset, std::string text) {
    switch (dataset) {
    case 80: byLine = std::move(text); break;
    case 85: byLineTitle = std::move(text); break;
    case 110: credit = std::move(text); break;
    case 115: source = std::move(text); break;
    case 122: writerEditor = std::move(text); break;
    case 120: captionAbstract = std::move(text); break;
    case 105: headline = std::move(text); break;
    case 40: specialInstructions = std::move(text); break;
    case 5: objectName = std::move(text); break;
    case 55: dateCreated = std::move(text); break;
    case 90: city = std::move(text); break;
    case 95: provinceState = std::move(text); break;
    case 101: countryName = std::move(text); break;
    case 103: originalTransmissionReference = std::move(text); break;
    case 15: category = std::move(text); break;
    case 20: supplementalCategories.push_back(std::move(text)); break;
    case 25: keywords.push_back(std::move(text)); break;
    case 116: rightsNotice = std::move(text); break;
    default: break;
    }
}

}  // namespace qv::wizard
