#include "memory_budget.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>

namespace qv::tmpl {

void CMemoryBudget::Acquire(int64_t bytes) {
    std::unique_lock guard(lock_);
    const uint64_t ticket = nextTicket_++;
    changed_.wait(guard, [&] { return serving_ == ticket && (used_ == 0 || used_ + bytes <= budget_); });
    used_ += bytes;
    ++serving_;
    guard.unlock();
    changed_.notify_all();
}

void CMemoryBudget::Release(int64_t bytes) {
    {
        std::lock_guard guard(lock_);
        used_ -= bytes;
    }
    changed_.notify_all();
}

int64_t CMemoryBudget::ForThisMachine() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return kMinBytes;
    int64_t usable = static_cast<int64_t>(pages) * pageSize;
    for (const char* path : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"})
        if (const std::optional<int64_t> limit = LimitInFile(path)) usable = std::min(usable, *limit);
    return ForMemory(usable);
}

int64_t CMemoryBudget::ForMemory(int64_t bytes) { return std::clamp(bytes / 8, kMinBytes, kMaxBytes); }

std::optional<int64_t> CMemoryBudget::LimitInFile(const std::string& path) {
    std::ifstream file(path);
    int64_t bytes = 0;
    if (!(file >> bytes) || bytes <= 0) return std::nullopt;
    return bytes;
}

}  // namespace qv::tmpl
