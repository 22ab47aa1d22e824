// Pictures taken from a scanner or camera become files of their own in the user's data folder
// (quivera/Acquired), where they stay as long as an album may use them: the temporary folder is
// emptied by the system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::wizard {

// Writes a transferred bitmap (twain.h) as a new BMP file "ZR_<unique>.bmp" there, created
// exclusively; its path, or "" when it could not be written (nothing is left behind then).
std::string SaveAcquiredPicture(const std::vector<uint8_t>& bitmap);

}  // namespace qv::wizard
