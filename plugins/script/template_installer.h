// Installing and removing script templates. Nothing is registered: a template is installed when
// its scripts lie below the template folder, where the next scan finds them.
#pragma once

namespace tessary {

// Installs the template whose description file (.td) is path, or whose folder path is (its
// info.td): the description's folder is copied into the template folder under the General Name,
// keeping files that exist there already. With no path the user chooses a description file,
// unless silent. 0 or a result code: -1011 nothing chosen (or nothing given when silent), -1018
// no description file, -1025 a Name that is empty or not a single folder name, -1023 no template
// folder, or the code of the copy (-1001 when the template folder lies inside the template's).
int InstallScriptTemplate(const char* path, bool silent);

// Deletes the template's script and its preview picture (the log stays); a fresh load scans
// first. 0, -1011 for an unknown id, -1009 when a file could not be deleted.
int UninstallScriptTemplate(int templateId);

}  // namespace tessary
