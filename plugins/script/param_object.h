// The script class Param: one template parameter that a script's SetTemplateParams describes
// and pushes into the host's parameter list (the parameters run's ParamList).
#pragma once

#include <memory>

#include "plugin_contract.h"
#include "script_class.h"

namespace tessary {

class ScriptParam {
public:
    static constexpr const char* kClassName = "Param";
    static const ScriptMethod<ScriptParam> kMethods[];
    // Param(type): the id is the number of parameters the host's list holds now; a type outside
    // INT to SEPARATOR becomes INT.
    static std::unique_ptr<ScriptParam> Construct(lua_State* L);

    // Appends a copy of the parameter, with every value set so far, to the host's list.
    int PushParam(lua_State* L);
    int SetParamName(lua_State* L);
    int SetParamDisplayName(lua_State* L);
    int SetParamDescription(lua_State* L);
    // SetParamValue(kind, value): the value as the type keeps it (a number, a text, a Color, a
    // Font, or nothing for pictures and yes/no parameters).
    int SetParamValue(lua_State* L);

private:
    int SetText(lua_State* L, const char* name, qv_string QVParamInfo::*field);

    QVParamInfo param_;
    qv_vector<QVParamValueInfo> pending_;
};

}  // namespace tessary
