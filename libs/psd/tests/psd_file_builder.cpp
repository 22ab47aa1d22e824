#include "psd_file_builder.h"

namespace psdtest {

namespace {

void Put16(Bytes& out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void Put32(Bytes& out, uint32_t value) {
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

void PutSection(Bytes& out, const Bytes& data, std::optional<uint32_t> claimedLength) {
    Put32(out, claimedLength.value_or(uint32_t(data.size())));
    out.insert(out.end(), data.begin(), data.end());
}

std::vector<Bytes> MadeUpRows(const PsdFile& file) {
    std::vector<Bytes> rows(size_t(file.channels) * file.height, Bytes(RowBytes(file)));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t x = 0; x < rows[i].size(); ++x) rows[i][x] = uint8_t(i * 31 + x * 7);
    }
    return rows;
}

}  // namespace

size_t RowBytes(const PsdFile& file) {
    return (size_t(file.width) * file.depth + 7) / 8;
}

Bytes PackRow(const Bytes& row) {
    Bytes out;
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 2) {
            out.push_back(uint8_t(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        const size_t start = i;
        do {
            ++i;
        } while (i < row.size() && i - start < 128 && !(i + 1 < row.size() && row[i] == row[i + 1]));
        out.push_back(uint8_t(i - start - 1));
        out.insert(out.end(), row.begin() + long(start), row.begin() + long(i));
    }
    return out;
}

Bytes Serialize(const PsdFile& file) {
    Bytes out(file.signature.begin(), file.signature.end());
    Put16(out, file.version);
    out.insert(out.end(), 6, 0);
    Put16(out, file.channels);
    Put32(out, file.height);
    Put32(out, file.width);
    Put16(out, file.depth);
    Put16(out, file.mode);
    PutSection(out, file.colourModeData, file.colourModeLength);
    PutSection(out, Bytes{'8', 'B', 'I', 'M', 3, 0xED}, file.resourcesLength);
    PutSection(out, Bytes(9, 0xDD), file.layersLength);
    Put16(out, file.compression);

    std::vector<Bytes> rows = file.rows.empty() ? MadeUpRows(file) : file.rows;
    if (file.compression == 1 && !file.prepacked) {
        for (Bytes& row : rows) row = PackRow(row);
    }
    if (file.compression == 1) {
        for (size_t i = 0; i < rows.size(); ++i) {
            Put16(out, i < file.rowCounts.size() ? file.rowCounts[i] : uint32_t(rows[i].size()));
        }
    }
    for (const Bytes& row : rows) out.insert(out.end(), row.begin(), row.end());
    return out;
}

}  // namespace psdtest
