// WMF to SVG through libwmf, kept apart from Qt: libwmf's headers define names Qt also uses.
#pragma once

#include <cstddef>
#include <string>

namespace pixwright {

// The drawing of a WMF as SVG text at 96 dots per inch; false when libwmf cannot play it.
bool WmfToSvg(const char* data, size_t size, std::string* svg);

}  // namespace pixwright
