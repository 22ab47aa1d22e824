#include "command_line.h"

#include "text.h"

namespace postrel {

MyCommandLineInfo ParseMailerCommandLine(const std::vector<std::string>& arguments) {
    enum class Pending { None, Subject, OutputFile };
    MyCommandLineInfo info;
    Pending pending = Pending::None;
    for (const std::string& argument : arguments) {
        if (argument.size() > 1 && argument[0] == '-') {
            switch (qv::AsciiUpper(argument[1])) {
                case 'L': info.fileMode = true; break;
                case 'S': pending = Pending::Subject; break;
                case 'O': pending = Pending::OutputFile; break;
                default: break;
            }
            continue;
        }
        if (pending == Pending::Subject) {
            info.subject = argument;
        } else if (pending == Pending::OutputFile) {
            info.outputFile = argument;
        } else if (info.pageFile.empty()) {
            info.pageFile = argument;
        }
        pending = Pending::None;
    }
    return info;
}

}  // namespace postrel
