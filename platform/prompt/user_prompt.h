// The process-wide prompt through which every module asks the user, as the system's message
// box once did. The program installs its dialogs; until then (and in tests that install
// nothing) messages go to standard error and questions take their safe answer: No, Cancel, or
// Ok for a plain message, and every dialog is cancelled.
#pragma once

#include "export.h"
#include "user_interaction.h"

// Installs the prompt that every module uses; null restores the headless one.
QV_EXPORT void SetUserPrompt(IUserPrompt* prompt);
QV_EXPORT IUserPrompt& UserPrompt();
