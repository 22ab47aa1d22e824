#include "command_line.h"

#include <unistd.h>

#include "stream.h"
#include "text.h"

namespace lumivo {

std::vector<std::string> ReadListFile(const std::string& path) {
    std::vector<std::string> lines;
    std::vector<uint8_t> bytes;
    {
        StreamRef stream(OpenFileStream(path, FileMode::Read));
        if (!stream || !ReadAll(stream.get(), bytes)) return lines;
    }
    unlink(path.c_str());
    const std::string text = qv::DecodeFileText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument.starts_with("\\w")) {
            line.callerProcess = qv::AtoI(std::string_view(argument).substr(2));
        } else if (argument.starts_with("\\b")) {
            std::vector<std::string> list = ReadListFile(argument.substr(2));
            line.batchList.insert(line.batchList.end(), list.begin(), list.end());
        } else if (line.fileToOpen.empty()) {
            line.fileToOpen = argument;
        }
    }
    return line;
}

}  // namespace lumivo
