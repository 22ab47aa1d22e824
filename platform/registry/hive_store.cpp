#include "hive_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "text.h"

namespace qv::hive {

namespace {

constexpr int kSchemaVersion = 1;
// How long a call waits for a store that other connections hold before it answers ERROR_BUSY:
// long enough for any queue of writers, short of a program stopped while holding the store.
constexpr std::chrono::seconds kBusyLimit{120};
constexpr std::chrono::milliseconds kLongestPause{16};

constexpr const char* kSchema = R"sql(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  class TEXT NOT NULL DEFAULT '');
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE TABLE vals(
  id INTEGER PRIMARY KEY,
  key INTEGER NOT NULL,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE UNIQUE INDEX vals_by_name ON vals(key, fold);
)sql";

// Names are matched by their upper-cased form, which is also the sub-key enumeration order.
std::string Fold(std::string_view name) {
    return AsciiToUpper(name);
}

// Waits out a busy store: pauses of 1 ms doubling up to 16 ms, each shortened by a random part so
// that waiting connections do not keep meeting, until the call has waited kBusyLimit in all.
class BusyWait {
public:
    BusyWait() : deadline_(std::chrono::steady_clock::now() + kBusyLimit) {}

    // False when the time is up.
    bool Pause() {
        if (std::chrono::steady_clock::now() >= deadline_) return false;
        std::uniform_int_distribution<int64_t> part(pause_.count() / 2, pause_.count());
        std::this_thread::sleep_for(std::chrono::microseconds(part(Random())));
        pause_ = std::min<std::chrono::microseconds>(pause_ * 2, kLongestPause);
        return true;
    }

private:
    static std::minstd_rand& Random() {
        thread_local std::minstd_rand random(static_cast<uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<int64_t>(getpid()) << 20)));
        return random;
    }

    std::chrono::steady_clock::time_point deadline_;
    std::chrono::microseconds pause_{1000};
};

}  // namespace

// A prepared statement from the store's cache, reset and unbound when it goes.
class HiveStore::Statement {
public:
    // A statement that could not be prepared answers the preparation's code on every step.
    Statement(sqlite3_stmt* statement, int prepared) : statement_(statement), prepared_(prepared) {}
    Statement(Statement&& other) noexcept : statement_(other.statement_), prepared_(other.prepared_) {
        other.statement_ = nullptr;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() {
        if (statement_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }

    bool Valid() const { return statement_ != nullptr; }
    Statement& Bind(int index, int64_t number) {
        sqlite3_bind_int64(statement_, index, number);
        return *this;
    }
    Statement& Bind(int index, std::string_view text) {
        // An empty view may have no data at all, which would bind NULL.
        sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int index, const void* data, size_t size) {
        if (size == 0) {
            sqlite3_bind_zeroblob(statement_, index, 0);
        } else {
            sqlite3_bind_blob64(statement_, index, data, size, SQLITE_TRANSIENT);
        }
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return statement_ ? sqlite3_step(statement_) : prepared_; }

    int64_t Number(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }
    std::vector<uint8_t> Bytes(int column) const {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
        return bytes ? std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(statement_, column))
                     : std::vector<uint8_t>();
    }

private:
    sqlite3_stmt* statement_;
    int prepared_;
};

// One transaction; rolled back unless committed. Writers take the write lock at the start, so a
// reader never has to upgrade and two writers simply wait for each other (InTransaction).
class HiveStore::Transaction {
public:
    enum Kind { Read, Write };
    Transaction(sqlite3* db, Kind kind) : db_(db) {
        status_ = sqlite3_exec(db_, kind == Write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
        open_ = status_ == SQLITE_OK;
    }
    ~Transaction() {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int BeginStatus() const { return status_; }
    int Commit() {
        int status = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (status == SQLITE_OK) open_ = false;
        return status;
    }

private:
    sqlite3* db_;
    int status_ = SQLITE_OK;
    bool open_ = false;
};

template <typename Body>
LSTATUS HiveStore::InTransaction(bool write, Body body) {
    BusyWait wait;
    for (;;) {
        LSTATUS status;
        {
            Transaction transaction(db_, write ? Transaction::Write : Transaction::Read);
            status = Status(transaction.BeginStatus());
            if (status == ERROR_SUCCESS) status = body();
            if (status == ERROR_SUCCESS) status = Status(transaction.Commit());
        }
        if (status != ERROR_BUSY || !wait.Pause()) return status;
    }
}

template <typename Body>
LSTATUS HiveStore::OnKey(bool write, KeyId key, Body body) {
    return InTransaction(write, [&] {
        LSTATUS status = Alive(key);
        return status == ERROR_SUCCESS ? body() : status;
    });
}

std::shared_ptr<HiveStore> HiveStore::Open(const std::string& file, const std::vector<std::string>& roots,
                                           const std::vector<std::string>& seeded, LSTATUS* status) {
    sqlite3* db = nullptr;
    int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
    if (opened != SQLITE_OK) {
        sqlite3_close(db);
        *status = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Busy stores are waited for by whole transactions (InTransaction), not inside the engine.
    sqlite3_busy_timeout(db, 0);
    sqlite3_extended_result_codes(db, 0);
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        sqlite3_close(db);
        *status = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    std::shared_ptr<HiveStore> store(new HiveStore(db, file, info.st_dev, info.st_ino));
    *status = store->Prepare(roots, seeded);
    if (*status != ERROR_SUCCESS) return nullptr;
    return store;
}

HiveStore::HiveStore(sqlite3* db, std::string file, dev_t device, ino_t inode)
    : db_(db), file_(std::move(file)), device_(device), inode_(inode) {}

HiveStore::~HiveStore() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

bool HiveStore::IsStillFile(const std::string& file) const {
    struct stat info {};
    return file == file_ && stat(file.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

LSTATUS HiveStore::Status(int sqliteCode) const {
    switch (sqliteCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:  // a race on the write-ahead log's locks
    case SQLITE_SCHEMA: return ERROR_BUSY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return ERROR_ACCESS_DENIED;
    case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
    case SQLITE_FULL:
    case SQLITE_IOERR: return ERROR_CANTWRITE;
    case SQLITE_TOOBIG: return ERROR_INVALID_PARAMETER;
    default: return ERROR_BADDB;
    }
}

LSTATUS HiveStore::ReadVersion(int64_t* version) {
    Statement pragma = Query("PRAGMA user_version");
    int step = pragma.Step();
    if (step != SQLITE_ROW) return Status(step);
    *version = pragma.Number(0);
    if (*version != 0) return ERROR_SUCCESS;
    // Version 0 is a new, empty file only; anything else there is not ours to change.
    Statement tables = Query("SELECT count(*) FROM sqlite_master");
    int counted = tables.Step();
    if (counted != SQLITE_ROW) return Status(counted);
    return tables.Number(0) == 0 ? ERROR_SUCCESS : ERROR_BADDB;
}

LSTATUS HiveStore::Prepare(const std::vector<std::string>& rootNames, const std::vector<std::string>& seeded) {
    UseWriteAheadLog();
    int64_t version = 0;
    // Reading first keeps a write-protected store usable.
    LSTATUS status = InTransaction(false, [&] { return ReadVersion(&version); });
    if (status == ERROR_SUCCESS && version == 0) {
        // Another process may be making the store at the same moment: the check and the whole
        // making are one transaction, so the store is seen either empty or complete.
        status = InTransaction(true, [&] {
            LSTATUS read = ReadVersion(&version);
            if (read != ERROR_SUCCESS || version != 0) return read;
            version = kSchemaVersion;
            return CreateSchema(rootNames, seeded);
        });
    }
    if (status != ERROR_SUCCESS) return status;
    if (version != kSchemaVersion) return ERROR_BADDB;

    return InTransaction(false, [&] {
        for (const std::string& root : rootNames) {
            KeyId id = 0;
            LSTATUS found = Child(0, root, &id);
            if (found != ERROR_SUCCESS) return found == ERROR_FILE_NOT_FOUND ? ERROR_BADDB : found;
            roots_[Fold(root)] = id;
        }
        return ERROR_SUCCESS;
    });
}

// Readers then never wait for writers, nor writers for readers. A store that cannot switch (one
// that is write-protected) keeps its rollback journal and works as well, only with more waiting.
void HiveStore::UseWriteAheadLog() {
    BusyWait wait;
    for (;;) {
        int step = Query("PRAGMA journal_mode = WAL").Step();
        if (Status(step) != ERROR_BUSY || !wait.Pause()) return;
    }
}

LSTATUS HiveStore::CreateSchema(const std::vector<std::string>& rootNames, const std::vector<std::string>& seeded) {
    int made = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (made != SQLITE_OK) return Status(made);
    for (const std::string& root : rootNames) {
        KeyId rootId = 0, software = 0;
        LSTATUS status = AddChild(0, root, "", &rootId);
        if (status == ERROR_SUCCESS && std::find(seeded.begin(), seeded.end(), root) != seeded.end()) {
            status = AddChild(rootId, "Software", "", &software);
        }
        if (status != ERROR_SUCCESS) return status;
    }
    std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    return Status(sqlite3_exec(db_, version.c_str(), nullptr, nullptr, nullptr));
}

HiveStore::Statement HiveStore::Query(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return Statement(found->second, SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    int prepared = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(statement);
        return Statement(nullptr, prepared);
    }
    statements_.emplace(sql, statement);
    return Statement(statement, SQLITE_OK);
}

LSTATUS HiveStore::Alive(KeyId key) {
    Statement lookup = Query("SELECT 1 FROM keys WHERE id = ?1");
    int step = lookup.Bind(1, key).Step();
    if (step == SQLITE_ROW) return ERROR_SUCCESS;
    return step == SQLITE_DONE ? ERROR_KEY_DELETED : Status(step);
}

// parent 0 looks up a root.
LSTATUS HiveStore::Child(KeyId parent, std::string_view name, KeyId* id) {
    Statement lookup = Query("SELECT id FROM keys WHERE parent IS ?1 AND fold = ?2");
    if (parent != 0) lookup.Bind(1, parent);
    int step = lookup.Bind(2, Fold(name)).Step();
    if (step == SQLITE_ROW) {
        *id = lookup.Number(0);
        return ERROR_SUCCESS;
    }
    return step == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : Status(step);
}

// parent 0 adds a root.
LSTATUS HiveStore::AddChild(KeyId parent, std::string_view name, std::string_view keyClass, KeyId* id) {
    Statement insert = Query("INSERT INTO keys(parent, name, fold, class) VALUES(?1, ?2, ?3, ?4)");
    if (parent != 0) insert.Bind(1, parent);
    int step = insert.Bind(2, name).Bind(3, Fold(name)).Bind(4, keyClass).Step();
    if (step != SQLITE_DONE) return Status(step);
    *id = sqlite3_last_insert_rowid(db_);
    return ERROR_SUCCESS;
}

LSTATUS HiveStore::Root(std::string_view rootName, KeyId* id) {
    auto found = roots_.find(Fold(rootName));
    if (found == roots_.end()) return ERROR_INVALID_HANDLE;
    *id = found->second;
    return ERROR_SUCCESS;
}

LSTATUS HiveStore::Walk(KeyId from, const Components& path, KeyId* id) {
    KeyId current = from;
    for (std::string_view name : path) {
        LSTATUS status = Child(current, name, &current);
        if (status != ERROR_SUCCESS) return status;
    }
    *id = current;
    return ERROR_SUCCESS;
}

LSTATUS HiveStore::Open(KeyId from, const Components& path, KeyId* id) {
    return OnKey(false, from, [&] { return Walk(from, path, id); });
}

LSTATUS HiveStore::WalkOrCreate(KeyId from, const Components& path, std::string_view keyClass, bool mayCreate,
                                KeyId* id, bool* created) {
    KeyId current = from;
    bool made = false;
    for (std::string_view name : path) {
        LSTATUS status = Child(current, name, &current);
        made = status == ERROR_FILE_NOT_FOUND;
        if (made) status = mayCreate ? AddChild(current, name, keyClass, &current) : ERROR_ACCESS_DENIED;
        if (status != ERROR_SUCCESS) return status;
    }
    *id = current;
    if (created) *created = made;
    return ERROR_SUCCESS;
}

LSTATUS HiveStore::Create(KeyId from, const Components& path, std::string_view keyClass, bool mayCreate, KeyId* id,
                          bool* created) {
    return OnKey(true, from, [&] { return WalkOrCreate(from, path, keyClass, mayCreate, id, created); });
}

LSTATUS HiveStore::DeleteTree(KeyId from, const Components& path) {
    return OnKey(true, from, [&] {
        KeyId target = 0;
        LSTATUS status = Walk(from, path, &target);
        if (status != ERROR_SUCCESS) return status;
        static constexpr const char* kTree =
            "WITH RECURSIVE tree(id) AS "
            "(SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
        static const std::string deleteValues = std::string(kTree) + "DELETE FROM vals WHERE key IN tree";
        static const std::string deleteKeys = std::string(kTree) + "DELETE FROM keys WHERE id IN tree";
        for (const std::string& sql : {deleteValues, deleteKeys}) {
            Statement erase = Query(sql.c_str());
            int step = erase.Bind(1, target).Step();
            if (step != SQLITE_DONE) return Status(step);
        }
        return ERROR_SUCCESS;
    });
}

LSTATUS HiveStore::QueryValue(KeyId key, std::string_view name, uint32_t* type, std::vector<uint8_t>* data) {
    return OnKey(false, key, [&] {
        Statement lookup = Query("SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2");
        int step = lookup.Bind(1, key).Bind(2, Fold(name)).Step();
        if (step != SQLITE_ROW) return step == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : Status(step);
        if (type) *type = static_cast<uint32_t>(lookup.Number(0));
        if (data) *data = lookup.Bytes(1);
        return ERROR_SUCCESS;
    });
}

LSTATUS HiveStore::SetValue(KeyId key, std::string_view name, uint32_t type, const void* data, size_t size) {
    return OnKey(true, key, [&] { return Upsert(key, name, type, data, size); });
}

// An upsert keeps the row, and so the value's place and the case of its first name.
LSTATUS HiveStore::Upsert(KeyId key, std::string_view name, uint32_t type, const void* data, size_t size) {
    Statement upsert = Query(
        "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    int step = upsert.Bind(1, key).Bind(2, name).Bind(3, Fold(name)).Bind(4, type).BindBlob(5, data, size).Step();
    return step == SQLITE_DONE ? ERROR_SUCCESS : Status(step);
}

LSTATUS HiveStore::DeleteValue(KeyId key, std::string_view name) {
    return OnKey(true, key, [&] {
        Statement erase = Query("DELETE FROM vals WHERE key = ?1 AND fold = ?2");
        int step = erase.Bind(1, key).Bind(2, Fold(name)).Step();
        if (step != SQLITE_DONE) return Status(step);
        return sqlite3_changes(db_) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    });
}

LSTATUS HiveStore::EnumKey(KeyId key, uint32_t index, std::string* name, std::string* keyClass) {
    return OnKey(false, key, [&] {
        Statement lookup = Query("SELECT name, class FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2");
        int step = lookup.Bind(1, key).Bind(2, index).Step();
        if (step != SQLITE_ROW) return step == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : Status(step);
        if (name) *name = lookup.Text(0);
        if (keyClass) *keyClass = lookup.Text(1);
        return ERROR_SUCCESS;
    });
}

LSTATUS HiveStore::EnumValue(KeyId key, uint32_t index, std::string* name, uint32_t* type,
                             std::vector<uint8_t>* data) {
    return OnKey(false, key, [&] {
        Statement lookup = Query("SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2");
        int step = lookup.Bind(1, key).Bind(2, index).Step();
        if (step != SQLITE_ROW) return step == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : Status(step);
        if (name) *name = lookup.Text(0);
        if (type) *type = static_cast<uint32_t>(lookup.Number(1));
        if (data) *data = lookup.Bytes(2);
        return ERROR_SUCCESS;
    });
}

LSTATUS HiveStore::QueryInfo(KeyId key, RegKeyInfo* info) {
    return OnKey(false, key, [&] {
        Statement keys = Query(
            "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), "
            "coalesce(max(length(CAST(class AS BLOB))), 0) FROM keys WHERE parent = ?1");
        int counted = keys.Bind(1, key).Step();
        if (counted != SQLITE_ROW) return Status(counted);
        Statement values = Query(
            "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), coalesce(max(length(data)), 0) "
            "FROM vals WHERE key = ?1");
        counted = values.Bind(1, key).Step();
        if (counted != SQLITE_ROW) return Status(counted);
        info->subKeys = static_cast<uint32_t>(keys.Number(0));
        info->maxSubKeyName = static_cast<uint32_t>(keys.Number(1));
        info->maxClass = static_cast<uint32_t>(keys.Number(2));
        info->values = static_cast<uint32_t>(values.Number(0));
        info->maxValueName = static_cast<uint32_t>(values.Number(1));
        info->maxValueData = static_cast<uint32_t>(values.Number(2));
        return ERROR_SUCCESS;
    });
}

LSTATUS HiveStore::ReadTree(KeyId key, TreeKey* tree) {
    return OnKey(false, key, [&] { return ReadTreeBelow(key, tree); });
}

LSTATUS HiveStore::ReadTreeBelow(KeyId key, TreeKey* tree) {
    std::vector<KeyId> childIds;
    {
        Statement children = Query("SELECT id, name, class FROM keys WHERE parent = ?1 ORDER BY fold");
        children.Bind(1, key);
        int step;
        while ((step = children.Step()) == SQLITE_ROW) {
            childIds.push_back(children.Number(0));
            tree->children.push_back(TreeKey{children.Text(1), children.Text(2), {}, {}});
        }
        if (step != SQLITE_DONE) return Status(step);
    }
    {
        Statement values = Query("SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id");
        values.Bind(1, key);
        int step;
        while ((step = values.Step()) == SQLITE_ROW) {
            tree->values.push_back(
                TreeValue{values.Text(0), static_cast<uint32_t>(values.Number(1)), values.Bytes(2)});
        }
        if (step != SQLITE_DONE) return Status(step);
    }
    // The cached statements are free again before descending.
    for (size_t i = 0; i < childIds.size(); ++i) {
        LSTATUS status = ReadTreeBelow(childIds[i], &tree->children[i]);
        if (status != ERROR_SUCCESS) return status;
    }
    return ERROR_SUCCESS;
}

LSTATUS HiveStore::WriteTree(KeyId key, const TreeKey& tree) {
    LSTATUS written = ERROR_SUCCESS;
    LSTATUS committed = InTransaction(true, [&] {
        written = Alive(key);
        if (written == ERROR_SUCCESS) written = WriteTreeBelow(key, tree);
        // What was written before a failure stays, as with separate calls; a busy store is
        // waited for and the whole tree written again.
        return written == ERROR_BUSY ? ERROR_BUSY : ERROR_SUCCESS;
    });
    return committed != ERROR_SUCCESS ? committed : written;
}

LSTATUS HiveStore::WriteTreeBelow(KeyId key, const TreeKey& tree) {
    for (const TreeKey& child : tree.children) {
        KeyId childId = 0;
        LSTATUS status = WalkOrCreate(key, Components{child.name}, child.keyClass, true, &childId, nullptr);
        if (status == ERROR_SUCCESS) status = WriteTreeBelow(childId, child);
        if (status != ERROR_SUCCESS) return status;
    }
    for (const TreeValue& value : tree.values) {
        LSTATUS status = Upsert(key, value.name, value.type, value.data.data(), value.data.size());
        if (status != ERROR_SUCCESS) return status;
    }
    return ERROR_SUCCESS;
}

}  // namespace qv::hive
