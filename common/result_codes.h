// Result codes of the album core, the plug-in manager, the template installers and the
// configuration tool: 0 is success, failures are negative. GetErrorText gives the text the
// user sees.
#pragma once

#include <string>

constexpr int QV_OK = 0;
constexpr int QV_FAILED = -1;            // plain failure or cancellation
constexpr int QV_SAVE_CANCELLED = 1223;  // the user cancelled saving a project

constexpr int QV_E_NOT_IMPLEMENTED = -1000;
constexpr int QV_E_INVALID_PARAMETER = -1001;
constexpr int QV_E_CREATE_FILE = -1002;
constexpr int QV_E_WRITE_FILE = -1003;
constexpr int QV_E_READ_FILE = -1004;
constexpr int QV_E_CLOSE_FILE = -1005;
constexpr int QV_E_ALREADY_EXISTS = -1006;
constexpr int QV_E_DISK_FULL = -1007;
constexpr int QV_E_CREATE_FOLDER = -1008;
constexpr int QV_E_DELETE_FILE = -1009;
constexpr int QV_E_CORRUPTED = -1010;
constexpr int QV_E_NOT_FOUND = -1011;
constexpr int QV_E_OUT_OF_RESOURCES = -1015;
constexpr int QV_E_INVALID_EXPRESSION = -1016;
constexpr int QV_E_FILE_REBUILD = -1017;
constexpr int QV_E_FILE_NOT_FOUND = -1018;
constexpr int QV_E_PATH_NOT_FOUND = -1019;
constexpr int QV_E_LOAD_LIBRARY = -1020;
constexpr int QV_E_PLUGIN_FORMAT = -1021;
constexpr int QV_E_PLUGIN_INSTALLED = -1022;
constexpr int QV_E_PLUGIN_NOT_INSTALLED = -1023;
constexpr int QV_E_PLUGIN_ID = -1024;
constexpr int QV_E_TEMPLATE_INVALID = -1025;
constexpr int QV_E_REGISTRY = -1026;
constexpr int QV_E_RELATIVE_PATH = -1027;
constexpr int QV_E_TEMPLATE_INSTALLED = -1028;  // callers answer it with an overwrite question
constexpr int QV_E_PLUGIN_VERSION = -1029;      // its text holds a %s for the version

// The fixed English text of a code; "Unexpected error" for every code without one.
std::string GetErrorText(int code);
