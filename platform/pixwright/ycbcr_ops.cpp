#include "ycbcr_ops.h"

#include <cstring>

#include "codecs.h"
#include "pixel_ops.h"

namespace pixwright {

namespace {

constexpr int kPlanes[] = {YCbCrPicture::kLuma, YCbCrPicture::kBlue, YCbCrPicture::kRed};

PlaneView WholePlane(const YCbCrPicture& picture, int plane) {
    return PlaneView{picture.Bits(plane), picture.PlaneWidth(plane), picture.PlaneHeight(plane), picture.Stride(plane)};
}

// Repeats the last column and row of the picture over the rest of its luma plane.
void PadLuma(YCbCrPicture& picture) {
    uint8_t* bits = picture.Bits(YCbCrPicture::kLuma);
    const ptrdiff_t stride = picture.Stride(YCbCrPicture::kLuma);
    const int width = picture.Width(), height = picture.Height(), planeWidth = picture.PlaneWidth(YCbCrPicture::kLuma);
    if (planeWidth > width)
        for (int y = 0; y < height; ++y) memset(bits + y * stride + width, bits[y * stride + width - 1], planeWidth - width);
    for (int y = height; y < picture.PlaneHeight(YCbCrPicture::kLuma); ++y)
        memcpy(bits + y * stride, bits + (height - 1) * stride, planeWidth);
}

}  // namespace

SourceRegion WholePicture(const YCbCrPicture& picture) {
    return SourceRegion{0, 0, static_cast<double>(picture.Width()), static_cast<double>(picture.Height())};
}

bool IsJpegReady(const YCbCrPicture& picture) {
    return picture.ChromaAcross() == 2 && picture.ChromaDown() == 2 && picture.Left() == 0 && picture.Top() == 0;
}

std::shared_ptr<YCbCrPicture> ReorientPlanes(const YCbCrPicture& picture, int orientation) {
    if (orientation < 2 || orientation > 8) return nullptr;
    const bool transposed = orientation >= 5;
    // Where the picture lies in the turned grid: a mirrored side puts the padding before it.
    const int gridWidth = picture.PlaneWidth(YCbCrPicture::kLuma), gridHeight = picture.PlaneHeight(YCbCrPicture::kLuma);
    const int fromRight = gridWidth - picture.Left() - picture.Width(), fromBottom = gridHeight - picture.Top() - picture.Height();
    const bool mirrorsX = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool mirrorsY = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    const int left = mirrorsX ? fromRight : picture.Left(), top = mirrorsY ? fromBottom : picture.Top();
    std::shared_ptr<YCbCrPicture> turned =
        transposed ? YCbCrPicture::New(picture.Height(), picture.Width(), picture.ChromaDown(), picture.ChromaAcross(), top, left)
                   : YCbCrPicture::New(picture.Width(), picture.Height(), picture.ChromaAcross(), picture.ChromaDown(), left, top);
    if (!turned) return nullptr;
    for (int plane : kPlanes) {
        const PlaneView source = WholePlane(picture, plane);
        if (turned->PlaneWidth(plane) != (transposed ? source.Height : source.Width)) return nullptr;
        ReorientPlane(source, orientation, turned->Bits(plane), turned->Stride(plane));
    }
    return turned;
}

std::shared_ptr<YCbCrPicture> ResizePlanes(const YCbCrPicture& picture, const SourceRegion& region, int width, int height,
                                           Filter filter, int across, int down) {
    std::shared_ptr<YCbCrPicture> resized = YCbCrPicture::New(width, height, across, down);
    if (!resized) return nullptr;
    const ptrdiff_t lumaStride = picture.Stride(YCbCrPicture::kLuma);
    const PlaneView luma{picture.Bits(YCbCrPicture::kLuma) + picture.Top() * lumaStride + picture.Left(), picture.Width(),
                         picture.Height(), lumaStride};
    if (!ResamplePlane(luma, region, width, height, filter, resized->Bits(YCbCrPicture::kLuma),
                       resized->Stride(YCbCrPicture::kLuma)))
        return nullptr;
    PadLuma(*resized);
    // The chroma grid of the result reaches past its picture when a side is not whole chroma
    // samples; its part of the source reaches as far past the luma part.
    const double gridWidth = resized->PlaneWidth(YCbCrPicture::kBlue) * across,
                 gridHeight = resized->PlaneHeight(YCbCrPicture::kBlue) * down;
    const double sourceAcross = picture.ChromaAcross(), sourceDown = picture.ChromaDown();
    const SourceRegion chroma{(region.X + picture.Left()) / sourceAcross, (region.Y + picture.Top()) / sourceDown,
                              region.Width * gridWidth / width / sourceAcross, region.Height * gridHeight / height / sourceDown};
    for (int plane : {YCbCrPicture::kBlue, YCbCrPicture::kRed})
        if (!ResamplePlane(WholePlane(picture, plane), chroma, resized->PlaneWidth(plane), resized->PlaneHeight(plane), filter,
                           resized->Bits(plane), resized->Stride(plane)))
            return nullptr;
    return resized;
}

QImage PlanesToBitmap(const YCbCrPicture& picture) {
    if (JpegKnowsSubsampling(picture.ChromaAcross(), picture.ChromaDown())) return JpegPlanesToBitmap(picture);
    // A turn gave a subsampling that libjpeg-turbo has no layout for (4:1:1 transposed): the
    // chroma is repeated to full size first, as the decoder repeats 4:1:1 chroma.
    const std::shared_ptr<YCbCrPicture> full =
        ResizePlanes(picture, WholePicture(picture), picture.Width(), picture.Height(), Filter::Nearest, 1, 1);
    return full ? JpegPlanesToBitmap(*full) : QImage();
}

}  // namespace pixwright
