// SANE's "test" backend as the only scanner the process sees, for tests that acquire pictures
// without hardware: SANE_CONFIG_DIR points at a private folder whose dll.conf names only "test".
#pragma once

#include <string>

#include "test_support.h"

namespace qvtest {

class SaneTestBackend {
public:
    SaneTestBackend();
    const std::string& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
    ScopedVariable configDir_;
};

}  // namespace qvtest
