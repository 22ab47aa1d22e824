// The probe plug-ins: real plug-in modules built for tests, exporting only the plug-in contract.
//
// Each records every call it gets by appending one line to the file named by the environment
// variable QV_PROBE_LOG (nothing when it is unset): its ID, a blank, the operation and its
// arguments separated by blanks, for example "Probe InstallTemplate /t/info.td 1". Operations:
// GetPluginInfo, CreateTemplateManager, GetTemplates, GetTemplatePreview <id>, ClosePreview,
// GetTemplateParams <id>, Generate <id>, LaunchAlbum <id> <folder>, GetAlbumUrl <id> <folder>,
// Release, HasFolderSupport <id>, InstallTemplate <path> <silent>, UninstallTemplate <id> <silent>.
//
// The good probe (target qv_probe_plugin, ID "Probe", company "Marbrook", version 160) lists the
// templates 10 "Probe One", 11 "Probe Two" (with a sub-folder per picture) and 12 "Probe Three";
// its preview of template t is "<t>/preview.jpg", its parameters one QV_EDIT "Title" defaulting to
// "Probe", its album address the folder followed by "/index.html"; Generate answers 0.
// InstallTemplate answers QV_E_TEMPLATE_INVALID for a path containing "invalid", else 0;
// UninstallTemplate answers 0 for its own ids, else QV_E_INVALID_PARAMETER.
//
// The other probes change one thing each: qv_probe_plugin_second (ID "ProbeTwo", company
// "Elsewhere"), qv_probe_without_info (no GetPluginInfo), qv_probe_info_false (GetPluginInfo
// answers false), qv_probe_without_manager (CreateTemplateManager gives none),
// qv_probe_without_install (no InstallTemplate or UninstallTemplate), qv_probe_empty_id (reports
// an empty ID).
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace qvtest {

// The lines recorded so far, in order; empty when nothing was recorded.
inline std::vector<std::string> ReadProbeLog(const std::string& path) {
    return Exists(path) ? Lines(ReadFile(path)) : std::vector<std::string>();
}

}  // namespace qvtest
