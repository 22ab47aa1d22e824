#include "script_classes.h"
#include "script_globals.h"

namespace tessary {

namespace {

struct NamedNumber {
    const char* Name;
    int Value;
};

constexpr NamedNumber kParameterConstants[] = {
    {"INT", QV_INT},
    {"INT_RANGE", QV_INT_RANGE},
    {"EDIT", QV_EDIT},
    {"COMBOBOX", QV_COMBOBOX},
    {"LOCAL_FILE_PATH", QV_LOCAL_FILE_PATH},
    {"LOCAL_FOLDER", QV_LOCAL_FOLDER},
    {"URL", QV_URL},
    {"COLOR", QV_COLOR},
    {"FONT", QV_FONT},
    {"IMAGE", QV_IMAGE},
    {"BOOL", QV_BOOL},
    {"qv_string", QV_STRING},  // the name album scripts know the text type by
    {"SLIDER", QV_SLIDER},
    {"FILE", QV_FILE},
    {"DEFAULT", QV_VALUE_DEFAULT},
    {"MIN", QV_VALUE_MIN},
    {"MAX", QV_VALUE_MAX},
    {"ENUM", QV_VALUE_ENUM},
    {"INPUTED", QV_VALUE_INPUTED},
    {"EXTENSION", QV_VALUE_EXTENSION},
};

// The value a parameter has: the first entry the user set, else the template's last default.
const QVParamValueInfo* ChosenValue(const QVParamInfo& param) {
    const QVParamValueInfo* fallback = nullptr;
    for (const QVParamValueInfo& value : param.Values) {
        if (value.Kind == QV_VALUE_INPUTED) return &value;
        if (value.Kind == QV_VALUE_DEFAULT) fallback = &value;
    }
    return fallback;
}

// Pushes the script value of a parameter; false (nothing pushed) for types without one.
bool PushParameterValue(lua_State* L, QVParamType type, const QVParamValueInfo& value) {
    switch (type) {
    case QV_INT:
    case QV_INT_RANGE:
    case QV_SLIDER:
        lua_pushnumber(L, value.Number);
        return true;
    case QV_COLOR:  // colours with alpha set stay positive
        lua_pushnumber(L, static_cast<uint32_t>(value.Number));
        return true;
    case QV_EDIT:
    case QV_COMBOBOX:
    case QV_LOCAL_FILE_PATH:
    case QV_LOCAL_FOLDER:
    case QV_URL:
    case QV_STRING:
    case QV_FILE:
    case QV_IMAGE:  // the picture's path
        lua_pushstring(L, value.String.c_str());
        return true;
    case QV_BOOL:
        lua_pushboolean(L, value.Number != 0);
        return true;
    case QV_FONT:
        if (!value.FontBlock) return false;
        PushFontParameter(L, *value.FontBlock);
        return true;
    default:
        return false;
    }
}

// The interpolation mode the image library takes for the built-in parameter's text, or the
// current one for a text it does not know.
int InterpolationOf(const qv_string& text, int current) {
    if (text.view() == "Nearest Neighbor") return 5;
    if (text.view() == "Bilinear") return 3;
    if (text.view() == "Bicubic") return 7;
    return current;
}

}  // namespace

void RegisterParameterConstants(lua_State* L) {
    for (const NamedNumber& constant : kParameterConstants) {
        lua_pushnumber(L, constant.Value);
        lua_setglobal(L, constant.Name);
    }
}

void ImportHostParams(lua_State* L, ScriptRun& run) {
    qv_vector<QVParamInfo> params;
    if (!run.Host) return;
    run.Host->GetTemplateParams(&params);
    for (const QVParamInfo& param : params) {
        const QVParamValueInfo* value = ChosenValue(param);
        if (!value) continue;
        std::string_view name = param.InternalName.view();
        if (name == "JPEGQuality") run.JpegQuality = value->Number;
        if (name == "InterpolationMode") run.Interpolation = InterpolationOf(value->String, run.Interpolation);
        if (!name.empty() && PushParameterValue(L, param.Type, *value)) lua_setglobal(L, param.InternalName.c_str());
    }
}

}  // namespace tessary
