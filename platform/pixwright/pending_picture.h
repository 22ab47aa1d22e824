// A picture read and measured but not decoded yet. An image and the working images made from it
// share one, so that it is decoded once for all of them: when the first of them needs pixels, at
// a size that covers that need and every size reserved before. A later need that the decode does
// not cover decodes again. A JPEG stored as YCbCr without levels to apply is decoded into its
// planes when the first need asks for planes (a resize); a later need of a bitmap of the size
// they cover converts them once. Safe to use from several threads.
#pragma once

#include <QImage>

#include <memory>
#include <mutex>
#include <optional>

#include "formats.h"
#include "pixel_ops.h"
#include "plain_image.h"
#include "ycbcr_picture.h"

namespace pixwright {

// A size a decode must reach, as the picture is shown. Full: the whole picture.
struct DecodeNeed {
    int Width = 0;
    int Height = 0;
    bool Full = false;

    static DecodeNeed WholePicture() { return {0, 0, true}; }
    // The larger of the two in each direction.
    DecodeNeed Union(const DecodeNeed& other) const;
};

// The size that fitting a picture within w x h keeping its proportions gives, and the one that
// covering w x h gives before the cut.
PlainSize FitSize(PlainSize picture, int w, int h);
PlainSize CoverSize(PlainSize picture, int w, int h);

class PendingPicture {
public:
    PendingPicture(EncodedPicture encoded, int orientation, std::optional<ChannelLevels> levels);
    PendingPicture(const PendingPicture&) = delete;
    PendingPicture& operator=(const PendingPicture&) = delete;

    // As shown, after the orientation.
    PlainSize ShownSize() const { return shown_; }
    // Makes the first decode cover need too.
    void Reserve(const DecodeNeed& need);
    // No need beyond the reservations will come: the encoded bytes go at the first decode, and a
    // need it does not cover finds no picture.
    void FinishReservations();
    // The most bytes of pixels the first decode holds at once with the reservations (a turned
    // picture is held twice while it turns); 0 once decoded.
    int64_t DecodeBytes();
    // The picture with its orientation and levels applied, decoded at least as large as need
    // and the reservations (formats that cannot decode smaller give the whole picture); null
    // when it cannot be decoded.
    QImage Decode(const DecodeNeed& need);
    // The same picture in its YCbCr planes, for a picture that decodes to them and was not decoded
    // as a bitmap first; null otherwise and when it cannot be decoded.
    std::shared_ptr<const YCbCrPicture> DecodePlanes(const DecodeNeed& need);

private:
    bool Covers(const DecodeNeed& need) const;
    // Decodes anew for need and the reservations, into a bitmap or into planes; false on failure.
    bool DecodeBitmap(const DecodeNeed& need);
    bool DecodeIntoPlanes(const DecodeNeed& need);
    // Drops the decode and counts a new one; the least size to decode as stored, none when the
    // picture cannot be decoded.
    std::optional<QSize> StartDecode(const DecodeNeed& need);
    // Records the size decoded as stored.
    void Decoded(int width, int height);

    std::mutex lock_;
    EncodedPicture encoded_;  // emptied once the whole picture is decoded
    const int orientation_;
    const std::optional<ChannelLevels> levels_;
    const PlainSize shown_;
    const bool planar_;  // decodes to planes
    DecodeNeed reserved_;
    // The decode: planes, with the bitmap converted from them once one is asked for, or a bitmap.
    std::shared_ptr<const YCbCrPicture> planes_;
    QImage decoded_;
    bool whole_ = false;
    bool failed_ = false;
    bool reservationsFinished_ = false;
};

// Decodes done in this process, for tests that check a picture is decoded once.
int PictureDecodes();

}  // namespace pixwright
