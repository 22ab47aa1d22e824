// The splitting of a command-line text read from a file (what LaunchEml hands the e-mail sender):
// any text splits into arguments that, quoted the way a Windows program's command line quotes
// them, split back into the same arguments; and any list of arguments (the input cut at NUL
// bytes) survives being quoted and split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

namespace {

// One argument as a command line writes it: bare when it holds no blank or quote, otherwise in
// quotes with each quote escaped and the backslashes before a quote (or the closing one) doubled.
std::string Quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\r\n\"") == std::string::npos) return argument;
    std::string text = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, '\\');
    return text + "\"";
}

std::string CommandLine(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + Quoted(argument);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> split = qv::SplitCommandLine(input);
    if (qv::SplitCommandLine(CommandLine(split)) != split) abort();

    std::vector<std::string> arguments;
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\0', start);
        if (end == std::string_view::npos) end = input.size();
        arguments.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    if (qv::SplitCommandLine(CommandLine(arguments)) != arguments) abort();
    return 0;
}
