// The script class Font: a logical font as Windows describes one, with an alignment (a position
// code 0 to 8, row * 3 + column) and a colour. A script makes one from a face name and words
// such as "bold" or "align:right"; a font parameter of the host becomes one in the generation
// run; a font value of a Param is made from one.
#pragma once

#include <memory>

#include "color_object.h"
#include "font_block.h"
#include "plain_image.h"
#include "script_class.h"

namespace tessary {

struct QVFont {
    // The logical font: the lf fields of a font block (its dialog fields stay unused). The height
    // is what was given: a script's number, or the negative pixel height at 96 dots per inch that
    // a font dialog produces.
    QVFontBlock LogFont;
    int Alignment = 4;
    QVColor Color;

    // The size in points that the image library takes: the negated height * 72 / 96.
    int PointSize() const;
};

class ScriptFont {
public:
    static constexpr const char* kClassName = "Font";
    static const ScriptMethod<ScriptFont> kMethods[];
    // Font(face, ...): the further arguments are a Color, a height, or "bold", "italic",
    // "underline", "strikeout", "align:top", "align:bottom", "align:left", "align:right".
    static std::unique_ptr<ScriptFont> Construct(lua_State* L);
    // A font parameter's font: its logical font, centred, its colour opaque.
    static std::unique_ptr<ScriptFont> FromBlock(const QVFontBlock& block);

    const QVFont& Font() const { return font_; }
    // The font as the image library's text operations take it; valid while this object lives.
    PlainFont TextFont() const;
    // The block of a font parameter's value, as the host's font dialog reads it.
    QVFontBlockRef MakeFontBlock() const;

    int GetHeight(lua_State* L);
    int GetWeight(lua_State* L);
    int GetName(lua_State* L);
    int GetStrHexColor(lua_State* L);
    int SetAlignment(lua_State* L);
    int IsUnderline(lua_State* L);
    int IsStrikeOut(lua_State* L);

private:
    void TakeArgument(lua_State* L, int index);

    QVFont font_;
};

}  // namespace tessary
