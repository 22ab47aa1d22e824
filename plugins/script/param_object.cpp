#include "param_object.h"

#include "color_object.h"
#include "font_object.h"
#include "script_run.h"

namespace tessary {

const ScriptMethod<ScriptParam> ScriptParam::kMethods[] = {
    {"PushParam", &ScriptParam::PushParam},
    {"SetParamName", &ScriptParam::SetParamName},
    {"SetParamDisplayName", &ScriptParam::SetParamDisplayName},
    {"SetParamDescription", &ScriptParam::SetParamDescription},
    {"SetParamValue", &ScriptParam::SetParamValue},
    {nullptr, nullptr},
};

std::unique_ptr<ScriptParam> ScriptParam::Construct(lua_State* L) {
    auto object = std::make_unique<ScriptParam>();
    CheckArgCount(L, "Param", 1);
    if (!CheckNumberArg(L, "Param", 1)) return object;
    qv_vector<QVParamInfo>* list = RunOf(L).ParamList;
    object->param_.Id = list ? list->size() : 0;
    int type = IntegerArg(L, 1);
    object->param_.Type = type >= QV_INT && type <= QV_SEPARATOR ? static_cast<QVParamType>(type) : QV_INT;
    return object;
}

int ScriptParam::PushParam(lua_State* L) {
    CheckArgCount(L, "Param::PushParam", 0);
    param_.Values = pending_;
    if (qv_vector<QVParamInfo>* list = RunOf(L).ParamList) list->PushBack(param_);
    return 0;
}

int ScriptParam::SetText(lua_State* L, const char* name, qv_string QVParamInfo::*field) {
    CheckArgCount(L, name, 1);
    param_.*field = TextOrEmpty(L, 1);
    return 0;
}

int ScriptParam::SetParamName(lua_State* L) {
    return SetText(L, "Param::SetParamName", &QVParamInfo::InternalName);
}

int ScriptParam::SetParamDisplayName(lua_State* L) {
    return SetText(L, "Param::SetParamDisplayName", &QVParamInfo::FriendlyName);
}

int ScriptParam::SetParamDescription(lua_State* L) {
    return SetText(L, "Param::SetParamDescription", &QVParamInfo::Description);
}

int ScriptParam::SetParamValue(lua_State* L) {
    CheckArgCount(L, "Param::SetParamValue", 2);
    if (!CheckNumberArg(L, "Param::SetParamValue", 1)) return 0;
    QVParamValueInfo value;
    value.Kind = IntegerArg(L, 1);
    switch (param_.Type) {
    case QV_INT:
    case QV_INT_RANGE:
    case QV_SLIDER:
    case QV_SEPARATOR:
        value.Number = static_cast<int>(ColorArg(L, 2));
        break;
    case QV_EDIT:
    case QV_COMBOBOX:
    case QV_LOCAL_FILE_PATH:
    case QV_LOCAL_FOLDER:
    case QV_URL:
    case QV_STRING:
    case QV_FILE:
        value.String = TextOrEmpty(L, 2);
        break;
    case QV_COLOR:  // kept in the host's order, red in the low byte
        value.Number = static_cast<int>(ScriptClass<ScriptColor>::CheckArgument(L, 2)->Color().Value & 0x00FFFFFFu);
        break;
    case QV_FONT:
        value.FontBlock = ScriptClass<ScriptFont>::CheckArgument(L, 2)->MakeFontBlock();
        break;
    case QV_IMAGE:
    case QV_BOOL:
        break;
    }
    pending_.PushBack(value);
    return 0;
}

}  // namespace tessary
