// The picture formats: how each is recognised, measured, decoded and encoded. Decoders and
// encoders stand apart from the pixel operations; they only turn bytes into bitmaps and back.
#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>
#include <string_view>

namespace pixwright {

struct PictureFormat;
class YCbCrPicture;

// A picture read into memory but not decoded yet.
struct EncodedPicture {
    const PictureFormat* format = nullptr;
    QByteArray bytes;
    QByteArray prepared;  // what a format derives while measuring (a metafile's drawing)
    int width = 0;        // as stored, before any orientation
    int height = 0;
    // Luma samples per chroma sample across and down of a picture that decodePlanes takes; 0 for
    // the others.
    int chromaAcross = 0;
    int chromaDown = 0;
};

struct PictureFormat {
    const char* name;
    const char* extensions;  // blank-separated, without dots
    bool (*matches)(const QByteArray& bytes);
    // Reads the size (and whatever decoding needs) without decoding pixels.
    bool (*measure)(EncodedPicture& picture);
    // Decodes to a bitmap no smaller than minWidth x minHeight where the format can decode
    // smaller (0 x 0: full size). Null on failure.
    QImage (*decode)(const EncodedPicture& picture, int minWidth, int minHeight);
    // The size decode gives for that need; null when it always gives the whole picture.
    QSize (*decodedSize)(const EncodedPicture& picture, int minWidth, int minHeight);
    // Null for formats that are only read.
    bool (*encode)(const QImage& image, int quality, QByteArray* out);
    bool keepsAlpha;
    // For formats that store YCbCr planes, null for the others: decode's picture in its planes, for
    // a picture whose measure found its chroma subsampling, null on failure; and the encoder of
    // 4:2:0 planes at their grid's corner.
    std::shared_ptr<YCbCrPicture> (*decodePlanes)(const EncodedPicture& picture, int minWidth, int minHeight);
    bool (*encodePlanes)(const YCbCrPicture& picture, int quality, QByteArray* out);
};

// The format the content shows; among several that match, the one the type names.
const PictureFormat* DetectFormat(const QByteArray& bytes, std::string_view type);
// The format a type names for saving (extension with or without a dot, any case), or null.
const PictureFormat* FormatForType(std::string_view type);

// Reads and measures a picture; false when no format takes it or its size is refused.
bool OpenEncoded(QByteArray bytes, std::string_view type, EncodedPicture* picture);

}  // namespace pixwright
