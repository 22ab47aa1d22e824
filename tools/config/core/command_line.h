// Knobwell's command line, parsed from the argument vector. Switches are whole arguments written
// with '-': a leading "-s" for silent operation, "-i" with a plug-in and its templates, "-u" with
// "-c" to remove every plug-in. Anything else is a path, whatever characters it holds.
#pragma once

#include <string>
#include <vector>

namespace knobwell {

enum class Job {
    ShowSheet,        // no arguments, or nothing to install: the settings sheet
    Nothing,          // a switch without what it needs: the program just ends
    InstallFile,      // a theme package (.thm) or a template description (.td)
    InstallPlugin,    // a plug-in with its templates, or with every template in a folder
    UninstallPlugins  // every plug-in and its templates
};

struct Command {
    Job job = Job::ShowSheet;
    bool silent = false;
    std::string file;                   // InstallFile: the .thm or .td path
    std::string pluginPath;             // InstallPlugin
    std::string templateFolder;         // InstallPlugin: the plug-in's default template folder
    std::vector<std::string> templates; // InstallPlugin: description paths, in order
};

// The arguments after the program name.
Command ParseCommandLine(const std::vector<std::string>& arguments);
Command ParseCommandLine(int argc, const char* const* argv);

// Whether a file name ends in ".thm" or ".td", in any case.
bool IsThemePackagePath(const std::string& path);
bool IsTemplateDescriptionPath(const std::string& path);

}  // namespace knobwell
