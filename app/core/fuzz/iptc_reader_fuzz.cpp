// The IPTC reader on any bytes, as a JPEG and as one APP13 segment.
#include <cstddef>
#include <cstdint>
#include <span>

#include "iptc_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv::wizard;
    const std::span<const uint8_t> bytes(data, size);
    CIPTC fromJpeg;
    fromJpeg.ReadFromJpeg(bytes);
    CIPTC fromSegment;
    fromSegment.ReadFromPhotoshopSegment(bytes);
    return 0;
}
