#include "keyferry.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "text.h"

namespace keyferry {

const char* const kUsage =
    "Usage:\n\tKeyferry \"path_from\" \"path_to\"\nExampe:\n\tKeyferry "
    "\"HKEY_CURRENT_USER\\Software\\Marbrook\"\"HKEY_CURRENT_USER\\Software\\Marbrook\"";

namespace {

struct RootName {
    const char* name;
    HKEY root;
};

const RootName kRootNames[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},   {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
};

std::optional<KeyPath> ParseKeyPath(std::string text) {
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    size_t backslash = text.find('\\');
    if (backslash == std::string::npos) return std::nullopt;
    std::string_view rootName = std::string_view(text).substr(0, backslash);
    for (const RootName& candidate : kRootNames) {
        if (qv::AsciiEqualsNoCase(candidate.name, rootName)) return KeyPath{candidate.root, text.substr(backslash + 1)};
    }
    return std::nullopt;
}

// The non-empty components of a key path, as the hive reads them.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// True when inner names a key strictly below outer.
bool LiesBelow(const KeyPath& inner, const KeyPath& outer) {
    if (inner.root != outer.root) return false;
    std::vector<std::string_view> below = Components(inner.path), above = Components(outer.path);
    if (below.size() <= above.size()) return false;
    for (size_t i = 0; i < above.size(); ++i) {
        if (!qv::AsciiEqualsNoCase(below[i], above[i])) return false;
    }
    return true;
}

std::string Failure(const std::string& what, LSTATUS status) {
    return "Keyferry: " + what + ": " + RegStatusText(status) + ".";
}

}  // namespace

std::optional<CopyRequest> ParseArguments(int count, const char* const* arguments) {
    if (count != 2 || !arguments[0] || !arguments[1]) return std::nullopt;
    std::optional<KeyPath> source = ParseKeyPath(arguments[0]);
    std::optional<KeyPath> destination = ParseKeyPath(arguments[1]);
    if (!source || !destination) return std::nullopt;
    return CopyRequest{*source, *destination};
}

std::string CopyKey(const CopyRequest& request) {
    // Copying a key into its own sub-key would copy the copy again and again.
    if (LiesBelow(request.destination, request.source)) {
        return "Keyferry: the destination key lies inside the source key; a key cannot be copied into itself.";
    }
    ScopedKey source, destination;
    LSTATUS status = RegOpenKey(request.source.root, request.source.path, KEY_READ, source.out());
    if (status != ERROR_SUCCESS) return Failure("cannot open the source key", status);
    status = RegCreateKey(request.destination.root, request.destination.path, KEY_READ | KEY_WRITE, destination.out());
    if (status != ERROR_SUCCESS) return Failure("cannot create the destination key", status);
    status = RegCopyTree(source.get(), destination.get());
    return status == ERROR_SUCCESS ? std::string() : Failure("the copy stopped part-way", status);
}

int Run(int argc, const char* const* argv) {
    try {
        std::optional<CopyRequest> request = ParseArguments(argc - 1, argv + 1);
        if (!request) {
            fprintf(stderr, "%s\n", kUsage);
            return 2;
        }
        std::string failure = CopyKey(*request);
        if (failure.empty()) return 0;
        fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    } catch (...) {
        fprintf(stderr, "Keyferry: out of memory.\n");
        return 1;
    }
}

}  // namespace keyferry
