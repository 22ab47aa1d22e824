#include "stratum.h"

#include <QImage>

#include <memory>

#include "psd_layout.h"
#include "psd_pixels.h"

extern "C" {

bool OpenSrcPSD(PsdSource* source) {
    try {
        if (!source || !source->stream || source->state) return false;
        source->state = ReadPsdLayout(source->stream).release();
        return source->state != nullptr;
    } catch (...) {
        return false;
    }
}

bool ReadSrcPSD(PsdSource* source) {
    try {
        if (!source || !source->stream || !source->state || source->bitmap) return false;
        QImage picture = ReadPsdPicture(source->stream, *static_cast<const PsdState*>(source->state));
        if (picture.isNull()) return false;
        source->bitmap = new QImage(std::move(picture));
        return true;
    } catch (...) {
        return false;
    }
}

bool CloseSrcPSD(PsdSource* source) {
    if (!source) return true;
    delete source->bitmap;
    source->bitmap = nullptr;
    delete static_cast<PsdState*>(source->state);
    source->state = nullptr;
    return true;
}

}
