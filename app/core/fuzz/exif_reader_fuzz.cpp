// The EXIF reader on any bytes, as a TIFF structure and as a JPEG's APP1 segment, with every text
// made from the tags.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv::wizard;
    const std::span<const uint8_t> bytes(data, size);
    for (bool app1 : {false, true}) {
        ExifData exif;
        if (!(app1 ? exif.ParseApp1(bytes) : exif.Parse(bytes))) continue;
        bool found = false;
        for (auto format : {FormatExifDate, FormatExifTime, FormatExifCamera, FormatExifFocalLength, FormatExifShutter,
                            FormatExifFlash, FormatExifAperture, FormatExifIso, BuildExifDescription})
            format(exif, found);
    }
    return 0;
}
