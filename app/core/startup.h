// The main program's start-up, in its fixed order, without any window:
//   1. first-start copy of the maker's keys from the machine-wide store to the user's;
//   2. (the toolkit starts: the program does that before calling here);
//   3. Application\Version written;
//   4. the album object loads the plug-ins; on failure the program says so and ends;
//   5. the accelerator tables (accelerators.h) and 6. the sheet and the command line follow in
//      the program, which then runs the sheet and, when it closes, releases the album.
#pragma once

#include <string>
#include <vector>

#include "album.h"
#include "registry.h"

namespace qv::wizard {

// Copies a key with everything below it from one root to the same or another path; false when
// the source cannot be opened or a part fails (what was copied stays).
bool CopyRegistryTree(HKEY sourceRoot, const std::string& sourcePath, HKEY destinationRoot,
                      const std::string& destinationPath);

// When the user has no Software\Marbrook\Quivera: copies the machine-wide Software\Marbrook
// whole when the user has no Software\Marbrook either, else the machine-wide Quivera, HTML and
// SWF keys below it. The copies' results are not looked at.
void CopyKeysForNewUser();

// Steps 1, 3 and 4. False after the plug-ins could not be loaded: the program then shows
// kFailedToInitialize and ends.
bool StartUp(CQuiveraImpl& album);

// The project named on the command line (argv without the program's name): the first argument
// that is not a switch, "" when there is none. A switch is a whole argument starting with '-',
// or with '/' when it is not a path (it holds no second '/' and names no existing file).
std::string ProjectToOpen(const std::vector<std::string>& arguments);

}  // namespace qv::wizard
