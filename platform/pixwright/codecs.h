// The decoders and encoders that the format table puts together.
#pragma once

#include <QByteArray>
#include <QImage>

#include "formats.h"
#include "ycbcr_picture.h"

namespace pixwright {

// JPEG through libjpeg-turbo; decoding picks the smallest DCT scale (1/8, 1/4, 1/2) that still
// gives at least minWidth x minHeight.
bool MeasureJpeg(EncodedPicture& picture);
QImage DecodeJpeg(const EncodedPicture& picture, int minWidth, int minHeight);
QSize DecodedJpegSize(const EncodedPicture& picture, int minWidth, int minHeight);
bool EncodeJpeg(const QImage& image, int quality, QByteArray* out);
// A JPEG stored as YCbCr planes (measuring found its subsampling) decoded into its planes at the
// scale DecodeJpeg decodes it; null when it cannot be.
std::shared_ptr<YCbCrPicture> DecodeJpegPlanes(const EncodedPicture& picture, int minWidth, int minHeight);
// Whether libjpeg-turbo has a layout for planes subsampled across x down.
bool JpegKnowsSubsampling(int across, int down);
// Planes in such a layout encoded in it (the picture at the grid's corner), and upsampled and
// converted to an opaque bitmap as the JPEG decoder does it.
bool EncodeJpegPlanes(const YCbCrPicture& picture, int quality, QByteArray* out);
QImage JpegPlanesToBitmap(const YCbCrPicture& picture);
// The DCT scale denominator (1, 2, 4 or 8) for a picture of width x height decoded for at least
// minWidth x minHeight.
int JpegScaleDenominator(int width, int height, int minWidth, int minHeight);
// How many picture pixels one decoded pixel spans along a side of full pixels that decoded to
// decoded pixels: the DCT scale's denominator when one gives that many (the last pixel then spans
// fewer), else the plain ratio.
double DecodedPixelSpan(int full, int decoded);

// Formats read and written through Qt's image plug-ins.
bool MeasureWithQt(EncodedPicture& picture);
QImage DecodeWithQt(const EncodedPicture& picture, int minWidth, int minHeight);
bool EncodePng(const QImage& image, int quality, QByteArray* out);
bool EncodeBmp(const QImage& image, int quality, QByteArray* out);
bool EncodeTiff(const QImage& image, int quality, QByteArray* out);
bool EncodeIco(const QImage& image, int quality, QByteArray* out);

// GIF written through giflib: exact colours when there are at most 256, else quantised; pixels
// under half opacity become the transparent colour.
bool EncodeGif(const QImage& image, int quality, QByteArray* out);

// Photoshop pictures through Stratum, the PSD reader.
bool MeasurePsd(EncodedPicture& picture);
QImage DecodePsd(const EncodedPicture& picture, int minWidth, int minHeight);

// Metafiles become SVG drawings (libwmf, libemf2svg) rendered by QtSvg. A drawing with text
// is refused where fonts are not available.
bool MeasureWmf(EncodedPicture& picture);
bool MeasureEmf(EncodedPicture& picture);
QImage RenderMetafile(const EncodedPicture& picture, int minWidth, int minHeight);

// Fonts need a QGuiApplication in the process; without one Qt's font engine ends the process.
bool FontsAvailable();

}  // namespace pixwright
