#include "param_text.h"

#include <charconv>
#include <cstdint>

#include "result_codes.h"
#include "text.h"

namespace qv::tmpl {

namespace {

std::string Decimal(int64_t value) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Lower-case hexadecimal with at least minDigits digits.
std::string Hex(uint32_t value, size_t minDigits) {
    char digits[16];
    std::string text(digits, std::to_chars(digits, digits + sizeof digits, value, 16).ptr);
    if (text.size() < minDigits) text.insert(0, minDigits - text.size(), '0');
    return text;
}

// "#rrggbb" of a colour kept with red in the low byte.
std::string HtmlColour(uint32_t colorRef) {
    std::string colour = "#";
    for (int shift : {0, 8, 16}) colour += Hex((colorRef >> shift) & 0xFF, 2);
    return colour;
}

const QVParamValueInfo* Entry(const QVParamInfo& param, int position) {
    return position < param.Values.size() ? &param.Values[position] : nullptr;
}

const QVParamValueInfo* FirstOfKind(const QVParamInfo& param, int kind) {
    for (const QVParamValueInfo& value : param.Values) {
        if (value.Kind == kind) return &value;
    }
    return nullptr;
}

std::string EntryText(const QVParamValueInfo* entry) {
    return entry ? entry->String.str() : std::string();
}

std::string FontCss(const QVFontBlock& font) {
    std::string css = "font-family: " + font.lfFaceName + "; color: " + HtmlColour(font.rgbColors) +
                      "; font-size: " + Decimal(font.iPointSize / 10) + "pt;";
    if (font.lfWeight > 400) css += " font-weight: bold;";
    if (font.lfItalic) css += " font-style: italic;";
    if (font.lfUnderline) css += " text-decoration: underline;";
    return css;
}

// A font's text for a suffix; false for a suffix fonts do not know.
bool FontText(const QVFontBlock& font, std::string_view suffix, std::string* out) {
    if (suffix == "name") {
        *out = font.lfFaceName;
    } else if (suffix == "color") {
        *out = HtmlColour(font.rgbColors);
    } else if (suffix == "colorhex") {
        *out = "0x00" + Hex(font.rgbColors, 6);
    } else if (suffix == "colorhexA") {
        *out = Hex(font.rgbColors, 6);
    } else if (suffix == "sizepx") {
        *out = Decimal(static_cast<int64_t>(font.iPointSize * 2.0 / 15.0));
    } else if (suffix == "sizept") {
        *out = Decimal(font.iPointSize / 10);
    } else if (suffix == "css") {
        *out = FontCss(font);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int FormatPlainValue(const QVParamInfo& param, std::string* out) {
    out->clear();
    const QVParamValueInfo* first = Entry(param, 0);
    switch (param.Type) {
        case QV_INT:
            if (first) *out = Decimal(first->Number);
            return QV_OK;
        case QV_INT_RANGE:
        case QV_SLIDER:
            for (const QVParamValueInfo& value : param.Values) {
                if (value.Kind == QV_VALUE_INPUTED) *out = Decimal(value.Number);
            }
            return QV_OK;
        case QV_EDIT:
        case QV_LOCAL_FILE_PATH:
        case QV_LOCAL_FOLDER:
        case QV_URL:
        case QV_STRING:
            *out = EntryText(first);
            return QV_OK;
        case QV_COMBOBOX: {
            const QVParamValueInfo* chosen = FirstOfKind(param, QV_VALUE_INPUTED);
            *out = EntryText(chosen ? chosen : first);
            return QV_OK;
        }
        case QV_COLOR:
            if (first) *out = HtmlColour(static_cast<uint32_t>(first->Number));
            return QV_OK;
        case QV_FONT:
            if (first && first->FontBlock) *out = first->FontBlock->lfFaceName;
            return QV_OK;
        case QV_FILE:
            *out = EntryText(Entry(param, 1));
            return QV_OK;
        default:
            return QV_E_INVALID_PARAMETER;
    }
}

int FormatParamValue(const QVParamInfo& param, std::string* out, std::string_view suffix) {
    out->clear();
    const QVParamValueInfo* first = Entry(param, 0);
    switch (param.Type) {
        case QV_COLOR: {
            if (suffix != "hex" && suffix != "hexA") return QV_E_INVALID_PARAMETER;
            if (!first) return QV_OK;
            std::string digits = Hex(static_cast<uint32_t>(first->Number), 6);
            *out = suffix == "hex" ? "0x00" + digits : digits;
            return QV_OK;
        }
        case QV_FONT:
            if (!first || !first->FontBlock) return QV_OK;
            return FontText(*first->FontBlock, suffix, out) ? QV_OK : QV_E_INVALID_PARAMETER;
        case QV_FILE:
            if (suffix != "src") return QV_E_INVALID_PARAMETER;
            *out = EntryText(first);
            return QV_OK;
        default:
            return FormatPlainValue(param, out);
    }
}

int InterpolationModeOf(const QVParamInfo& param) {
    const QVParamValueInfo* chosen = FirstOfKind(param, QV_VALUE_INPUTED);
    if (!chosen) chosen = FirstOfKind(param, QV_VALUE_DEFAULT);
    std::string_view method = chosen ? chosen->String.view() : std::string_view();
    if (AsciiEqualsNoCase(method, "Bicubic")) return 7;
    if (AsciiEqualsNoCase(method, "Bilinear")) return 6;
    return 5;
}

}  // namespace qv::tmpl
