#include "graphic_processor.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

#include "text.h"

namespace {

// Process-wide, shared by every processor: each generation sets both.
std::atomic<int> gJpegQuality{75};
std::atomic<int> gInterpolationMode{5};

// The operation that a processor's last Execute on this thread ran or failed in. Kept per thread,
// so that operation lists run on several threads at once each name their own failure.
struct LastOperation {
    const CGProcessor* processor = nullptr;
    int index = CGProcessor::kUnknownOperation;
};
thread_local LastOperation tLastOperation;

enum Operation {
    kLoad, kLoadThumbnail, kCreateImage, kOut, kResize, kResizeIfMore, kResizeKeepAsp, kGray, kSepia, kColorize,
    kTextOut1, kTextOut, kRotate, kRotate90, kRotate180, kRotate270, kAutoLevels, kFlipVert, kFlipVer, kFlipHor,
    kBorder, kResizeCanvas, kAddImage, kAddWatermark, kSetBgColor, kSetBgImage, kShine, kBlur, kSharpen,
    kDropShadow, kHSBCG, kResizeFitTo, kRoundedBorder, kImageBorder, kAddTextWatermark,
};
constexpr int kOperationCount = kAddTextWatermark + 1;

struct OperationRow {
    Operation operation;
    const char* name;
    int count;
    QVParamType types[7];
};

constexpr QVParamType I = QV_INT, C = QV_COLOR, T = QV_STRING;

// The operations in index order; Execute switches on these indices.
constexpr OperationRow kOperations[] = {
    {kLoad, "Load", 1, {T}},
    {kLoadThumbnail, "LoadThumbnail", 3, {T, I, I}},
    {kCreateImage, "CreateImage", 4, {T, I, I, C}},
    {kOut, "Out", 1, {T}},
    {kResize, "Resize", 2, {I, I}},
    {kResizeIfMore, "ResizeIfMore", 2, {I, I}},
    {kResizeKeepAsp, "ResizeKeepAsp", 2, {I, I}},
    {kGray, "Gray", 0, {}},
    {kSepia, "Sepia", 0, {}},
    {kColorize, "Colorize", 3, {C, C, C}},
    {kTextOut1, "TextOut1", 7, {T, T, I, I, I, I, C}},
    {kTextOut, "TextOut", 7, {T, T, I, I, I, I, C}},
    {kRotate, "Rotate", 1, {I}},
    {kRotate90, "Rotate90", 0, {}},
    {kRotate180, "Rotate180", 0, {}},
    {kRotate270, "Rotate270", 0, {}},
    {kAutoLevels, "AutoLevels", 0, {}},
    {kFlipVert, "FlipVert", 0, {}},
    {kFlipVer, "FlipVer", 0, {}},
    {kFlipHor, "FlipHor", 0, {}},
    {kBorder, "Border", 3, {I, C, I}},
    {kResizeCanvas, "ResizeCanvas", 4, {I, I, I, C}},
    {kAddImage, "AddImage", 6, {T, I, I, I, I, I}},
    {kAddWatermark, "AddWatermark", 3, {T, I, I}},
    {kSetBgColor, "SetBgColor", 1, {C}},
    {kSetBgImage, "SetBgImage", 1, {T}},
    {kShine, "Shine", 1, {I}},
    {kBlur, "Blur", 1, {I}},
    {kSharpen, "Sharpen", 1, {I}},
    {kDropShadow, "DropShadow", 4, {I, I, I, C}},
    {kHSBCG, "HSBCG", 5, {I, I, I, I, I}},
    {kResizeFitTo, "ResizeFitTo", 4, {I, I, C, I}},
    {kRoundedBorder, "RoundedBorder", 3, {I, C, I}},
    {kImageBorder, "ImageBorder", 3, {T, I, I}},
    {kAddTextWatermark, "AddTextWatermark", 6, {T, T, I, I, I, C}},
};

// Every row sits at the index of its operation, and every operation has its row.
constexpr bool RowsInOperationOrder() {
    for (int i = 0; i < kOperationCount; ++i)
        if (kOperations[i].operation != i) return false;
    return true;
}
static_assert(std::size(kOperations) == kOperationCount && RowsInOperationOrder());
static_assert(kOperationCount == CGProcessor::kUnknownOperation);



int FindOperation(const qv_string& name) {
    for (int i = 0; i < CGProcessor::kUnknownOperation; ++i)
        if (qv::AsciiEqualsNoCase(name.view(), kOperations[i].name)) return i;
    return CGProcessor::kUnknownOperation;
}

// The arguments a page actually gave: never more than the list holds, nor than ParamCount says.
class Arguments {
public:
    explicit Arguments(const OpInfo& op) : op_(op), count_(std::clamp(op.ParamCount, 0, std::max(op.Params.Count, 0))) {}

    int Count() const { return count_; }
    int Number(int i, int missing = 0) const { return i < count_ ? op_.Params[i].Number : missing; }
    const char* Text(int i) const { return i < count_ ? op_.Params[i].String.c_str() : ""; }
    bool InRange(int i) const { return i < count_ && Number(i) >= 1 && Number(i) <= 4000; }

private:
    const OpInfo& op_;
    int count_;
};

HRESULT Result(bool succeeded) { return succeeded ? S_OK : E_FAIL; }

}  // namespace

CGProcessor::CGProcessor() : CGProcessor(ImageFactory(CreatePlainImage)) {}

CGProcessor::CGProcessor(ImageFactory factory) : factory_(std::move(factory)) {
    // A picture's file bytes (megabytes) are read on one thread and freed on another, for every
    // picture of an album. With the C library's threshold rising to the largest block freed, such
    // blocks come from the heaps, one per thread, which keep them: the process would grow with
    // the threads. Blocks from a megabyte up are mapped and go back to the system when freed.
    static const bool mapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
    (void)mapped;
}

bool CGProcessor::GetOperationParams(OpInfo* op, qv_vector<QVParamType>* types) {
    try {
        if (!op) return false;
        const int index = FindOperation(op->Name);
        if (index == kUnknownOperation) return false;
        const OperationRow& row = kOperations[index];
        op->ParamCount = row.count;
        if (types)
            for (int i = 0; i < row.count; ++i) types->PushBack(row.types[i]);
        return true;
    } catch (...) {
        return false;
    }
}

IPlainImage* CGProcessor::NewImage(bool withSettings) {
    IPlainImage* image = factory_();
    if (image && withSettings) {
        image->SetJpegQuality(gJpegQuality);
        image->SetInterpolationMode(gInterpolationMode);
    }
    return image;
}

IPlainImage* CGProcessor::LoadImageSized(QVImageStream source, QVSize size) {
    try {
        IPlainImage* image = NewImage(true);
        const int pair[2] = {size.cx, size.cy};
        if (image && !image->LoadFromBuffer(source.Stream, source.ExifStream, source.GetFormat()->c_str(), pair)) {
            image->Release();
            return nullptr;
        }
        return image;
    } catch (...) {
        return nullptr;
    }
}

int CGProcessor::Reserved(int, OpInfo) { return 0; }

IPlainImage* CGProcessor::LoadImage(QVImageStream* source) {
    try {
        if (!source) return nullptr;
        IPlainImage* image = NewImage(true);
        if (image && !image->Load(source->Stream, source->ExifStream, source->GetFormat()->c_str())) {
            image->Release();
            return nullptr;
        }
        return image;
    } catch (...) {
        return nullptr;
    }
}

IPlainImage* CGProcessor::CreateImage() {
    try {
        return NewImage(true);
    } catch (...) {
        return nullptr;
    }
}

int CGProcessor::ReleaseImage(IPlainImage* image) { return image ? image->Release() : 0; }

void CGProcessor::SetJpegQuality(int quality) { gJpegQuality = quality; }

void CGProcessor::SetInterpolationMode(int mode) { gInterpolationMode = mode; }

void CGProcessor::GetLastOperationName(qv_string* name) {
    if (!name) return;
    const int index = tLastOperation.processor == this ? tLastOperation.index : kUnknownOperation;
    *name = index >= 0 && index < kUnknownOperation ? kOperations[index].name : "Unknown";
}

namespace {

// Each save replaces what the stream holds: a list that saves more than once leaves one picture,
// the last.
HRESULT SaveTo(IPlainImage* image, QVImageStream* output) {
    if (!output || !output->Stream) return STG_E_CANTSAVE;
    IStream* stream = output->Stream;
    if (Failed(stream->Seek(0, SeekOrigin::Begin, nullptr)) || Failed(stream->SetSize(0))) return STG_E_CANTSAVE;
    return image->Save(stream, output->GetFormat()->c_str()) ? S_OK : STG_E_CANTSAVE;
}

}  // namespace

HRESULT CGProcessor::Execute(IPlainImage* source, qv_stack<OpInfo>* operations, QVImageStream* output) {
    IPlainImage* image = nullptr;
    try {
        image = source ? source->GetWorkingImage() : NewImage(false);
        if (!image) return E_FAIL;
        HRESULT result = S_OK;
        bool savedLast = false;
        bool first = true;
        while (operations && operations->Count > 0) {
            const OpInfo op = operations->TakeFront();
            const int index = FindOperation(op.Name);
            if (index == kUnknownOperation && first) {
                result = E_FAIL;  // the stored index stays as it was
                break;
            }
            first = false;
            StoreLastOperation(index);
            result = index == kUnknownOperation ? E_FAIL : Run(index, op, image, output);
            if (Failed(result)) break;
            savedLast = index == kOut;
        }
        if (Succeeded(result) && !savedLast) {
            StoreLastOperation(kOut);
            result = SaveTo(image, output);
        }
        image->Release();
        return result;
    } catch (...) {
        if (image) image->Release();
        return E_FAIL;
    }
}

void CGProcessor::StoreLastOperation(int index) const { tLastOperation = {this, index}; }

HRESULT CGProcessor::Run(int index, const OpInfo& op, IPlainImage* image, QVImageStream* output) {
    const Arguments a(op);
    const int n = a.Count();
    switch (static_cast<Operation>(index)) {
    case kLoad: return S_OK;  // the caller loaded the picture before
    case kLoadThumbnail: return Result(n >= 3 && a.InRange(1) && a.InRange(2) && image->ResizeCut(a.Number(1), a.Number(2)));
    case kCreateImage:
        return Result(n >= 4 && a.InRange(1) && a.InRange(2) && image->CreateFilled(a.Number(1), a.Number(2), a.Number(3)));
    case kOut: return SaveTo(image, output);
    case kResize: return Result(n >= 2 && a.InRange(0) && a.InRange(1) && image->ResizeCut(a.Number(0), a.Number(1)));
    case kResizeIfMore: {
        if (n < 2 || !a.InRange(0) || !a.InRange(1)) return E_FAIL;
        const PlainSize size = image->GetSize();
        if (a.Number(0) >= size.Width && a.Number(1) >= size.Height) return S_OK;
        return Result(image->ResizeKeepAspect(a.Number(0), a.Number(1), 1));
    }
    case kResizeKeepAsp:
        return Result(n >= 2 && a.InRange(0) && a.InRange(1) && image->ResizeKeepAspect(a.Number(0), a.Number(1), 1));
    case kGray: return Result(image->Grayscale());
    case kSepia: return Result(image->Colorize(kThreeColourStops, kSepiaColours, 3));
    case kColorize: {
        if (n < 3) return E_FAIL;
        const int colours[3] = {a.Number(0), a.Number(1), a.Number(2)};
        return Result(image->Colorize(kThreeColourStops, colours, 3));
    }
    case kTextOut1:
    case kTextOut: {
        if (n < 7) return E_FAIL;
        const PlainFont font{a.Text(1), a.Number(3), a.Number(2)};
        const PlainPoint at{a.Number(4), a.Number(5)};
        return Result(image->TextOut(font, a.Text(0), &at, a.Number(6)));
    }
    case kRotate:
        // Signed degrees, reduced to one turn.
        return Result(n >= 1 && image->Rotate((a.Number(0) % 360) * M_PI / 180.0));
    case kRotate90: return Result(image->Rotate90());
    case kRotate180: return Result(image->Rotate180());
    case kRotate270: return Result(image->Rotate270());
    case kAutoLevels: return Result(image->AutoLevels());
    case kFlipVert:
    case kFlipVer: return Result(image->FlipVertical());
    case kFlipHor: return Result(image->FlipHorizontal());
    case kBorder:
    case kRoundedBorder: {
        if (n < 1 || n > 3) return E_FAIL;
        if (a.Number(0) == 0) return S_OK;
        if (a.Number(0) < 1 || a.Number(0) > 1000) return E_FAIL;
        return Result(index == kBorder ? image->Border(a.Number(0), a.Number(1), a.Number(2))
                                       : image->RoundedBorder(a.Number(0), a.Number(1), a.Number(2)));
    }
    case kResizeCanvas:
        return Result(n >= 2 && n <= 4 && a.InRange(0) && a.InRange(1) &&
                      image->ResizeCanvas(a.Number(0), a.Number(1), a.Number(2, 4), a.Number(3)));
    case kAddImage:
        return Result(n >= 3 && n <= 6 &&
                      image->AddImage(a.Text(0), a.Number(1), a.Number(2), a.Number(3), a.Number(4, 1), a.Number(5)));
    case kAddWatermark: return Result(n >= 1 && n <= 3 && image->AddWatermark(a.Text(0), a.Number(1, 4), a.Number(2)));
    case kSetBgColor: return Result(n >= 1 && image->SetBgColor(a.Number(0)));
    case kSetBgImage: return Result(n >= 1 && image->SetBgImage(a.Text(0)));
    case kShine: return Result(n >= 1 && image->Shine(a.Number(0)));
    case kBlur: return Result(n >= 1 && image->Blur(a.Number(0)));
    case kSharpen: return Result(n >= 1 && image->Sharpen(a.Number(0)));
    case kDropShadow: return Result(n >= 4 && image->DropShadow(a.Number(0), a.Number(1), a.Number(2), a.Number(3)));
    case kHSBCG: return Result(image->HSBCG(a.Number(0), a.Number(1), a.Number(2), a.Number(3), a.Number(4)));
    case kResizeFitTo: {
        if (n < 4 || !a.InRange(0) || !a.InRange(1) || !image->ResizeKeepAspect(a.Number(0), a.Number(1), 1)) return E_FAIL;
        const PlainSize size = image->GetSize();
        return Result(image->ResizeCanvas(a.Number(0) - size.Width, a.Number(1) - size.Height, a.Number(3), a.Number(2)));
    }
    case kImageBorder:
        return Result(n >= 3 && a.Number(1) >= 1 && a.Number(2) >= 1 && image->ImageBorder(a.Text(0), a.Number(1), a.Number(2)));
    case kAddTextWatermark: {
        if (n < 6) return E_FAIL;
        const PlainFont font{a.Text(1), a.Number(3), a.Number(2)};
        return Result(image->AddTextWatermark(a.Text(0), font, a.Number(4), a.Number(5)));
    }
    }
    return E_FAIL;
}
