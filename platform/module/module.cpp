#include "module.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "paths.h"

namespace qv {

namespace {

std::string Absolute(const char* path) {
    char resolved[PATH_MAX];
    if (!path || !realpath(path, resolved)) return std::string();
    return resolved;
}

}  // namespace

std::string ProgramPath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

std::string ProgramFolder() {
    std::string path = ProgramPath();
    return path.empty() ? path : ParentFolder(path);
}

std::string ModuleFolder(const void* addressInModule) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!addressInModule || dladdr1(addressInModule, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        !map) {
        return std::string();
    }
    // The main program's entry in the loader's list has no name; the kernel knows its file.
    if (!map->l_name || !*map->l_name) return ProgramFolder();
    return ParentFolder(Absolute(map->l_name));
}

std::string ResolveModulePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    // Without the program's folder a bare name would go through the library search path.
    std::string folder = ProgramFolder();
    return folder.empty() ? std::string() : JoinPath(folder, path);
}

QVModuleHandle LoadModule(const std::string& path, std::string* error) {
    std::string resolved = ResolveModulePath(path);
    if (resolved.empty()) {
        if (error) *error = "no module path for \"" + path + "\"";
        return nullptr;
    }
    dlerror();
    void* module = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module && error) {
        const char* reason = dlerror();
        *error = reason ? reason : "cannot load " + resolved;
    }
    return module;
}

void* ModuleSymbol(QVModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

bool FreeModule(QVModuleHandle module) {
    return module && dlclose(module) == 0;
}

}  // namespace qv
