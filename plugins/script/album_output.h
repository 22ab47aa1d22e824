// Names that scripts give for files in the album. Each is confined to the album folder: a name
// that is absolute or climbs out of it is refused with a message in the script log.
#pragma once

#include <optional>
#include <string>

#include <lua.hpp>

namespace tessary {

// The name with '/' separators, inside the album folder; nothing, with a message naming
// function, for a name that would lead outside.
std::optional<std::string> ConfinedAlbumName(lua_State* L, const char* function, const std::string& name);

// The host's output path of a name (the album folder, '/', the confined name); nothing when the
// name is refused or there is no host. The empty name is the album folder itself when albumFolder
// is set.
std::optional<std::string> AlbumOutputPath(lua_State* L, const char* function, const std::string& name,
                                           bool albumFolder);

}  // namespace tessary
