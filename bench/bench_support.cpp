#include "bench_support.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace qvbench {

namespace {

// sin over one turn in 4096 steps: the pictures need many and no precision.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i < kSteps; ++i) values_[i] = std::sin(i * 2 * M_PI / kSteps);
    }
    double operator()(double radians) const {
        const long step = std::lround(radians * (kSteps / (2 * M_PI)));
        return values_[static_cast<size_t>(step & (kSteps - 1))];
    }

private:
    static constexpr int kSteps = 4096;
    double values_[kSteps];
};

}  // namespace

std::vector<uint8_t> MakeCameraJpeg(int width, int height, uint32_t seed) {
    static const SineTable sine;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> vary(0.7, 1.3);
    const double shapeFrequency = 23.0 * vary(random), bendFrequency = 17.0 * vary(random), tint = vary(random);
    std::uniform_int_distribution<int> grain(-10, 10);
    std::vector<double> leavesX(static_cast<size_t>(width)), leavesY(static_cast<size_t>(height));
    for (int x = 0; x < width; ++x) leavesX[static_cast<size_t>(x)] = sine(x * 0.21);
    for (int y = 0; y < height; ++y) leavesY[static_cast<size_t>(y)] = sine(y * 0.17 + M_PI / 2) * 18.0;

    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &rgb[static_cast<size_t>(y) * width * 3];
        const double v = static_cast<double>(y) / height;
        const double sky = 200 - 120 * v, bend = sine(v * bendFrequency + M_PI / 2) * 3.0;
        for (int x = 0; x < width; ++x) {
            const double shape = sine(static_cast<double>(x) / width * shapeFrequency + bend) * 40.0;
            const double leaves = leavesX[static_cast<size_t>(x)] * leavesY[static_cast<size_t>(y)];
            const int g = grain(random);
            row[x * 3 + 0] = static_cast<uint8_t>(std::clamp(sky * 0.6 * tint + shape + leaves + g, 0.0, 255.0));
            row[x * 3 + 1] = static_cast<uint8_t>(std::clamp(sky * 0.8 - shape * 0.5 + leaves + g, 0.0, 255.0));
            row[x * 3 + 2] = static_cast<uint8_t>(std::clamp(sky / tint + shape * 0.3 - leaves + g, 0.0, 255.0));
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &buffer, &size, TJSAMP_420, 90, 0);
    std::vector<uint8_t> jpeg(buffer, buffer + size);
    tjFree(buffer);
    tjDestroy(handle);
    return jpeg;
}

void ResetPeakMemory() {
    if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

long StatusMegabytes(const char* field) {
    return StatusKilobytes(field) / 1024;
}

long StatusKilobytes(const char* field) {
    long kilobytes = 0;
    if (FILE* file = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, file))
            if (std::strncmp(line, field, length) == 0 && std::sscanf(line + length, " %ld", &kilobytes) == 1) break;
        std::fclose(file);
    }
    return kilobytes;
}

}  // namespace qvbench
