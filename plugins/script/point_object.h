// The script class Point: two integer coordinates, handed to the image library as a point.
#pragma once

#include <cstdint>
#include <memory>

#include "plain_image.h"
#include "script_class.h"

namespace tessary {

class ScriptPoint {
public:
    static constexpr const char* kClassName = "Point";
    static const ScriptMethod<ScriptPoint> kMethods[];
    // Point(x, y); (0, 0) when either is no number.
    static std::unique_ptr<ScriptPoint> Construct(lua_State* L);

    PlainPoint Position() const { return {X, Y}; }

    int32_t X = 0;
    int32_t Y = 0;
};

}  // namespace tessary
