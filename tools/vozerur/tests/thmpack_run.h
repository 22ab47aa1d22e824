// Running thmpack as a program, and file contents for packing.
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace thmtest {

using ThmpackRun = qvtest::ProgramRun;

// Runs thmpack with the arguments in folder cwd.
ThmpackRun RunThmpack(const std::vector<std::string>& arguments, const std::string& cwd);

// Every byte value in turn, NUL and 0xFF among them.
std::string Binary(size_t length);

}  // namespace thmtest
