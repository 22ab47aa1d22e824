#include "font_object.h"

#include "text.h"

namespace tessary {

namespace {

constexpr size_t kFaceNameLimit = QVFontBlock::kFaceNameSize - 1;
constexpr int32_t kBold = 700;

// The face name cut to what a logical font holds, never inside a UTF-8 character.
std::string FittingFaceName(std::string name) {
    if (name.size() <= kFaceNameLimit) return name;
    size_t cut = kFaceNameLimit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    return name;
}

void Warn(lua_State* L, const char* message) {
    ReportScriptMessage(L, std::string("warning 'Font': ") + message);
}

}  // namespace

int QVFont::PointSize() const {
    return -MulDiv(LogFont.lfHeight, 72, 96);
}

const ScriptMethod<ScriptFont> ScriptFont::kMethods[] = {
    {"GetHeight", &ScriptFont::GetHeight},
    {"GetWeight", &ScriptFont::GetWeight},
    {"GetName", &ScriptFont::GetName},
    {"GetStrHexColor", &ScriptFont::GetStrHexColor},
    {"SetAlignment", &ScriptFont::SetAlignment},
    {"IsUnderline", &ScriptFont::IsUnderline},
    {"IsStrikeOut", &ScriptFont::IsStrikeOut},
    {nullptr, nullptr},
};

std::unique_ptr<ScriptFont> ScriptFont::Construct(lua_State* L) {
    auto object = std::make_unique<ScriptFont>();
    QVFontBlock& font = object->font_.LogFont;
    font.lfHeight = 8;
    font.lfWeight = 10;
    font.lfFaceName = "MS Sans Serif";
    int count = lua_gettop(L);
    if (count == 0) {
        Warn(L, "default function constructor called");
        return object;
    }
    if (lua_type(L, 1) == LUA_TSTRING) {
        font.lfFaceName = FittingFaceName(lua_tostring(L, 1));
    } else {
        Warn(L, "font FaceName parameter wasn't specified correctly. Default FaceName applied.");
    }
    for (int i = 2; i <= count; ++i) object->TakeArgument(L, i);
    return object;
}

void ScriptFont::TakeArgument(lua_State* L, int index) {
    QVFontBlock& font = font_.LogFont;
    int& alignment = font_.Alignment;
    if (ScriptColor* color = ScriptClass<ScriptColor>::Test(L, index)) {
        font_.Color.Value = color->Color().Value & 0x00FFFFFFu;
        return;
    }
    if (lua_type(L, index) == LUA_TNUMBER) {
        font.lfHeight = IntegerArg(L, index);
        return;
    }
    std::string word = lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : "";
    if (qv::AsciiEqualsNoCase(word, "bold")) font.lfWeight = kBold;
    else if (qv::AsciiEqualsNoCase(word, "italic")) font.lfItalic = 1;
    else if (qv::AsciiEqualsNoCase(word, "strikeout")) font.lfStrikeOut = 1;
    else if (qv::AsciiEqualsNoCase(word, "underline")) font.lfUnderline = 1;
    else if (qv::AsciiEqualsNoCase(word, "align:top")) alignment = alignment % 3;
    else if (qv::AsciiEqualsNoCase(word, "align:bottom")) alignment = alignment % 3 + 6;
    else if (qv::AsciiEqualsNoCase(word, "align:left")) alignment = alignment / 3 * 3;
    else if (qv::AsciiEqualsNoCase(word, "align:right")) alignment = alignment / 3 * 3 + 2;
    else Warn(L, "unrecognized parameter.");
}

std::unique_ptr<ScriptFont> ScriptFont::FromBlock(const QVFontBlock& block) {
    auto object = std::make_unique<ScriptFont>();
    QVFontBlock& font = object->font_.LogFont;
    font = block;
    font.iPointSize = 0;
    font.Flags = 0;
    font.rgbColors = 0;
    font.nSizeMin = 0;
    font.nSizeMax = 0;
    font.lfFaceName = FittingFaceName(block.lfFaceName);
    object->font_.Color.Value = (block.rgbColors & 0x00FFFFFFu) | 0xFF000000u;
    return object;
}

PlainFont ScriptFont::TextFont() const {
    PlainFont text;
    text.FaceName = font_.LogFont.lfFaceName.c_str();
    text.Alignment = font_.Alignment;
    text.PointSize = font_.PointSize();
    return text;
}

QVFontBlockRef ScriptFont::MakeFontBlock() const {
    QVFontBlock block;
    block.rgbColors = font_.Color.Value & 0x00FFFFFFu;
    block.nSizeMin = 8;
    block.nSizeMax = 72;
    block.lfHeight = -MulDiv(font_.LogFont.lfHeight, 96, 72);
    block.lfWeight = font_.LogFont.lfWeight == kBold ? kBold : 0;
    block.lfItalic = font_.LogFont.lfItalic ? 1 : 0;
    block.lfFaceName = font_.LogFont.lfFaceName;
    return QVFontBlockRef(block);
}

int ScriptFont::GetHeight(lua_State* L) {
    CheckArgCount(L, "GetHeight", 0);
    lua_pushnumber(L, font_.PointSize());
    return 1;
}

int ScriptFont::GetWeight(lua_State* L) {
    CheckArgCount(L, "GetWeight", 0);
    lua_pushstring(L, font_.LogFont.lfWeight == kBold ? "bold" : "regular");
    return 1;
}

int ScriptFont::GetName(lua_State* L) {
    CheckArgCount(L, "GetName", 0);
    lua_pushstring(L, font_.LogFont.lfFaceName.c_str());
    return 1;
}

int ScriptFont::GetStrHexColor(lua_State* L) {
    CheckArgCount(L, "GetStrHexColor", 0);
    lua_pushstring(L, font_.Color.HexText().c_str());
    return 1;
}

int ScriptFont::SetAlignment(lua_State* L) {
    CheckArgCount(L, "SetAlignment", 1);
    font_.Alignment = IntegerArg(L, 1);
    return 0;
}

int ScriptFont::IsUnderline(lua_State* L) {
    CheckArgCount(L, "IsUnderline", 0);
    lua_pushboolean(L, font_.LogFont.lfUnderline == 1);
    return 1;
}

int ScriptFont::IsStrikeOut(lua_State* L) {
    CheckArgCount(L, "IsStrikeOut", 0);
    lua_pushboolean(L, font_.LogFont.lfStrikeOut == 1);
    return 1;
}

}  // namespace tessary
