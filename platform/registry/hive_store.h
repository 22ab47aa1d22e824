// One store file of the hive: its SQLite connection and the key and value operations on key ids.
// Used only by registry.cpp, under its lock.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "registry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv::hive {

using KeyId = int64_t;
using Components = std::vector<std::string_view>;

// A key with everything below it, as read for a copy.
struct TreeValue {
    std::string name;
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};
struct TreeKey {
    std::string name;
    std::string keyClass;
    std::vector<TreeKey> children;
    std::vector<TreeValue> values;
};

class HiveStore {
public:
    // Opens the store file, creating it with its roots when it is missing; null (with the reason
    // in *status) when it cannot be opened or is not a store. roots lists the root names it holds;
    // seeded lists the roots that get an empty `Software` key in a new store.
    static std::shared_ptr<HiveStore> Open(const std::string& file, const std::vector<std::string>& roots,
                                           const std::vector<std::string>& seeded, LSTATUS* status);
    ~HiveStore();
    HiveStore(const HiveStore&) = delete;
    HiveStore& operator=(const HiveStore&) = delete;

    // True while the file at that path is still the one this store opened.
    bool IsStillFile(const std::string& file) const;

    LSTATUS Root(std::string_view rootName, KeyId* id);
    LSTATUS Open(KeyId from, const Components& path, KeyId* id);
    // mayCreate false: a key that would have to be created gives ERROR_ACCESS_DENIED.
    LSTATUS Create(KeyId from, const Components& path, std::string_view keyClass, bool mayCreate, KeyId* id,
                   bool* created);
    LSTATUS DeleteTree(KeyId from, const Components& path);

    LSTATUS QueryValue(KeyId key, std::string_view name, uint32_t* type, std::vector<uint8_t>* data);
    LSTATUS SetValue(KeyId key, std::string_view name, uint32_t type, const void* data, size_t size);
    LSTATUS DeleteValue(KeyId key, std::string_view name);
    LSTATUS EnumKey(KeyId key, uint32_t index, std::string* name, std::string* keyClass);
    LSTATUS EnumValue(KeyId key, uint32_t index, std::string* name, uint32_t* type, std::vector<uint8_t>* data);
    LSTATUS QueryInfo(KeyId key, RegKeyInfo* info);

    LSTATUS ReadTree(KeyId key, TreeKey* tree);
    // Writes the children and values of tree into key (tree's own name is not used).
    LSTATUS WriteTree(KeyId key, const TreeKey& tree);

private:
    class Statement;
    class Transaction;

    HiveStore(sqlite3* db, std::string file, dev_t device, ino_t inode);
    LSTATUS Prepare(const std::vector<std::string>& rootNames, const std::vector<std::string>& seeded);
    void UseWriteAheadLog();
    LSTATUS ReadVersion(int64_t* version);
    LSTATUS CreateSchema(const std::vector<std::string>& rootNames, const std::vector<std::string>& seeded);
    LSTATUS Upsert(KeyId key, std::string_view name, uint32_t type, const void* data, size_t size);
    Statement Query(const char* sql);
    // Runs body in one transaction and commits when it succeeds. While another connection holds
    // the store (ERROR_BUSY from any step), the transaction is rolled back and run again after a
    // growing pause, for two minutes at most.
    template <typename Body>
    LSTATUS InTransaction(bool write, Body body);
    // The same once key is known to exist.
    template <typename Body>
    LSTATUS OnKey(bool write, KeyId key, Body body);
    LSTATUS Alive(KeyId key);
    LSTATUS Walk(KeyId from, const Components& path, KeyId* id);
    LSTATUS Child(KeyId parent, std::string_view name, KeyId* id);
    LSTATUS AddChild(KeyId parent, std::string_view name, std::string_view keyClass, KeyId* id);
    LSTATUS WalkOrCreate(KeyId from, const Components& path, std::string_view keyClass, bool mayCreate, KeyId* id,
                         bool* created);
    LSTATUS ReadTreeBelow(KeyId key, TreeKey* tree);
    LSTATUS WriteTreeBelow(KeyId key, const TreeKey& tree);
    LSTATUS Status(int sqliteCode) const;

    sqlite3* db_;
    std::string file_;
    dev_t device_;
    ino_t inode_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::unordered_map<std::string, KeyId> roots_;
};

}  // namespace qv::hive
