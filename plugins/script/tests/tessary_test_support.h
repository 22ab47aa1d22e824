// Fixtures of the script plug-in's tests: script files, the texts of files and what the stand-in
// e-mail sender recorded.
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace tessary_test {

// Writes a script file and answers its path.
std::string WriteScript(const qvtest::TempFolder& folder, const std::string& name, const std::string& source);

// The text of a file, or "(missing)" when there is none.
std::string FileText(const std::string& path);

// What the stand-in e-mail sender recorded at path, once it appears (a minute at most): its working
// folder, then each argument; empty when nothing was recorded.
std::vector<std::string> WaitForRecord(const std::string& path);

}  // namespace tessary_test
