// Conversion of 8-bit CIE Lab samples (D50, as Photoshop stores them) to sRGB.
#pragma once

#include <cstdint>

// Converts width pixels in place: bytes 0, 1 and 2 of each pixel (pixels step bytes apart) hold
// L (0 to 255 for 0 to 100), a and b (128 is 0) and become red, green and blue.
void ConvertLabRowToSrgb(uint8_t* pixels, int width, int step);
