// The installation jobs Knobwell runs without a window of its own: a theme package or template
// description, a plug-in with its templates, or removing every plug-in. Messages and questions
// go through the prompt; silent mode keeps the success message and the file installs' error
// messages back, never the update question.
#pragma once

#include <string>

#include "command_line.h"
#include "user_interaction.h"

namespace knobwell {

inline constexpr const char* kInstalledText = "Theme package was successfully installed.";
inline constexpr const char* kUpdateQuestion = "The specified theme is already installed.\r\nDo you wish to update it?";
inline constexpr const char* kNotInstalledText = "The theme was not installed.";

// Runs an installation job (not ShowSheet). downloadPage is opened when the user asks for a newer
// plug-in. The program's exit status: 0 when the job did what was asked, else 1.
int RunInstallation(const Command& command, IUserPrompt& prompt, const std::string& downloadPage);

}  // namespace knobwell
