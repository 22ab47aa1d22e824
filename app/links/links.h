// Opening web and mail addresses from the programs' windows and shell commands.
//
// Only http, https and mailto addresses are opened, through the desktop's default application
// (xdg-open run to completion, so that a failure can drive a fall-back). A ".url" shortcut file
// is read for its address, which is then held to the same rule.
#pragma once

#include <optional>
#include <string>

namespace qv::links {

// True for an http or https address with a host, or a mailto address with a recipient (the
// scheme in any case).
bool IsOpenableAddress(const std::string& address);

// The URL= of a ".url" shortcut file's [InternetShortcut] section; nullopt when it has none.
std::optional<std::string> ReadUrlFile(const std::string& path);

// The result of opening an address, in the shell's numbering: above 32 when it was opened,
// else 31 (no application for it, also for an address that may not be opened), 2 (not found),
// 0 (out of resources) or the opener's own failure.
int OpenAddress(const std::string& address);
inline bool Opened(int result) {
    return result > 32;
}

// Opens a local file (a help page, a log) the same way; true when it was opened.
bool OpenLocalFile(const std::string& path);

}  // namespace qv::links
