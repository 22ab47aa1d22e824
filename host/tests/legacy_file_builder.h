// Builds project files of the older binary layout byte by byte, for the tests.
#pragma once

#include <cstdint>
#include <string>

#include "font_block.h"

namespace qvtest {

class LegacyFileBuilder {
public:
    LegacyFileBuilder& U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>(value >> (8 * i));
        return *this;
    }
    LegacyFileBuilder& Byte(uint8_t value) {
        bytes_ += static_cast<char>(value);
        return *this;
    }
    LegacyFileBuilder& Raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    // A plain line: the text and its newline.
    LegacyFileBuilder& Line(const std::string& text) { return Raw(text + "\n"); }
    // A tagged line: the tag, the length and the text.
    LegacyFileBuilder& Tagged(const std::string& text) {
        return U32(0x23871287).U32(static_cast<uint32_t>(text.size())).Raw(text);
    }
    // A parameter value in the 260-byte form.
    LegacyFileBuilder& PlainValue(const std::string& text) {
        std::string field(260, '\0');
        field.replace(0, text.size(), text);
        return Raw(field);
    }
    LegacyFileBuilder& FontValue(const QVFontBlock& font) {
        auto binary = font.ToBinary();
        return Raw(std::string(binary.begin(), binary.end()));
    }

    // The header: not used, its size, the version, not used, the picture count.
    LegacyFileBuilder& Header(uint32_t version, uint32_t pictures, uint32_t size = 20) {
        return U32(0).U32(size).U32(version).U32(0).U32(pictures);
    }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace qvtest
