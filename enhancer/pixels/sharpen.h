// Sharpening and blurring: a blend between the picture and its 5-point Laplacian sharpening.
// The one-pixel border of the picture keeps its pixels.
#pragma once

#include "dib.h"
#include "stretch.h"
#include "transform.h"

namespace lumivo {

// 5 * pixel - its four neighbours, per channel, clamped to 0..255, inside the border; the border
// is copied. progress (optional) gets the share of rows done; its answer is not looked at.
Dib SharpenedCopy(const Dib& source, const ProgressCallback& progress = {});

// Within the region (rows from the top; the whole picture without one) and inside the border:
// out := source + (sharpened - source) * amount / 100, clamped and truncated. out must be a
// picture of the source's size; outside the region it is left as it is.
void BlendSharpened(const Dib& source, const Dib& sharpened, int amount, Dib& out, const Region* region = nullptr,
                    const ProgressCallback& progress = {});

// The amount a slider position (0 to 200) stands for: -40 to 100, blurring below 100.
int SharpenAmountFromSlider(int position);

}  // namespace lumivo
