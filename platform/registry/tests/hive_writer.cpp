// Test helper: writes COUNT values named PREFIX0..PREFIXn under HKEY_CURRENT_USER\KEY, opening the
// key afresh for each, so that several of it can race on one store. Exits 1 on the first failure.
#include <cstdio>
#include <optional>
#include <string>

#include "registry.h"
#include "text.h"

int main(int argc, char** argv) {
    std::optional<int> count = argc == 4 ? qv::ParseInt(argv[3]) : std::nullopt;
    if (!count) {
        fprintf(stderr, "usage: hive_writer KEY PREFIX COUNT\n");
        return 2;
    }
    for (int i = 0; i < *count; ++i) {
        HKEY key = nullptr;
        LSTATUS status = RegCreateKey(HKEY_CURRENT_USER, argv[1], KEY_ALL_ACCESS, &key);
        if (status == ERROR_SUCCESS) status = RegSetDword(key, argv[2] + std::to_string(i), static_cast<uint32_t>(i));
        if (key) RegCloseKey(key);
        if (status != ERROR_SUCCESS) {
            fprintf(stderr, "hive_writer: write %d failed: %s\n", i, RegStatusText(status).c_str());
            return 1;
        }
    }
    return 0;
}
