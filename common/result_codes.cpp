#include "result_codes.h"

std::string GetErrorText(int code) {
    switch (code) {
    case QV_E_NOT_IMPLEMENTED: return "Method not implemented yet.";
    case QV_E_INVALID_PARAMETER: return "Parameter is not valid.";
    case QV_E_CREATE_FILE: return "Error while creating file";
    case QV_E_WRITE_FILE: return "Could not write into the file";
    case QV_E_READ_FILE: return "Could not read file";
    case QV_E_CLOSE_FILE: return "Could not close file";
    case QV_E_ALREADY_EXISTS: return "The specified item already exists";
    case QV_E_DISK_FULL: return "Not enough disk space";
    case QV_E_CREATE_FOLDER: return "Could not create folder";
    case QV_E_DELETE_FILE: return "Could not delete file";
    case QV_E_CORRUPTED: return "File is corrupted or file version is unsupported";
    case QV_E_NOT_FOUND: return "The specified item is not found";
    case QV_E_OUT_OF_RESOURCES: return "Out of system resources";
    case QV_E_INVALID_EXPRESSION: return "Invalid expression";
    case QV_E_FILE_REBUILD: return "Error file rebuild";
    case QV_E_FILE_NOT_FOUND: return "The specified file is not found";
    case QV_E_PATH_NOT_FOUND: return "Path does not exist";
    case QV_E_LOAD_LIBRARY: return "Could not load library";
    case QV_E_PLUGIN_FORMAT: return "Plugin format is unsupported";
    case QV_E_PLUGIN_INSTALLED: return "The specified plugin is already installed";
    case QV_E_PLUGIN_NOT_INSTALLED: return "Plugin is not properly installed";
    case QV_E_PLUGIN_ID: return "Plugin ID is invalid";
    case QV_E_TEMPLATE_INVALID: return "Template is invalid";
    case QV_E_REGISTRY: return "Could not access registry";
    case QV_E_RELATIVE_PATH: return "Could not restore relative image path";
    case QV_E_PLUGIN_VERSION:
        return "Plugin version %s is unsupported.\n\n"
               "Please download the latest version and build available from our website and "
               "upgrade your installation.\n\n"
               "Would you like to open the download page now?";
    default: return "Unexpected error";
    }
}
