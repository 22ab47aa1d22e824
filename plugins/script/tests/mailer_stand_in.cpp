// The e-mail sender as the script tests see it: records its working folder and arguments in the
// file named by PROBE_OUTPUT (the folder, a NUL, then each argument followed by a NUL), and the text
// of the page it was asked to mail (its last argument) at that name with ".page" appended, at the
// moment it starts. Each record is written under a temporary name and renamed, so that it appears
// complete.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::string partial = path + ".partial";
    FILE* file = fopen(partial.c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written && rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* output = getenv("PROBE_OUTPUT");
    if (!output) return 0;
    if (argc > 1) {
        std::ifstream page(argv[argc - 1], std::ios::binary);
        std::string text = page ? std::string(std::istreambuf_iterator<char>(page), {}) : "(missing)";
        if (!WriteWhole(std::string(output) + ".page", text)) return 121;
    }
    char folder[PATH_MAX];
    std::string record = getcwd(folder, sizeof folder) ? folder : "?";
    record += '\0';
    for (int i = 1; i < argc; ++i) {
        record += argv[i];
        record += '\0';
    }
    return WriteWhole(output, record) ? 0 : 121;
}
