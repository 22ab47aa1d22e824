// Opens arbitrary bytes as a theme package, unpacks it into a private folder and stops when
// anything appeared outside the destination.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "theme_package.h"

namespace {

namespace fs = std::filesystem;

// A private folder holding the package and, three folders down, the destination.
class Workspace {
public:
    Workspace() {
        std::string pattern = fs::temp_directory_path().string() + "/thm-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string Package() const { return root_ + "/package.thm"; }
    std::string Destination() const { return root_ + "/a/b/dest"; }

    // Aborts when the workspace holds anything but the package, the destination's parents and
    // what lies inside the destination, or a link anywhere; then empties the destination.
    void CheckAndClear() const {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
            std::string relative = fs::relative(entry.path(), root_).generic_string();
            bool allowed = relative == "package.thm" || relative == "a" || relative == "a/b" ||
                           relative == "a/b/dest" || relative.starts_with("a/b/dest/");
            if (!allowed || entry.is_symlink()) {
                std::fprintf(stderr, "written outside the destination: %s\n", relative.c_str());
                std::abort();
            }
        }
        fs::remove_all(root_ + "/a");
    }

private:
    std::string root_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workspace workspace;
    {
        std::ofstream out(workspace.Package(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }
    qv::CThemePackage package;
    if (package.Open(workspace.Package())) package.Extract(workspace.Destination());
    workspace.CheckAndClear();
    return 0;
}
