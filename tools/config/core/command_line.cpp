#include "command_line.h"

#include <algorithm>
#include <string_view>

#include "text.h"

namespace knobwell {
namespace {

bool IsSwitch(std::string_view argument, char letter) {
    return argument.size() == 2 && argument[0] == '-' && qv::AsciiLower(argument[1]) == letter;
}

// Case-sensitive, as "-u" and "-c" always were.
bool Holds(const std::vector<std::string>& arguments, std::string_view exact) {
    return std::find(arguments.begin(), arguments.end(), exact) != arguments.end();
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && qv::AsciiEqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// A switch is a short option such as "-x"; a file name that begins with '-' is written "./-x".
bool LooksLikeSwitch(std::string_view argument) { return argument.size() >= 2 && argument[0] == '-'; }

Command PluginInstallation(std::vector<std::string>::const_iterator next, std::vector<std::string>::const_iterator end) {
    Command command;
    if (next != end && IsSwitch(*next, 's')) ++next;  // a second "-s" here does not make it silent
    if (next == end || next->empty()) {
        command.job = Job::Nothing;
        return command;
    }
    command.job = Job::InstallPlugin;
    command.pluginPath = *next++;
    if (next != end) command.templateFolder = *next++;
    for (; next != end; ++next) {
        if (!next->empty()) command.templates.push_back(*next);
    }
    return command;
}

}  // namespace

bool IsThemePackagePath(const std::string& path) { return EndsWithNoCase(path, ".thm"); }
bool IsTemplateDescriptionPath(const std::string& path) { return EndsWithNoCase(path, ".td"); }

Command ParseCommandLine(const std::vector<std::string>& arguments) {
    Command command;
    if (arguments.empty()) return command;
    auto next = arguments.begin();
    const bool silent = IsSwitch(*next, 's');
    if (silent) ++next;
    const std::vector<std::string> rest(next, arguments.end());

    if (Holds(rest, "-u")) {
        command.job = Holds(rest, "-c") ? Job::UninstallPlugins : Job::ShowSheet;
    } else if (!rest.empty() && IsSwitch(rest.front(), 'i')) {
        command = PluginInstallation(rest.begin() + 1, rest.end());
    } else {
        auto file = std::find_if(rest.begin(), rest.end(), [](const std::string& a) { return !LooksLikeSwitch(a); });
        if (file == rest.end() || file->empty()) {
            command.job = Job::Nothing;
        } else if (IsThemePackagePath(*file) || IsTemplateDescriptionPath(*file)) {
            command.job = Job::InstallFile;
            command.file = *file;
        }
    }
    command.silent = silent;
    return command;
}

Command ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return ParseCommandLine(arguments);
}

}  // namespace knobwell
