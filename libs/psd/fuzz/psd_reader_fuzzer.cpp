// Reads any bytes as a PSD file: open, read and close must never fault or leak.
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "stratum.h"
#include "stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StreamRef stream(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    PsdSource source{stream.get(), nullptr, nullptr};
    if (OpenSrcPSD(&source) && ReadSrcPSD(&source)) {
        // Copying the picture touches every byte the reader wrote.
        QImage copy = source.bitmap->copy();
        (void)copy;
    }
    CloseSrcPSD(&source);
    return 0;
}
