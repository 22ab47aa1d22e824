// CWorkerPool: a fixed set of threads that run the tasks handed to them, in the order handed.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace qv::tmpl {

class CWorkerPool {
public:
    // Starts up to that many threads (at least one is asked for). When none can be started,
    // Submit runs each task at once on the caller's thread.
    explicit CWorkerPool(int threads);
    // Runs what was handed over, then ends the threads.
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    // The future holds what the task threw.
    std::future<void> Submit(std::function<void()> task);

    // The cores this process may run on (its CPU affinity set), at least one.
    static int UsableCores();

private:
    void Work();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> tasks_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace qv::tmpl
