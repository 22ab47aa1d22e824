// The settings hive that stands in for the system registry: keys holding named, typed values,
// under the roots HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS and
// HKEY_CURRENT_CONFIG, reached through handles.
//
// Stores. Two SQLite files: the per-user store (HKEY_CURRENT_USER, HKEY_CLASSES_ROOT) and the
// machine-wide store (HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG); each root is a tree of
// its own. Both lie in the folder named by the environment variable QUIVERA_HIVE_DIR when it is
// set ("user.hive" and "machine.hive"); otherwise the user store is
// $XDG_CONFIG_HOME/quivera/user.hive ($HOME/.config when that is unset or not absolute) and the
// machine store <program folder>/../etc/quivera/machine.hive. The location is looked up again whenever a root is
// used, so a changed variable takes effect at once; a handle keeps the store it was opened in. A
// new store holds an empty `Software` key under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE. A store
// that cannot be created (a machine folder the user may not write) reads as holding no keys, and
// creating there fails with ERROR_ACCESS_DENIED. Every call is one transaction, so several
// threads and processes may use the stores at once: a store keeps a write-ahead log (readers and
// writers do not wait for each other), a writer takes the write lock when its transaction begins,
// and a call that finds the store held by others waits and tries its whole transaction again with
// growing pauses; only after two minutes does it answer ERROR_BUSY. A new store is made in one
// transaction, so no caller ever sees it half made.
//
// Names. Key and value names are compared without regard to ASCII case and keep the case they
// were created with. Sub-keys enumerate in order of their upper-cased names compared bytewise;
// values in the order they were first set (setting a value again keeps its place). A key name is
// one component of at most 255 bytes; names never hold a NUL.
//
// Paths and single names. RegOpenKey, RegCreateKey and RegDeleteTree take a path below the given
// key and split it at every '\' (empty components are skipped, so "" is the key itself).
// RegOpenChild, RegCreateChild and RegDeleteChild take one name and use it whole: a '\' in it is
// an ordinary character, so a name that comes from outside (a template name, a plug-in id) can
// never reach another key. Use the child calls for every name that is not a fixed path.
//
// Values keep their numeric type and their bytes exactly: a REG_SZ with or without its
// terminating NUL, REG_DWORD as four little-endian bytes, any other type number as given.
//
// Handles. Calls answer a status (ERROR_SUCCESS or one of the codes below). A handle opened with
// an access mask allows what the mask names: KEY_QUERY_VALUE to read values and key information,
// KEY_ENUMERATE_SUB_KEYS to enumerate sub-keys, KEY_SET_VALUE to set and delete values,
// KEY_CREATE_SUB_KEY to create sub-keys. The root handles allow everything. A handle whose key
// was deleted answers ERROR_KEY_DELETED; a closed or unknown handle ERROR_INVALID_HANDLE.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_order.h"
#include "export.h"

struct HiveKeyHandle;
using HKEY = HiveKeyHandle*;
using REGSAM = uint32_t;
using LSTATUS = long;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(uintptr_t{0x80000003});
inline HKEY const HKEY_CURRENT_CONFIG = reinterpret_cast<HKEY>(uintptr_t{0x80000005});

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr uint32_t REG_LINK = 6;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;      // no such key or value
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;       // the handle's mask or the store forbids it
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_OUTOFMEMORY = 14;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;  // a bad name or argument
constexpr LSTATUS ERROR_BUSY = 170;              // others held the store for two minutes
constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;     // an enumeration index past the end
constexpr LSTATUS ERROR_BADDB = 1009;            // the store file is damaged or not a store
constexpr LSTATUS ERROR_CANTWRITE = 1013;        // the store could not be written (disk full...)
constexpr LSTATUS ERROR_KEY_DELETED = 1018;

// Opens an existing key at a path below parent; nothing is created.
QV_EXPORT LSTATUS RegOpenKey(HKEY parent, std::string_view path, REGSAM access, HKEY* key);
// Opens the key at a path below parent, creating every missing key on the way (with keyClass for
// the new ones); *created (when given) tells whether the last key was new.
QV_EXPORT LSTATUS RegCreateKey(HKEY parent, std::string_view path, REGSAM access, HKEY* key,
                               bool* created = nullptr, std::string_view keyClass = {});
// The same for one key name taken whole; an empty name opens parent itself again.
QV_EXPORT LSTATUS RegOpenChild(HKEY parent, std::string_view name, REGSAM access, HKEY* key);
QV_EXPORT LSTATUS RegCreateChild(HKEY parent, std::string_view name, REGSAM access, HKEY* key,
                                 bool* created = nullptr, std::string_view keyClass = {});
// Closing a root handle does nothing; closing null or a closed handle is ERROR_INVALID_HANDLE.
QV_EXPORT LSTATUS RegCloseKey(HKEY key);

// Reads a value (the empty name is the key's default value); type and data may be null.
QV_EXPORT LSTATUS RegQueryValue(HKEY key, std::string_view name, uint32_t* type, std::vector<uint8_t>* data);
QV_EXPORT LSTATUS RegSetValue(HKEY key, std::string_view name, uint32_t type, const void* data, size_t size);
QV_EXPORT LSTATUS RegDeleteValue(HKEY key, std::string_view name);

// Deletes the key at a non-empty path below parent with everything below it.
QV_EXPORT LSTATUS RegDeleteTree(HKEY parent, std::string_view path);
// Deletes the sub-key of that one name with everything below it; an empty name is refused.
QV_EXPORT LSTATUS RegDeleteChild(HKEY parent, std::string_view name);

// The sub-key at an index in enumeration order, and its class; ERROR_NO_MORE_ITEMS past the end.
QV_EXPORT LSTATUS RegEnumKey(HKEY key, uint32_t index, std::string* name, std::string* keyClass = nullptr);
// The value at an index in enumeration order; ERROR_NO_MORE_ITEMS past the end.
QV_EXPORT LSTATUS RegEnumValue(HKEY key, uint32_t index, std::string* name, uint32_t* type = nullptr,
                               std::vector<uint8_t>* data = nullptr);

// Counts and longest lengths (in bytes) of a key's sub-keys and values.
struct RegKeyInfo {
    uint32_t subKeys = 0;
    uint32_t maxSubKeyName = 0;
    uint32_t maxClass = 0;
    uint32_t values = 0;
    uint32_t maxValueName = 0;
    uint32_t maxValueData = 0;
};
QV_EXPORT LSTATUS RegQueryInfoKey(HKEY key, RegKeyInfo* info);

// Copies every sub-key (names and classes) and value (names, types, data) below source into
// destination, merging with what is there: values of the same name are overwritten, others stay.
// The source tree is read whole before anything is written, so destination may lie inside it.
// Sub-keys are written before the values of their parent; a failure stops the copy and leaves
// what was written. Needs KEY_READ on source and KEY_WRITE on destination.
QV_EXPORT LSTATUS RegCopyTree(HKEY source, HKEY destination);

// Conveniences over RegSetValue and RegQueryValue.
// Writes text as REG_SZ with its terminating NUL.
QV_EXPORT LSTATUS RegSetString(HKEY key, std::string_view name, std::string_view text);
// Writes a REG_DWORD as four little-endian bytes.
QV_EXPORT LSTATUS RegSetDword(HKEY key, std::string_view name, uint32_t value);
// The four little-endian bytes of a REG_DWORD, and back (false unless there are exactly four).
inline std::array<uint8_t, 4> RegDwordBytes(uint32_t value) {
    std::array<uint8_t, 4> bytes;
    qv::WriteLittle32(bytes.data(), value);
    return bytes;
}
inline bool RegDwordFromBytes(const std::vector<uint8_t>& data, uint32_t* value) {
    if (data.size() != 4) return false;
    *value = qv::ReadLittle32(data.data());
    return true;
}
// The text of value bytes: everything before the first NUL.
QV_EXPORT std::string RegValueText(const std::vector<uint8_t>& data);
// A short description of a status for messages, such as "the key does not exist".
QV_EXPORT std::string RegStatusText(LSTATUS status);

// Owns one open key and closes it when it goes.
class ScopedKey {
public:
    ScopedKey() = default;
    explicit ScopedKey(HKEY key) : key_(key) {}
    ScopedKey(ScopedKey&& other) noexcept : key_(other.release()) {}
    ScopedKey& operator=(ScopedKey&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~ScopedKey() { reset(); }

    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }
    // Closes the key held and takes another.
    void reset(HKEY key = nullptr) {
        if (key_) RegCloseKey(key_);
        key_ = key;
    }
    // For the out-argument of an open or create call; closes the key held first.
    HKEY* out() {
        reset();
        return &key_;
    }
    HKEY release() {
        HKEY key = key_;
        key_ = nullptr;
        return key;
    }

private:
    HKEY key_ = nullptr;
};
