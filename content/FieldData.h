#pragma once
// The pitch a level asks for.
#include <string>

#include "engine/core/Math.h"

namespace Configs {

struct FieldData {
    static constexpr engine::Color kDefaultColor = engine::Color::FromBytes(6, 171, 95, 255);

    bool CustomPattern = false;
    std::string PatternName = "Grass";
    bool RandomizedColor = true;
    engine::Color CustomColor = kDefaultColor;
    std::string Name = "Grass";  // display name; the match does not read it

    bool IsValid() const { return !PatternName.empty(); }
};

}  // namespace Configs
