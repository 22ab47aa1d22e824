#include "memory_budget.h"

#include <unistd.h>

#include <algorithm>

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
    return std::clamp(static_cast<int64_t>(pages) * pageSize / 8, kMinBytes, kMaxBytes);
}

}  // namespace qv::tmpl
