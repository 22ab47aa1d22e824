#include "sharpen_operation.h"

#include "sharpen.h"

namespace lumivo {

bool SharpenOperation::Prepare(const Dib& source, const ProgressCallback& progress) {
    sharpened_ = SharpenedCopy(source, progress);
    return !sharpened_.Empty();
}

void SharpenOperation::Apply(const Dib& source, Dib& output, const Region& region) {
    if (sharpened_.Empty()) return;
    BlendSharpened(source, sharpened_, amount_, output, &region);
}

Dib SharpenOperation::ApplyToWhole(const Dib& source, const ProgressCallback& progress) const {
    Dib result = source.Clone();
    if (!result.Empty() && !sharpened_.Empty()) BlendSharpened(source, sharpened_, amount_, result, nullptr, progress);
    return result;
}

}  // namespace lumivo
