// How a probe plug-in records a call (see probe_log.h): one line appended to the file that
// QV_PROBE_LOG names, nothing when it is unset.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace qvtest {

inline void RecordProbeCall(std::string_view probeId, const std::string& call) {
    const char* path = getenv("QV_PROBE_LOG");
    if (!path || !*path) return;
    const std::string line = std::string(probeId) + " " + call + "\n";
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line.data(), line.size());
    (void)ignored;
    close(fd);
}

}  // namespace qvtest
