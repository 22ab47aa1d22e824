// Test helper: writes COUNT values named PREFIX0..PREFIXn under HKEY_CURRENT_USER\KEY, opening the
// key afresh for each and reading every value back, so that several of it can race on one store.
// Exits 1 on the first failure.
//
// HIVE_WRITER_DELAY_US, when set, makes every write to the store's files take that many
// microseconds longer, as on a slow disk: the writes of SQLite's own file layer are replaced by
// delayed ones through its system-call table.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "registry.h"
#include "text.h"

namespace {

int delayMicroseconds = 0;
sqlite3_syscall_ptr realWrite = nullptr;
sqlite3_syscall_ptr realPwrite = nullptr;
sqlite3_syscall_ptr realPwrite64 = nullptr;

ssize_t SlowWrite(int fd, const void* data, size_t size) {
    usleep(static_cast<useconds_t>(delayMicroseconds));
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(realWrite)(fd, data, size);
}
ssize_t SlowPwrite(int fd, const void* data, size_t size, off_t offset) {
    usleep(static_cast<useconds_t>(delayMicroseconds));
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(realPwrite)(fd, data, size, offset);
}
ssize_t SlowPwrite64(int fd, const void* data, size_t size, off64_t offset) {
    usleep(static_cast<useconds_t>(delayMicroseconds));
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(realPwrite64)(fd, data, size, offset);
}

// Replaces the file layer's call of that name, keeping the real one in *real; false when the
// layer has none of that name.
bool Replace(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr slow, sqlite3_syscall_ptr* real) {
    *real = vfs->xGetSystemCall(vfs, name);
    return *real && vfs->xSetSystemCall(vfs, name, slow) == SQLITE_OK;
}

bool SlowDownWrites(int microseconds) {
    delayMicroseconds = microseconds;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall) return false;
    bool replaced = Replace(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(SlowWrite), &realWrite);
    replaced |= Replace(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(SlowPwrite), &realPwrite);
    replaced |= Replace(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(SlowPwrite64), &realPwrite64);
    return replaced;
}

bool Fail(int i, const char* step, LSTATUS status) {
    fprintf(stderr, "hive_writer: %s %d failed: %s (%ld)\n", step, i, RegStatusText(status).c_str(), status);
    return false;
}

bool WriteAndReadBack(const char* path, const std::string& name, int i) {
    ScopedKey key;
    LSTATUS status = RegCreateKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, key.out());
    if (status != ERROR_SUCCESS) return Fail(i, "opening the key for", status);
    status = RegSetDword(key.get(), name, static_cast<uint32_t>(i));
    if (status != ERROR_SUCCESS) return Fail(i, "write", status);
    std::vector<uint8_t> data;
    uint32_t value = 0;
    status = RegQueryValue(key.get(), name, nullptr, &data);
    if (status != ERROR_SUCCESS) return Fail(i, "reading back", status);
    if (!RegDwordFromBytes(data, &value) || value != static_cast<uint32_t>(i)) return Fail(i, "comparing", status);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> count = argc == 4 ? qv::ParseInt(argv[3]) : std::nullopt;
    if (!count) {
        fprintf(stderr, "usage: hive_writer KEY PREFIX COUNT\n");
        return 2;
    }
    if (const char* delay = getenv("HIVE_WRITER_DELAY_US")) {
        std::optional<int> microseconds = qv::ParseInt(delay);
        if (!microseconds || !SlowDownWrites(*microseconds)) {
            fprintf(stderr, "hive_writer: cannot slow down the store's writes\n");
            return 2;
        }
    }
    for (int i = 0; i < *count; ++i) {
        if (!WriteAndReadBack(argv[1], argv[2] + std::to_string(i), i)) return 1;
    }
    return 0;
}
