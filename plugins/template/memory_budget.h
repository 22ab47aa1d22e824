// CMemoryBudget: bytes of memory handed to work in the order asked for, never more at once than
// the budget. A request larger than the whole budget waits until nothing is handed out and then
// has the memory alone.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace qv::tmpl {

class CMemoryBudget {
public:
    explicit CMemoryBudget(int64_t bytes) : budget_(bytes) {}

    // Blocks until the bytes can be had after every earlier request.
    void Acquire(int64_t bytes);
    void Release(int64_t bytes);

    // For the memory this process may use: the machine's, or less when its control group's
    // memory.max (cgroup v2) or memory.limit_in_bytes (v1) says so.
    static int64_t ForThisMachine();
    // An eighth of that much memory, at most kMaxBytes and at least kMinBytes.
    static int64_t ForMemory(int64_t bytes);
    // The bytes a control group's memory limit file allows; none when the file is missing, says
    // "max" or holds no number.
    static std::optional<int64_t> LimitInFile(const std::string& path);
    static constexpr int64_t kMinBytes = 64LL << 20;
    static constexpr int64_t kMaxBytes = 320LL << 20;

private:
    std::mutex lock_;
    std::condition_variable changed_;
    const int64_t budget_;
    int64_t used_ = 0;
    uint64_t nextTicket_ = 0;  // handed to the next request
    uint64_t serving_ = 0;     // the request whose turn it is
};

// Holds bytes of a budget until it goes.
class CBudgetHold {
public:
    CBudgetHold(CMemoryBudget& budget, int64_t bytes) : budget_(budget), bytes_(bytes) { budget_.Acquire(bytes_); }
    ~CBudgetHold() { budget_.Release(bytes_); }
    CBudgetHold(const CBudgetHold&) = delete;
    CBudgetHold& operator=(const CBudgetHold&) = delete;

private:
    CMemoryBudget& budget_;
    const int64_t bytes_;
};

}  // namespace qv::tmpl
