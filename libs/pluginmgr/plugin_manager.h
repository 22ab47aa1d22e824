// Mountwell: registers, loads, enumerates and removes template plug-ins and their templates.
//
// Registration lies under HKEY_CURRENT_USER\software\Marbrook\Quivera\Plugins: one sub-key per
// plug-in, named by its ID, holding the texts Name, Path (the module path exactly as given when
// it was installed), Description, Company and, when one was given, DefaultTemplateFolder. A
// plug-in's own settings lie under software\<Company>\<ID> and go with it when it is removed.
//
// A relative Path is taken relative to the folder of the running program (see module.h), when
// the plug-in is installed and whenever it is loaded; the registration keeps it as given.
//
// Indexes are positions in the list EnumPlugins gives. Every member but EnumPlugins enumerates
// into a private list and releases it before returning, so a module may be loaded more than once
// at a time; each load is matched by one free. Results are the codes of result_codes.h; nothing is
// shown to the user. A manager and the lists it fills are used on one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export.h"
#include "qv_types.h"

class CReg;

class QV_EXPORT CPluginManager {
public:
    CPluginManager();
    // Copies get a registry object of their own.
    CPluginManager(const CPluginManager& other);
    CPluginManager& operator=(const CPluginManager& other);
    virtual ~CPluginManager();

    // Makes the registry object once and keeps silent, which is passed to every call of a
    // plug-in's InstallTemplate and UninstallTemplate. False when the object could not be made.
    bool Init(bool silent);

    // Releases plugins, then loads every registered plug-in in registry order and appends one
    // record each: ID, Name, Path, Description, Company and DefaultTemplateFolder from the
    // registration, Version from the plug-in, its template manager and module. A module that
    // cannot be loaded or gives no manager is left out. QV_E_PLUGIN_FORMAT when a module lacks
    // GetPluginInfo or it answers false: the records before it stay (loaded), the rest are not read.
    int EnumPlugins(std::vector<CPluginInfo>& plugins);
    // Releases every manager, frees every module and empties the list.
    void ReleasePlugins(std::vector<CPluginInfo>& plugins);

    // Registers the module at modulePath under the ID it reports; index becomes its position.
    // QV_E_LOAD_LIBRARY, QV_E_PLUGIN_FORMAT (no identity, or an empty ID), QV_E_PLUGIN_INSTALLED
    // (index = the registered one's position, nothing changed) or QV_E_PLUGIN_NOT_INSTALLED.
    int InstallPlugin(std::string modulePath, int& index, std::string defaultTemplateFolder);
    // Removes the plug-in at index: its templates through its UninstallTemplate export, its own
    // settings key, then its registration. Works for a plug-in listed before a broken one too.
    // QV_E_PLUGIN_FORMAT (no UninstallTemplate export), QV_E_PLUGIN_NOT_INSTALLED, QV_E_PLUGIN_ID
    // or QV_E_REGISTRY.
    int UnInstallPlugin(int index);
    // Calls the plug-in's own export; its result, QV_E_PLUGIN_FORMAT or QV_E_PLUGIN_ID.
    int InstallTemplate(int index, std::string templatePath);
    int UnInstallTemplate(int index, int templateId);
    // Appends the plug-in's templates to templates; its manager's result, or QV_E_PLUGIN_ID.
    int EnumTemplates(int index, qv_vector<TemplateInfo>& templates);
    int dummy();

    // The registrations as stored, in registry order, without loading anything (no Version,
    // manager or module); for removing plug-ins whose module is broken or missing. 0.
    int EnumRegisteredPlugins(std::vector<CPluginInfo>& plugins);
    // Removes the registration named id whether or not its module works: when the module loads
    // and has the export, its templates are removed first; then its own settings key and the
    // registration. QV_E_PLUGIN_ID when no such registration exists, QV_E_REGISTRY.
    int UnInstallPluginEntry(const std::string& id);

private:
    bool QueryTemplateManager(CPluginInfo& info);
    int RemovePlugin(CPluginInfo& info);

    std::unique_ptr<CReg> reg;
    bool silent = false;
};
