// Saves an edited body back into any page (the input is the page, a NUL, and the new body) and
// checks that nothing outside the body changes: an untouched page comes back byte for byte, and
// an edited one keeps the bytes before the body tag and after the body's end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "edited_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view page = input.substr(0, split);
    std::string_view content = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    postrel::EngineBody loaded{"<body>", "as loaded"};
    if (postrel::SaveBackPage(page, loaded, loaded, "engine") != page) abort();

    postrel::EngineBody edited{"<body>", std::string(content)};
    if (edited == loaded) return 0;
    std::string saved = postrel::SaveBackPage(page, loaded, edited, "engine");
    postrel::BodyRange body = postrel::FindBody(page);
    if (!body.found) {
        if (saved != "engine") abort();
    } else {
        if (body.tagBegin >= body.tagEnd || body.tagEnd > body.contentEnd || body.contentEnd > page.size()) abort();
        std::string_view before = page.substr(0, body.tagEnd);
        std::string_view after = page.substr(body.contentEnd);
        if (saved.compare(0, before.size(), before) != 0) abort();
        if (saved.size() < after.size() || saved.compare(saved.size() - after.size(), after.size(), after) != 0) abort();
    }
    postrel::RelativeLocalAddresses(page, "/album");
    return 0;
}
