// Tessary, the template plug-in whose templates are album scripts in Lua: the four exports of a
// plug-in module (plugin_contract.h). Everything else in the module is hidden.
//
// The template folder is DefaultTemplateFolder of the plug-in's registration (template_folder.h);
// every ".lua" script below it is a template (template_catalog.h), run by the script host
// (script_host.h) with the Lua 5.0 layer (lua50/lua50.h). The script classes are registered in
// script_classes.h, bound through script_class.h; the theme that comes with the plug-in lies in
// themes/. Scripts draw text into pictures only in a host program that has a QGuiApplication.
#pragma once

#include "plugin_contract.h"

extern "C" {
// ID "Advanced", name "Advanced themes", version 160, company "Marbrook"; false for no record.
QV_EXPORT bool GetPluginInfo(QVPluginInfo* info);
// Stores a new template manager (null when none could be made); 0, or -1001 for no pointer.
QV_EXPORT int CreateTemplateManager(IAlbumTemplateManager** manager);
// Installs a template from its description file or folder (template_installer.h).
QV_EXPORT int InstallTemplate(const char* path, int silent);
// Removes a template's script and preview picture (template_installer.h).
QV_EXPORT int UninstallTemplate(int templateId, int silent);
}
