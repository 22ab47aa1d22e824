// Splits the input at its first NUL into two arguments and parses them as Keyferry's command line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "keyferry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t split = text.find('\0');
    std::string first = text.substr(0, split);
    std::string second = split == std::string::npos ? std::string() : text.substr(split + 1);
    const char* arguments[] = {first.c_str(), second.c_str()};
    keyferry::ParseArguments(2, arguments);
    return 0;
}
