// Stratum: reads the merged (flattened) image of a Photoshop PSD file into a QImage. It reads the
// header, the colour mode data and the composite image data (raw or PackBits) and skips the image
// resources and the layers. No strings, settings or threads; no Qt Widgets.
//
//   PsdSource source{stream, nullptr, nullptr};
//   QImage picture;
//   if (OpenSrcPSD(&source) && ReadSrcPSD(&source)) picture = *source.bitmap;  // copy before closing
//   CloseSrcPSD(&source);
//
// Files read, and the QImage each gives (every palette entry opaque):
//   bitmap, 1 channel of 1 bit       Format_Mono, colour table {white, black}
//   grayscale or duotone, 8 bits     Format_Indexed8 with the gray ramp i -> (i, i, i)
//   grayscale or duotone, 16 bits    Format_Grayscale16, samples in native byte order
//   indexed, 1 channel of 8 bits     Format_Indexed8 with the file's 256 colours
//   RGB or Lab, 3 channels           Format_RGB888
//   RGB or Lab, 4 or more channels   Format_RGBA8888 (not premultiplied), channel 4 is the alpha
// 16-bit RGB and Lab samples are reduced to their high byte; Lab is converted to sRGB. Channels
// past those shown (a grayscale file's second and later, an RGB or Lab file's fifth and later)
// are skipped. Width and height are 1 to 30000; a file has 1 to 56 channels.
//
// Refused (OpenSrcPSD false): another signature or version, CMYK, multichannel and unknown modes,
// depths or channel counts other than those above, compression other than raw and PackBits, an
// indexed colour table of other than 768 bytes, and a file that ends before its data does.
// A damaged PackBits row never spills into the next: it is cut to the row, or completed with 0.
#pragma once

#include "export.h"

class IStream;
class QImage;

// What OpenSrcPSD learns of the picture before any pixel is read, for callers that measure a
// picture without reading it. The library's own state extends it.
struct PsdPicture {
    int width = 0;       // 1 to 30000
    int height = 0;
    int depth = 0;       // bits per sample
    int colourMode = 0;  // as in the file
    int channels = 0;    // in the file
};

// Owned by the caller, who zero-fills it and sets the stream.
struct PsdSource {
    IStream* stream;    // the caller's, positioned at the start of the file; never released here
    PsdPicture* state;  // set by OpenSrcPSD, freed and cleared by CloseSrcPSD
    QImage* bitmap;     // set by ReadSrcPSD, deleted and cleared by CloseSrcPSD
};

extern "C" {

// Reads and checks the header and prepares the pixel data; false (state left null) when the file
// is not one this library reads, or when the source already holds a state.
QV_EXPORT bool OpenSrcPSD(PsdSource* source);

// Makes the picture and stores it in source->bitmap; false (bitmap left null) when the source is
// not open, already holds a bitmap, the picture cannot be allocated or the stream fails to read.
QV_EXPORT bool ReadSrcPSD(PsdSource* source);

// Frees the state and deletes the bitmap, clearing both pointers; always true.
QV_EXPORT bool CloseSrcPSD(PsdSource* source);

}
