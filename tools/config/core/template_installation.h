// Installing a template for an installed plug-in from a template description (.td) or a theme
// package (.thm): finds the plug-in the template names, applies the version rules, refuses or
// replaces a template of the same name, and leaves the registration to the plug-in's own
// InstallTemplate through the plug-in manager. Every call uses a plug-in manager of its own.
#pragma once

#include <string>

#include "theme_package.h"

namespace knobwell {

struct InstallResult {
    int code = 0;             // 0 when installed, else a result code
    std::string versionText;  // the version the template asked for, for the version question
};

// The version a template needs, as plug-ins report theirs: major * 100 + minor * 10.
int RequiredVersion(int major, int minor);

// QV_E_PLUGIN_FORMAT when no such plug-in is installed, QV_E_PLUGIN_VERSION when it is too old,
// QV_E_TEMPLATE_INSTALLED when a template of that name is installed and overwrite is off.
InstallResult InstallTemplateInfoFile(const std::string& descriptionPath, bool overwrite);

// Unpacks the package into a private folder beside the plug-in's template folders and moves it
// into place only once it is complete, so a package that fails leaves the installed themes as
// they were. Module files in a package are never unpacked. QV_FAILED for a package that cannot
// be read or unpacked, a template name that is not a plain name, a plug-in without a template
// folder, or a registration that failed; QV_E_PLUGIN_FORMAT and QV_E_TEMPLATE_INSTALLED as above.
InstallResult InstallThemePackage(const std::string& packagePath, bool overwrite);

}  // namespace knobwell
