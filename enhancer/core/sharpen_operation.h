// The sharpen dialog's operation: the picture blended with its sharpened copy by an amount from
// -40 (blur) to 100 (full sharpening), for the part on view or for the whole picture.
#pragma once

#include "dib.h"
#include "operation.h"
#include "transform.h"

namespace lumivo {

class SharpenOperation : public COperation {
public:
    // Makes the sharpened copy of the picture; false when memory runs out.
    bool Prepare(const Dib& source, const ProgressCallback& progress = {});
    void SetAmount(int amount) { amount_ = amount; }
    int Amount() const { return amount_; }

    void Apply(const Dib& source, Dib& output, const Region& region) override;
    // The whole picture blended into a new picture; empty when memory runs out.
    Dib ApplyToWhole(const Dib& source, const ProgressCallback& progress = {}) const;

private:
    int amount_ = 0;
    Dib sharpened_;
};

}  // namespace lumivo
