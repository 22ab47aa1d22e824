// Mountwell's batch functions: installing a plug-in together with its templates in one call,
// removing every installed plug-in, and three wrappers of CPluginManager members. Plain
// functions exported under their unmangled names, for the configuration tool's command line.
// Each call makes and initialises a plug-in manager of its own for its duration; when that
// fails the answer is QV_E_LOAD_LIBRARY. Template descriptions are not read here: each template
// path goes to the plug-in's own InstallTemplate, and its result is not reported.
#pragma once

#include "export.h"

extern "C" {

// Installs the plug-in (or finds it installed), then each template path in order, up to a null
// or empty entry. 0, or the plug-in installation's or enumeration's failure.
QV_EXPORT int BatchInstall(const char* pluginPath, const char* const* templatePaths, const char* defaultTemplateFolder);
// The same, silent, with folder as the default template folder and as the template paths every
// description file below it: a file whose extension begins with ".td", in any case.
QV_EXPORT int BatchInstallFolder(const char* pluginPath, const char* folder);
// Removes every registered plug-in with its templates and settings, also those whose module is
// missing or broken. 0, or the code of the first removal that failed (the rest stay).
QV_EXPORT int BatchUnInstall();
QV_EXPORT int InstallTemplate(int pluginIndex, const char* templatePath);
QV_EXPORT int UnInstallTemplate(int pluginIndex, int templateId);
QV_EXPORT int UnInstallPlugin(int pluginIndex);
// Always true.
QV_EXPORT bool ShowDialogs();

}  // extern "C"
