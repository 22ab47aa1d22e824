// The user's folders that publishing writes into.
#pragma once

#include <string>

namespace qv::publish {

// $XDG_STATE_HOME/quivera (made when missing); "" when there is no home.
std::string UserStateFolder();
// $XDG_DATA_HOME/quivera/private (made when missing, mode 0700); "" when there is no home.
std::string UserPrivateDataFolder();
// A new empty file only this user can read, in a private temporary folder; its descriptor (or
// -1) and its path in *path. RemovePrivateTempFile removes both.
int CreatePrivateTempFile(std::string* path);
void RemovePrivateTempFile(const std::string& path);

}  // namespace qv::publish
