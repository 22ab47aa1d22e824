// Starting other programs: the stand-in for WinExec, CreateProcess and the shell's open verb.
//
// A program is always started from an argument vector, never through a shell, so no text that
// reaches it is read as shell syntax. A program named without a '/' is looked up in PATH (empty
// PATH entries, which would mean the current folder, are skipped); any other path is used as it
// is. The window-shown flag of the Windows calls has no meaning here. A working folder of "" keeps
// the caller's; a working folder that does not exist makes the start fail.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Starts a program and returns at once. The program runs detached: it is not the caller's child,
// so nothing needs to wait for it and it never lingers as a zombie. True when the program itself
// was started (its file found and executed).
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = {});

// Runs a program to completion: its exit status (0-255), or -1 when it could not be started or
// was ended by a signal.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder = {});

// Opens a document, folder or web address with the desktop's default application: runs
// xdg-open to completion, so that its result can drive a fall-back. True when xdg-open reports
// success; false when it fails or is not installed.
bool ShellOpen(const std::string& target, const std::string& workingFolder = {});

// The absolute path of a program named without a '/', found in PATH; "" when none is found.
std::string FindProgram(std::string_view name);

// Splits a command-line text into arguments as a Windows program reads its command line: blanks
// separate arguments (line ends count as blanks, so a text read from a file may end in one);
// double quotes group and are removed; inside quotes "" is a literal quote; 2n backslashes before
// a quote give n backslashes, 2n+1 give n and a literal quote; other backslashes are kept.
std::vector<std::string> SplitCommandLine(std::string_view text);

}  // namespace qv
