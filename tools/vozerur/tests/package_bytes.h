// Theme packages built byte by byte, written out independently of the library's encoder.
#pragma once

#include <cstdint>
#include <string>

namespace thmtest {

class PackageBytes {
public:
    PackageBytes& Header(const std::string& name, const std::string& pluginName, const std::string& description,
                         uint16_t major, uint16_t minor, uint32_t headerSize = 204, uint32_t format = 1) {
        U32(headerSize);
        U32(format);
        Text(name);
        Text(pluginName);
        Text(description);
        U16(major);
        U16(minor);
        return *this;
    }
    // A record of any size and name, without data.
    PackageBytes& Record(uint32_t size, const std::string& name) {
        U32(size);
        Text(name);
        return *this;
    }
    PackageBytes& File(const std::string& name, const std::string& contents) {
        Record(static_cast<uint32_t>(contents.size()), name);
        bytes_ += contents;
        bytes_ += '\xFF';
        return *this;
    }
    PackageBytes& Folder(const std::string& name) { return Record(0, name); }
    PackageBytes& End(const std::string& name = ".") { return Record(0, name); }
    PackageBytes& Raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }

    const std::string& bytes() const { return bytes_; }

private:
    void U16(uint16_t value) {
        bytes_ += static_cast<char>(value & 0xFF);
        bytes_ += static_cast<char>(value >> 8);
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value & 0xFFFF));
        U16(static_cast<uint16_t>(value >> 16));
    }
    // A 64-byte field: the text, then NULs; a 64-byte text fills it with no NUL.
    void Text(const std::string& text) {
        std::string field = text.substr(0, 64);
        field.resize(64, '\0');
        bytes_ += field;
    }

    std::string bytes_;
};

}  // namespace thmtest
