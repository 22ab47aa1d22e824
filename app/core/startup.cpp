#include "startup.h"

#include "paths.h"
#include "registry.h"
#include "settings.h"

namespace qv::wizard {

namespace {

constexpr const char* kMakerKey = "Software\\Marbrook";
constexpr const char* kKeysForNewUser[] = {"Software\\Marbrook\\Quivera", "Software\\Marbrook\\HTML",
                                           "Software\\Marbrook\\SWF"};

bool UserKeyExists(const char* path) {
    ScopedKey key;
    return RegOpenKey(HKEY_CURRENT_USER, path, KEY_READ, key.out()) == ERROR_SUCCESS;
}

bool IsSwitch(const std::string& argument) {
    if (argument.size() < 2) return false;
    if (argument[0] == '-') return true;
    return argument[0] == '/' && argument.find('/', 1) == std::string::npos && !FileExists(argument);
}

}  // namespace

bool CopyRegistryTree(HKEY sourceRoot, const std::string& sourcePath, HKEY destinationRoot,
                      const std::string& destinationPath) {
    ScopedKey source;
    if (RegOpenKey(sourceRoot, sourcePath, KEY_READ, source.out()) != ERROR_SUCCESS) return false;
    ScopedKey destination;
    if (RegCreateKey(destinationRoot, destinationPath, KEY_ALL_ACCESS, destination.out()) != ERROR_SUCCESS)
        return false;
    return RegCopyTree(source.get(), destination.get()) == ERROR_SUCCESS;
}

void CopyKeysForNewUser() {
    if (UserKeyExists(kKeysForNewUser[0])) return;
    if (!UserKeyExists(kMakerKey)) {
        CopyRegistryTree(HKEY_LOCAL_MACHINE, kMakerKey, HKEY_CURRENT_USER, kMakerKey);
        return;
    }
    for (const char* path : kKeysForNewUser) CopyRegistryTree(HKEY_LOCAL_MACHINE, path, HKEY_CURRENT_USER, path);
}

bool StartUp(CQuiveraImpl& album) {
    CopyKeysForNewUser();
    WizardSettings().WriteVersion();
    return album.InitPlugins();
}

std::string ProjectToOpen(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (!argument.empty() && !IsSwitch(argument)) return argument;
    return {};
}

}  // namespace qv::wizard
