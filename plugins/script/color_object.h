// The script class Color: one colour with alpha, in the order Windows keeps colours (red in the
// low byte, then green, blue and alpha in the top byte). Colours meet the image library only
// through ColorRefToRgb (font_block.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "script_class.h"

namespace tessary {

struct QVColor {
    uint32_t Value = 0;

    uint32_t Red() const { return Value & 0xFF; }
    uint32_t Green() const { return (Value >> 8) & 0xFF; }
    uint32_t Blue() const { return (Value >> 16) & 0xFF; }
    uint32_t Alpha() const { return Value >> 24; }
    // "#rrggbb" in lower-case hexadecimal.
    std::string HexText() const;
};

class ScriptColor {
public:
    static constexpr const char* kClassName = "Color";
    static const ScriptMethod<ScriptColor> kMethods[];
    // Color(value), Color(red, green, blue) or Color(red, green, blue, alpha).
    static std::unique_ptr<ScriptColor> Construct(lua_State* L);

    const QVColor& Color() const { return color_; }

    int GetRed(lua_State* L);
    int GetGreen(lua_State* L);
    int GetBlue(lua_State* L);
    int GetAlpha(lua_State* L);
    int GetRGBColor(lua_State* L);
    int GetRGBAColor(lua_State* L);
    int GetStrHexColor(lua_State* L);

private:
    QVColor color_;
};

}  // namespace tessary
