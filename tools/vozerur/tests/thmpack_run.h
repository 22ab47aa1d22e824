// Running thmpack as a program, and file contents for packing.
#pragma once

#include <string>
#include <vector>

namespace thmtest {

struct ThmpackRun {
    int exitCode = -1;   // -1 when it could not be started or did not exit
    std::string output;  // its standard output and error together
};

// Runs thmpack with the arguments in folder cwd.
ThmpackRun RunThmpack(const std::vector<std::string>& arguments, const std::string& cwd);

// Every byte value in turn, NUL and 0xFF among them.
std::string Binary(size_t length);

}  // namespace thmtest
