// Loading shared libraries (the stand-in for LoadLibrary, GetProcAddress and FreeLibrary) and
// finding the folders that programs and modules live in.
//
// A relative module path is taken relative to the folder of the running program (the main
// executable), never to the current folder and never through the library search path, so a
// registered plug-in path means the same file whichever folder the program was started from.
// Libraries are bound at once (RTLD_NOW) and keep their symbols to themselves (RTLD_LOCAL); a
// module finds its own dependencies through its $ORIGIN run path. Each load is counted: a module
// loaded twice must be freed twice.
#pragma once

#include <string>

#include "qv_types.h"

namespace qv {

// The running program's executable file; "" when it cannot be found.
std::string ProgramPath();

// The folder of the running program's executable, without a trailing '/'.
std::string ProgramFolder();

// The folder of the module (program or shared library) that holds the given address, such as
// the address of a function of that module; "" when it cannot be found.
std::string ModuleFolder(const void* addressInModule);

// The path LoadModule opens for a given path: absolute paths as they are, relative ones joined to
// ProgramFolder(). "" for an empty path, or a relative one when the program's folder is unknown.
std::string ResolveModulePath(const std::string& path);

// Loads a module; null on failure, with the loader's reason in *error when given.
QVModuleHandle LoadModule(const std::string& path, std::string* error = nullptr);

// The address of an exported symbol, or null.
void* ModuleSymbol(QVModuleHandle module, const char* name);

// An exported function of the given pointer type, or null.
template <typename Function>
Function ModuleFunction(QVModuleHandle module, const char* name) {
    return reinterpret_cast<Function>(ModuleSymbol(module, name));
}

// Drops one load of the module; false for null or when the loader refuses.
bool FreeModule(QVModuleHandle module);

}  // namespace qv
