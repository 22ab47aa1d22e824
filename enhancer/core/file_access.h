// The read-only mark of a file, as the save step asks about it: a file whose owner may not write it
// (its mode bits, whoever runs the program; root passes every access check).
#pragma once

#include <string>

namespace lumivo {

enum class FileState { Missing, ReadOnly, Writable };

FileState FileStateOf(const std::string& path);
// Gives the owner the right to write the file; false when that fails.
bool ClearReadOnly(const std::string& path);

}  // namespace lumivo
