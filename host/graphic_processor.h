// CGProcessor: the host's image service. It checks the arguments of each named operation of a
// list and carries it out on Pixwright images, with the process-wide JPEG quality and
// interpolation mode applied to every image it makes. Execute works on a working image of its
// source, so the source stays as it was and several lists may start from one loaded picture.
// Lists on different images may run on different threads at once; GetLastOperationName names
// the operation of the last Execute on the calling thread.
#pragma once

#include <functional>

#include "plain_image.h"
#include "plugin_contract.h"

class CGProcessor final : public IGraphicProcessor {
public:
    using ImageFactory = std::function<IPlainImage*()>;

    // Images come from Pixwright's CreatePlainImage unless a factory is given.
    CGProcessor();
    explicit CGProcessor(ImageFactory factory);

    bool GetOperationParams(OpInfo* op, qv_vector<QVParamType>* types) override;
    IPlainImage* LoadImageSized(QVImageStream source, QVSize size) override;
    int Reserved(int unused, OpInfo op) override;
    IPlainImage* LoadImage(QVImageStream* source) override;
    IPlainImage* CreateImage() override;
    int ReleaseImage(IPlainImage* image) override;
    HRESULT Execute(IPlainImage* source, qv_stack<OpInfo>* operations, QVImageStream* output) override;
    void SetJpegQuality(int quality) override;
    void SetInterpolationMode(int mode) override;
    void GetLastOperationName(qv_string* name) override;

    // The index that names no operation.
    static constexpr int kUnknownOperation = 35;

private:
    IPlainImage* NewImage(bool withSettings);
    // E_FAIL for a failed check or operation, STG_E_CANTSAVE for a failed save, else S_OK.
    HRESULT Run(int index, const OpInfo& op, IPlainImage* image, QVImageStream* output);
    void StoreLastOperation(int index) const;

    ImageFactory factory_;
};
