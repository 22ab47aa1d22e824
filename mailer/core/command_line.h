// Postrel's command line, as the script theme that starts it writes it.
//
// A switch is a whole argument written with '-' and recognised by its first letter in either
// case: L writes the message into a file instead of opening the window, S makes the next plain
// argument the subject, O the next plain argument the output file. Other switches are ignored.
// The first plain argument that no S or O claims is the page to send. Paths are taken as given.
#pragma once

#include <string>
#include <vector>

namespace postrel {

struct MyCommandLineInfo {
    bool fileMode = false;
    std::string subject;
    std::string outputFile;
    std::string pageFile;
};

// arguments without the program name.
MyCommandLineInfo ParseMailerCommandLine(const std::vector<std::string>& arguments);

}  // namespace postrel
