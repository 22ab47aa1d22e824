#include "packbits.h"

#include <algorithm>
#include <cstring>

void DecodePackBitsRow(std::span<const uint8_t> packed, std::span<uint8_t> row) {
    size_t in = 0, out = 0;
    while (in < packed.size() && out < row.size()) {
        const uint8_t header = packed[in++];
        if (header < 128) {
            const size_t count = std::min({size_t(header) + 1, packed.size() - in, row.size() - out});
            memcpy(row.data() + out, packed.data() + in, count);
            in += count;
            out += count;
        } else if (header > 128 && in < packed.size()) {
            const size_t count = std::min(size_t(257 - header), row.size() - out);
            memset(row.data() + out, packed[in++], count);
            out += count;
        }
        // 128 is a no-op packet.
    }
    std::fill(row.begin() + static_cast<ptrdiff_t>(out), row.end(), uint8_t(0));
}
