#include "point_object.h"

namespace tessary {

const ScriptMethod<ScriptPoint> ScriptPoint::kMethods[] = {{nullptr, nullptr}};

std::unique_ptr<ScriptPoint> ScriptPoint::Construct(lua_State* L) {
    auto point = std::make_unique<ScriptPoint>();
    CheckArgCount(L, "Point", 2);
    if (CheckNumberArg(L, "Point", 1) && CheckNumberArg(L, "Point", 2)) {
        point->X = IntegerArg(L, 1);
        point->Y = IntegerArg(L, 2);
    }
    return point;
}

}  // namespace tessary
