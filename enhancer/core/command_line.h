// Lumivo's command line, as the wizard builds it: "\w" followed by the wizard's process id (to
// tell after every save), "\b" followed by a list file of pictures (one full path a line, read
// and then deleted), anything else a single picture to open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumivo {

struct CommandLine {
    int64_t callerProcess = 0;            // 0: nobody to tell
    std::vector<std::string> batchList;   // the pictures of a list file
    std::string fileToOpen;               // the first other argument
};

// The arguments after the program's name. A list file that cannot be read is ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Every non-empty line of a list file, whole, without its line end ("\n" or "\r\n"); the file is
// deleted afterwards. Empty when it cannot be read.
std::vector<std::string> ReadListFile(const std::string& path);

}  // namespace lumivo
