// The library's one export.
#include "plain_image_object.h"

extern "C" QV_EXPORT IPlainImage* CreatePlainImage() { return pixwright::NewPlainImage(); }
