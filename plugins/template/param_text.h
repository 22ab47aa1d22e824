// The texts that stand for a template parameter's value in a page: the plain value of each
// parameter type, and the formats that a key's suffix chooses (a colour in hexadecimal, a font
// as a CSS declaration or one of its parts, a file's source).
#pragma once

#include <string>
#include <string_view>

#include "qv_types.h"

namespace qv::tmpl {

// The value text of a parameter into *out: 0, or QV_E_INVALID_PARAMETER (and "") for a type that
// has no text (image, yes/no, separator).
int FormatPlainValue(const QVParamInfo& param, std::string* out);
// The value text in the format the suffix names ("hex", "hexA" for colours; "css", "name",
// "sizepx", "sizept", "color", "colorhex", "colorhexA" for fonts; "src" for files); other types
// ignore the suffix. QV_E_INVALID_PARAMETER (and "") for a suffix the type does not know.
int FormatParamValue(const QVParamInfo& param, std::string* out, std::string_view suffix);

// The interpolation mode that the resize method's chosen entry (the user's, else the default)
// stands for: "Bicubic" 7, "Bilinear" 6, anything else 5.
int InterpolationModeOf(const QVParamInfo& param);

}  // namespace qv::tmpl
