// Rewrites any bytes as a script and checks that every line keeps its place.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lua50/source_rewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    std::string rewritten = lua50::RewriteSource(source);
    if (std::count(source.begin(), source.end(), '\n') != std::count(rewritten.begin(), rewritten.end(), '\n')) {
        abort();
    }
    bool untouched = source.find("for") == std::string_view::npos && source.find("[[") == std::string_view::npos &&
                     (source.empty() || source[0] != '#');
    if (untouched && rewritten != source) abort();
    return 0;
}
