// The command line as the mailer reads it from the text a script theme wrote into a file: split
// into arguments, then parsed. Whatever the text, the page, the subject and the output file are
// each one whole argument that is no switch, and file mode comes only from an L switch.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "process.h"
#include "text.h"

namespace {

bool IsSwitch(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

bool IsPlainArgumentOf(const std::vector<std::string>& arguments, const std::string& value) {
    return value.empty() || std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
               return argument == value && !IsSwitch(argument);
           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments = qv::SplitCommandLine(text);
    postrel::MyCommandLineInfo info = postrel::ParseMailerCommandLine(arguments);
    for (const std::string* value : {&info.pageFile, &info.subject, &info.outputFile}) {
        if (!IsPlainArgumentOf(arguments, *value)) abort();
    }
    bool fileSwitch = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return IsSwitch(argument) && qv::AsciiUpper(argument[1]) == 'L';
    });
    if (info.fileMode != fileSwitch) abort();
    return 0;
}
