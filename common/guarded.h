// Runs an operation so that no exception leaves it: any failure becomes the given answer. Every
// exported function, and every operation behind one, goes through it, since nothing may cross a
// module boundary.
#pragma once

namespace qv {

template <typename Result, typename Operation>
Result Guarded(Result onFailure, Operation&& operation) noexcept {
    try {
        return operation();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace qv
