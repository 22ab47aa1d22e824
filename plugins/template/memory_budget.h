// CMemoryBudget: bytes of memory handed to work in the order asked for, never more at once than
// the budget. A request larger than the whole budget waits until nothing is handed out and then
// has the memory alone.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qv::tmpl {

class CMemoryBudget {
public:
    explicit CMemoryBudget(int64_t bytes) : budget_(bytes) {}

    // Blocks until the bytes can be had after every earlier request.
    void Acquire(int64_t bytes);
    void Release(int64_t bytes);

    // An eighth of the machine's memory, at most kMaxBytes and at least kMinBytes.
    static int64_t ForThisMachine();
    static constexpr int64_t kMinBytes = 64LL << 20;
    static constexpr int64_t kMaxBytes = 288LL << 20;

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
