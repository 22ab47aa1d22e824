// A program for the process tests: records its working folder and arguments in the file named by
// PROBE_OUTPUT (the folder, a NUL, then each argument followed by a NUL), written under a
// temporary name and renamed so that the file appears complete, then exits with PROBE_EXIT.
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* output = getenv("PROBE_OUTPUT");
    if (output) {
        char folder[PATH_MAX];
        std::string record = getcwd(folder, sizeof folder) ? folder : "?";
        record += '\0';
        for (int i = 1; i < argc; ++i) {
            record += argv[i];
            record += '\0';
        }
        std::string partial = std::string(output) + ".partial";
        FILE* file = fopen(partial.c_str(), "wb");
        if (!file) return 120;
        bool written = fwrite(record.data(), 1, record.size(), file) == record.size();
        if (fclose(file) != 0 || !written || rename(partial.c_str(), output) != 0) return 121;
    }
    const char* exitCode = getenv("PROBE_EXIT");
    int code = 0;
    if (exitCode) std::from_chars(exitCode, exitCode + strlen(exitCode), code);
    return code;
}
