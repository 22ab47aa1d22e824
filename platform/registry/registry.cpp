#include "registry.h"

#include <mutex>
#include <new>
#include <unordered_map>

#include "hive_location.h"
#include "hive_store.h"
#include "paths.h"

using qv::hive::Components;
using qv::hive::HiveStore;
using qv::hive::KeyId;
using qv::hive::StoreScope;

namespace {

constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;

struct RootInfo {
    HKEY handle;
    const char* name;
    StoreScope scope;
};

const RootInfo kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", StoreScope::User},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", StoreScope::User},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", StoreScope::Machine},
    {HKEY_USERS, "HKEY_USERS", StoreScope::Machine},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", StoreScope::Machine},
};

// The roots each store holds, and those that a new store seeds with `Software`.
std::vector<std::string> RootsOf(StoreScope scope) {
    std::vector<std::string> names;
    for (const RootInfo& root : kRoots) {
        if (root.scope == scope) names.emplace_back(root.name);
    }
    return names;
}
std::vector<std::string> SeededRootsOf(StoreScope scope) {
    return {scope == StoreScope::User ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"};
}

// The rights a call needs on the key it is given.
constexpr REGSAM kNothing = 0;
constexpr REGSAM kReadTree = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
constexpr REGSAM kBuildTree = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

struct OpenKey {
    std::shared_ptr<HiveStore> store;
    KeyId id = 0;
    REGSAM access = 0;
};

// The process-wide handle table and the current store of each scope; used under its lock.
class Hive {
public:
    std::mutex lock;

    LSTATUS Resolve(HKEY key, REGSAM needed, OpenKey* open) {
        for (const RootInfo& root : kRoots) {
            if (root.handle != key) continue;
            LSTATUS status = ERROR_SUCCESS;
            open->store = CurrentStore(root.scope, &status);
            open->access = KEY_ALL_ACCESS;
            if (!open->store) return StatusOfAbsentStore(status, needed);
            return open->store->Root(root.name, &open->id);
        }
        auto found = open_.find(reinterpret_cast<uintptr_t>(key));
        if (found == open_.end()) return ERROR_INVALID_HANDLE;
        *open = found->second;
        if ((open->access & needed) != needed) return ERROR_ACCESS_DENIED;
        return ERROR_SUCCESS;
    }

    HKEY Add(OpenKey open) {
        uintptr_t handle = next_++;
        open_.emplace(handle, std::move(open));
        return reinterpret_cast<HKEY>(handle);
    }

    LSTATUS Remove(HKEY key) {
        for (const RootInfo& root : kRoots) {
            if (root.handle == key) return ERROR_SUCCESS;
        }
        return open_.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }

private:
    // The store the environment names now; a store stays open while handles or this cache hold it.
    std::shared_ptr<HiveStore> CurrentStore(StoreScope scope, LSTATUS* status) {
        std::string file = qv::hive::StoreFile(scope);
        std::shared_ptr<HiveStore>& cached = stores_[scope == StoreScope::User ? 0 : 1];
        if (cached && cached->IsStillFile(file)) return cached;
        cached.reset();
        if (file.empty()) {
            *status = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        qv::CreateFolders(qv::ParentFolder(file));
        cached = HiveStore::Open(file, RootsOf(scope), SeededRootsOf(scope), status);
        return cached;
    }

    // A store that cannot be opened or created reads as holding nothing; a damaged one says so.
    static LSTATUS StatusOfAbsentStore(LSTATUS status, REGSAM needed) {
        if (status != ERROR_FILE_NOT_FOUND && status != ERROR_ACCESS_DENIED) return status;
        if (needed & kBuildTree) return ERROR_ACCESS_DENIED;
        return needed == KEY_ENUMERATE_SUB_KEYS ? ERROR_NO_MORE_ITEMS : ERROR_FILE_NOT_FOUND;
    }

    std::shared_ptr<HiveStore> stores_[2];
    std::unordered_map<uintptr_t, OpenKey> open_;
    uintptr_t next_ = 1;
};

// Never destroyed, so handles closed by other modules' static destructors stay safe.
Hive& TheHive() {
    static Hive* hive = new Hive;
    return *hive;
}

// Runs a call so that nothing thrown leaves the library.
template <typename Call>
LSTATUS Safely(Call call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_BADDB;
    }
}

// Runs one call on the hive under its lock.
template <typename Call>
LSTATUS Guarded(Call call) {
    return Safely([&] {
        std::lock_guard<std::mutex> held(TheHive().lock);
        return call(TheHive());
    });
}

bool ValidKeyName(std::string_view name) {
    return name.size() <= kMaxKeyName && name.find('\0') == std::string_view::npos;
}

bool ValidValueName(std::string_view name) {
    return name.size() <= kMaxValueName && name.find('\0') == std::string_view::npos;
}

bool SplitPath(std::string_view path, Components* components) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (!component.empty()) {
            if (!ValidKeyName(component)) return false;
            components->push_back(component);
        }
        start = end + 1;
    }
    return true;
}

bool OneName(std::string_view name, Components* components) {
    if (!ValidKeyName(name)) return false;
    if (!name.empty()) components->push_back(name);
    return true;
}

LSTATUS OpenComponents(HKEY parent, const Components& path, REGSAM access, HKEY* key) {
    if (!key) return ERROR_INVALID_PARAMETER;
    *key = nullptr;
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(parent, kNothing, &open);
        if (status != ERROR_SUCCESS) return status;
        KeyId id = 0;
        status = open.store->Open(open.id, path, &id);
        if (status != ERROR_SUCCESS) return status;
        *key = hive.Add(OpenKey{open.store, id, access});
        return ERROR_SUCCESS;
    });
}

LSTATUS CreateComponents(HKEY parent, const Components& path, REGSAM access, HKEY* key, bool* created,
                         std::string_view keyClass) {
    if (!key) return ERROR_INVALID_PARAMETER;
    *key = nullptr;
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(parent, kNothing, &open);
        if (status == ERROR_FILE_NOT_FOUND && !path.empty()) status = ERROR_ACCESS_DENIED;
        if (status != ERROR_SUCCESS) return status;
        KeyId id = 0;
        bool mayCreate = (open.access & KEY_CREATE_SUB_KEY) != 0;
        status = open.store->Create(open.id, path, keyClass, mayCreate, &id, created);
        if (status != ERROR_SUCCESS) return status;
        *key = hive.Add(OpenKey{open.store, id, access});
        return ERROR_SUCCESS;
    });
}

LSTATUS DeleteComponents(HKEY parent, const Components& path) {
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(parent, kNothing, &open);
        if (status != ERROR_SUCCESS) return status;
        return open.store->DeleteTree(open.id, path);
    });
}

// Every call that names keys takes either a '\\' path or one whole name; this reads either.
using NameReader = bool (*)(std::string_view, Components*);

LSTATUS OpenKeyAt(NameReader read, HKEY parent, std::string_view names, REGSAM access, HKEY* key) {
    if (key) *key = nullptr;
    return Safely([&] {
        Components components;
        if (!read(names, &components)) return ERROR_INVALID_PARAMETER;
        return OpenComponents(parent, components, access, key);
    });
}

LSTATUS CreateKeyAt(NameReader read, HKEY parent, std::string_view names, REGSAM access, HKEY* key, bool* created,
                    std::string_view keyClass) {
    if (key) *key = nullptr;
    return Safely([&] {
        Components components;
        if (!read(names, &components)) return ERROR_INVALID_PARAMETER;
        return CreateComponents(parent, components, access, key, created, keyClass);
    });
}

LSTATUS DeleteKeyAt(NameReader read, HKEY parent, std::string_view names) {
    return Safely([&] {
        Components components;
        if (!read(names, &components)) return ERROR_INVALID_PARAMETER;
        return DeleteComponents(parent, components);
    });
}

}  // namespace

LSTATUS RegOpenKey(HKEY parent, std::string_view path, REGSAM access, HKEY* key) {
    return OpenKeyAt(SplitPath, parent, path, access, key);
}

LSTATUS RegCreateKey(HKEY parent, std::string_view path, REGSAM access, HKEY* key, bool* created,
                     std::string_view keyClass) {
    return CreateKeyAt(SplitPath, parent, path, access, key, created, keyClass);
}

LSTATUS RegOpenChild(HKEY parent, std::string_view name, REGSAM access, HKEY* key) {
    return OpenKeyAt(OneName, parent, name, access, key);
}

LSTATUS RegCreateChild(HKEY parent, std::string_view name, REGSAM access, HKEY* key, bool* created,
                       std::string_view keyClass) {
    return CreateKeyAt(OneName, parent, name, access, key, created, keyClass);
}

LSTATUS RegCloseKey(HKEY key) {
    return Guarded([&](Hive& hive) { return hive.Remove(key); });
}

LSTATUS RegQueryValue(HKEY key, std::string_view name, uint32_t* type, std::vector<uint8_t>* data) {
    if (!ValidValueName(name)) return ERROR_INVALID_PARAMETER;
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(key, KEY_QUERY_VALUE, &open);
        if (status != ERROR_SUCCESS) return status;
        return open.store->QueryValue(open.id, name, type, data);
    });
}

LSTATUS RegSetValue(HKEY key, std::string_view name, uint32_t type, const void* data, size_t size) {
    if (!ValidValueName(name) || (size > 0 && !data)) return ERROR_INVALID_PARAMETER;
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(key, KEY_SET_VALUE, &open);
        if (status != ERROR_SUCCESS) return status;
        return open.store->SetValue(open.id, name, type, data, size);
    });
}

LSTATUS RegDeleteValue(HKEY key, std::string_view name) {
    if (!ValidValueName(name)) return ERROR_INVALID_PARAMETER;
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(key, KEY_SET_VALUE, &open);
        if (status != ERROR_SUCCESS) return status;
        return open.store->DeleteValue(open.id, name);
    });
}

LSTATUS RegDeleteTree(HKEY parent, std::string_view path) {
    return DeleteKeyAt(SplitPath, parent, path);
}

LSTATUS RegDeleteChild(HKEY parent, std::string_view name) {
    return DeleteKeyAt(OneName, parent, name);
}

LSTATUS RegEnumKey(HKEY key, uint32_t index, std::string* name, std::string* keyClass) {
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(key, KEY_ENUMERATE_SUB_KEYS, &open);
        if (status != ERROR_SUCCESS) return status;
        return open.store->EnumKey(open.id, index, name, keyClass);
    });
}

LSTATUS RegEnumValue(HKEY key, uint32_t index, std::string* name, uint32_t* type, std::vector<uint8_t>* data) {
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(key, KEY_QUERY_VALUE, &open);
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_NO_MORE_ITEMS;
        if (status != ERROR_SUCCESS) return status;
        return open.store->EnumValue(open.id, index, name, type, data);
    });
}

LSTATUS RegQueryInfoKey(HKEY key, RegKeyInfo* info) {
    if (!info) return ERROR_INVALID_PARAMETER;
    return Guarded([&](Hive& hive) {
        OpenKey open;
        LSTATUS status = hive.Resolve(key, KEY_QUERY_VALUE, &open);
        if (status != ERROR_SUCCESS) return status;
        return open.store->QueryInfo(open.id, info);
    });
}

LSTATUS RegCopyTree(HKEY source, HKEY destination) {
    return Guarded([&](Hive& hive) {
        OpenKey from, to;
        LSTATUS status = hive.Resolve(source, kReadTree, &from);
        if (status == ERROR_SUCCESS) status = hive.Resolve(destination, kBuildTree, &to);
        if (status != ERROR_SUCCESS) return status;
        qv::hive::TreeKey tree;
        status = from.store->ReadTree(from.id, &tree);
        if (status != ERROR_SUCCESS) return status;
        return to.store->WriteTree(to.id, tree);
    });
}

LSTATUS RegSetString(HKEY key, std::string_view name, std::string_view text) {
    return Safely([&] {
        std::string terminated(text);
        return RegSetValue(key, name, REG_SZ, terminated.c_str(), terminated.size() + 1);
    });
}

LSTATUS RegSetDword(HKEY key, std::string_view name, uint32_t value) {
    std::array<uint8_t, 4> bytes = RegDwordBytes(value);
    return RegSetValue(key, name, REG_DWORD, bytes.data(), bytes.size());
}

std::string RegValueText(const std::vector<uint8_t>& data) {
    try {
        std::string text(data.begin(), data.end());
        size_t end = text.find('\0');
        if (end != std::string::npos) text.resize(end);
        return text;
    } catch (...) {
        return std::string();
    }
}

std::string RegStatusText(LSTATUS status) try {
    switch (status) {
    case ERROR_SUCCESS: return "done";
    case ERROR_FILE_NOT_FOUND: return "the key or value does not exist";
    case ERROR_ACCESS_DENIED: return "access is denied";
    case ERROR_INVALID_HANDLE: return "the key handle is not open";
    case ERROR_OUTOFMEMORY: return "out of memory";
    case ERROR_INVALID_PARAMETER: return "a name or argument is not valid";
    case ERROR_BUSY: return "the settings store is busy";
    case ERROR_NO_MORE_ITEMS: return "no more items";
    case ERROR_BADDB: return "the settings store is damaged or unreadable";
    case ERROR_CANTWRITE: return "the settings store could not be written";
    case ERROR_KEY_DELETED: return "the key was deleted";
    default: return "registry error " + std::to_string(status);
    }
} catch (...) {
    return std::string();
}
