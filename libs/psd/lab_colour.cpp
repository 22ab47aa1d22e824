#include "lab_colour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// D50 reference white.
constexpr float kWhiteX = 0.96422f;
constexpr float kWhiteZ = 0.82521f;
constexpr int kEncodeSteps = 16384;

// Inverse of the Lab companding function.
float LabInverse(float t) {
    constexpr float delta = 6.0f / 29.0f;
    return t > delta ? t * t * t : 3.0f * delta * delta * (t - 4.0f / 29.0f);
}

// sRGB encoding of linear light 0 to 1, sampled in kEncodeSteps steps.
const std::array<uint8_t, kEncodeSteps + 1>& SrgbEncodeTable() {
    static const auto table = [] {
        std::array<uint8_t, kEncodeSteps + 1> encoded{};
        for (int i = 0; i <= kEncodeSteps; ++i) {
            const double linear = double(i) / kEncodeSteps;
            const double value = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
            encoded[i] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
        }
        return encoded;
    }();
    return table;
}

uint8_t Encode(const std::array<uint8_t, kEncodeSteps + 1>& table, float linear) {
    return table[static_cast<size_t>(std::clamp(linear, 0.0f, 1.0f) * kEncodeSteps + 0.5f)];
}

}  // namespace

void ConvertLabRowToSrgb(uint8_t* pixels, int width, int step) {
    const auto& encode = SrgbEncodeTable();
    for (int x = 0; x < width; ++x, pixels += step) {
        const float lightness = pixels[0] * (100.0f / 255.0f);
        const float fy = (lightness + 16.0f) / 116.0f;
        const float fx = fy + (pixels[1] - 128) / 500.0f;
        const float fz = fy - (pixels[2] - 128) / 200.0f;
        const float X = kWhiteX * LabInverse(fx);
        const float Y = LabInverse(fy);
        const float Z = kWhiteZ * LabInverse(fz);
        // XYZ (D50) to linear sRGB, Bradford-adapted to D65.
        const float r = 3.1338561f * X - 1.6168667f * Y - 0.4906146f * Z;
        const float g = -0.9787684f * X + 1.9161415f * Y + 0.0334540f * Z;
        const float b = 0.0719453f * X - 0.2289914f * Y + 1.4052427f * Z;
        pixels[0] = Encode(encode, r);
        pixels[1] = Encode(encode, g);
        pixels[2] = Encode(encode, b);
    }
}
