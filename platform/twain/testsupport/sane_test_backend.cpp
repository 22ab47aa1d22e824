#include "sane_test_backend.h"

namespace qvtest {

SaneTestBackend::SaneTestBackend() : configDir_("SANE_CONFIG_DIR", folder_.path()) {
    WriteFile(folder_ / "dll.conf", "test\n");
    // Two devices, each scanning a small page quickly.
    WriteFile(folder_ / "test.conf", "number_of_devices 2\nresolution 25\nbr-x 40.0\nbr-y 30.0\n");
}

}  // namespace qvtest
