// Fills a picture from a file's composite image data: what ReadSrcPSD does.
#pragma once

#include <QImage>

#include "psd_state.h"

class IStream;

// The picture of a file whose layout ReadPsdLayout read; a null image when it cannot be
// allocated or the stream fails.
QImage ReadPsdPicture(IStream* stream, const PsdState& state);
