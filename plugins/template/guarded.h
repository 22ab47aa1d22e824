// Runs an operation so that no exception leaves it: any failure becomes the given answer. Every
// export and every manager and installer operation goes through it, since nothing may cross the
// module boundary.
#pragma once

namespace qv::tmpl {

template <typename Result, typename Operation>
Result Guarded(Result onFailure, Operation operation) noexcept {
    try {
        return operation();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace qv::tmpl
