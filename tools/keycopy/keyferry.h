// Keyferry: copies one registry key, with all its sub-keys and values, to another place.
//
// Command line: keyferry SOURCE DESTINATION, two arguments, each a root's full name
// (HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS,
// in any case), a backslash and the path below it; every '/' counts as a backslash. Names, classes,
// value types and data are copied unchanged, sub-keys before the values of their key; an existing
// destination is merged into. The exit code is 0 after a copy, 1 when the copy failed (with the
// reason on standard error; what was copied stays) and 2 with the usage message.
#pragma once

#include <optional>
#include <string>

#include "registry.h"

namespace keyferry {

struct KeyPath {
    HKEY root = nullptr;
    std::string path;  // below the root, '\'-separated
};

struct CopyRequest {
    KeyPath source;
    KeyPath destination;
};

extern const char* const kUsage;

// The request that the arguments (without the program's name) make, or nullopt when the usage
// message is due.
std::optional<CopyRequest> ParseArguments(int count, const char* const* arguments);

// Copies source to destination; "" on success, else the message for the user. A destination
// below the source is refused before anything is written.
std::string CopyKey(const CopyRequest& request);

// The whole program: parses, copies, reports on standard error; answers the exit code.
int Run(int argc, const char* const* argv);

}  // namespace keyferry
