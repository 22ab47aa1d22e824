// The skin colours of the programs with windows, as COLORREF values (red in the low byte).
#pragma once

namespace qv {

struct SkinColors {
    int background;
    int text;
    int label;
};

// The colours a skin has until the user's own are stored.
inline constexpr SkinColors kDefaultSkinColors{9413023, 5456195, 7244905};

}  // namespace qv
