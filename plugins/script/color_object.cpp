#include "color_object.h"

#include <cstdio>

namespace tessary {

std::string QVColor::HexText() const {
    char text[8];
    snprintf(text, sizeof text, "#%02x%02x%02x", Red(), Green(), Blue());
    return text;
}

const ScriptMethod<ScriptColor> ScriptColor::kMethods[] = {
    {"GetRed", &ScriptColor::GetRed},
    {"GetGreen", &ScriptColor::GetGreen},
    {"GetBlue", &ScriptColor::GetBlue},
    {"GetAlpha", &ScriptColor::GetAlpha},
    {"GetRGBColor", &ScriptColor::GetRGBColor},
    {"GetRGBAColor", &ScriptColor::GetRGBAColor},
    {"GetStrHexColor", &ScriptColor::GetStrHexColor},
    {nullptr, nullptr},
};

std::unique_ptr<ScriptColor> ScriptColor::Construct(lua_State* L) {
    auto object = std::make_unique<ScriptColor>();
    int count = lua_gettop(L);
    if (count == 1) {
        object->color_.Value = ColorArg(L, 1);
    } else if (count == 3 || count == 4) {
        for (int i = 1; i <= 3; ++i) {
            if (!CheckNumberArg(L, "Color", i)) return object;
        }
        auto red = static_cast<uint32_t>(IntegerArg(L, 1));
        auto green = static_cast<uint32_t>(IntegerArg(L, 2));
        auto blue = static_cast<uint32_t>(IntegerArg(L, 3));
        // Formed by OR, so a component outside 0 to 255 spills into its neighbours.
        object->color_.Value = ((((blue | 0xFFFFFF00u) << 8) | green) << 8) | red;
        if (count == 4 && CheckNumberArg(L, "Color", 4)) {
            uint32_t alpha = static_cast<uint32_t>(IntegerArg(L, 4)) & 0xFF;
            object->color_.Value = (object->color_.Value & 0x00FFFFFFu) | alpha << 24;
        }
    }
    return object;
}

namespace {

int PushNumber(lua_State* L, const char* name, uint32_t number) {
    CheckArgCount(L, name, 0);
    lua_pushnumber(L, number);
    return 1;
}

}  // namespace

int ScriptColor::GetRed(lua_State* L) {
    return PushNumber(L, "GetRed", color_.Red());
}

int ScriptColor::GetGreen(lua_State* L) {
    return PushNumber(L, "GetGreen", color_.Green());
}

int ScriptColor::GetBlue(lua_State* L) {
    return PushNumber(L, "GetBlue", color_.Blue());
}

int ScriptColor::GetAlpha(lua_State* L) {
    return PushNumber(L, "GetAlpha", color_.Alpha());
}

int ScriptColor::GetRGBColor(lua_State* L) {
    return PushNumber(L, "GetRGBColor", color_.Value & 0x00FFFFFFu);
}

int ScriptColor::GetRGBAColor(lua_State* L) {
    return PushNumber(L, "GetRGBAColor", color_.Value);
}

int ScriptColor::GetStrHexColor(lua_State* L) {
    CheckArgCount(L, "GetStrHexColor", 0);
    lua_pushstring(L, color_.HexText().c_str());
    return 1;
}

}  // namespace tessary
