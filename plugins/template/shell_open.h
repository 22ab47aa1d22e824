// Opening a document or web address with the desktop's default application.
#pragma once

#include <string>

namespace qv::tmpl {

// Runs xdg-open on target to completion, in workingFolder ("" keeps the current one). True when
// it reports success.
bool ShellOpen(const std::string& target, const std::string& workingFolder = {});

}  // namespace qv::tmpl
