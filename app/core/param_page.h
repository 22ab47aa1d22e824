// The logic behind the parameters page: the value each row starts from, the checks on Next, and
// how the rows' values are written back into the parameter list as the user's values (kind 4).
// Every writer answers whether the value changed, so that the album is marked modified only when
// the user really changed something.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv_types.h"
#include "settings.h"

namespace qv::wizard {

// The first value entry of kind 0 or 4 (the value the row shows), or null.
const QVParamValueInfo* CurrentValue(const QVParamInfo& param);
// The number of the first entry of that kind, fallback when there is none.
int ValueOfKind(const QVParamInfo& param, int kind, int fallback);

// The range of a number or slider row: kinds 1 and 2, with the defaults given.
struct ParamRange {
    int minimum;
    int maximum;
};
ParamRange RangeOf(const QVParamInfo& param, ParamRange defaults);

// A list row: the entries of kinds 0, 3 and 4 in order, the last of kind 0 or 4 selected (-1
// when none is).
struct ParamList {
    std::vector<std::string> entries;
    int selected = -1;
};
ParamList ListOf(const QVParamInfo& param);

// What a row's input holds when the user moves on: its text, or for a slider its position.
struct ParamInput {
    std::string text;
    int number = 0;
};

// True when the lists differ in length, or a parameter in its internal name, in whether it has
// a current value, or in that value (numbers for number, range, colour and slider rows, exact
// texts for text, list, file and folder rows, the font for font rows).
bool ParamsDiffer(const qv_vector<QVParamInfo>& a, const qv_vector<QVParamInfo>& b);

// Numbers are digits and dots with one leading minus (empty passes), range rows also within their
// range; edit and string rows must not be empty unless the theme's own default is empty; every
// other row passes.
bool ValidateParamValue(const QVParamInfo& param, std::string_view text);

// Writes a row's input as the user's value; true when the value changed.
bool StoreParamValue(QVParamInfo& param, const ParamInput& input);
// The colour and font choosers' values; true when the value changed.
bool StoreChosenColor(QVParamInfo& param, int colorRef);
bool StoreChosenFont(QVParamInfo& param, const QVFontBlock& font);

// A file row's destination name with the chosen file's extension (dot included) in place of its
// own; a destination without a dot gets the extension appended, a chosen file without one leaves
// the destination as it is.
std::string DestinationWithExtension(std::string_view destination, std::string_view chosen);

// Writes JPEGQuality and InterpolationMode (Bicubic 7, Bilinear 6, else 5) from the built-in
// parameters to the settings.
void StoreImageSettings(const qv_vector<QVParamInfo>& params, const WizardSettings& settings);

}  // namespace qv::wizard
