// Where the plug-in's templates lie, as the plug-in's registration says.
#pragma once

#include <optional>
#include <string>

namespace tessary {

// DefaultTemplateFolder of the plug-in's registration (Plugins\Advanced under the product key)
// of the current user, else of the machine. Only when neither key exists, the HTML plug-in's
// folder with its last four characters (after any trailing separator) replaced by "Advanced":
// its sibling folder. Nothing when no key opens or the key that opened holds no folder.
std::optional<std::string> FindTemplateFolder();

}  // namespace tessary
