// What the benchmarks share: camera-like JPEGs made in memory, and the process's memory figures.
#pragma once

#include <cstdint>
#include <vector>

namespace qvbench {

// A photograph-like picture (smooth light, large shapes, leaves and sensor grain, varied by the
// seed) compressed the way cameras do: quality 90, 4:2:0.
std::vector<uint8_t> MakeCameraJpeg(int width, int height, uint32_t seed);

// The peak resident memory counts again from now.
void ResetPeakMemory();
// A memory line of /proc/self/status ("VmHWM:", "VmRSS:") in MB.
long StatusMegabytes(const char* field);
// The same in kB.
long StatusKilobytes(const char* field);

}  // namespace qvbench
