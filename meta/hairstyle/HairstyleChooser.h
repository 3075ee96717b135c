#pragma once
// A random look for a player model: one of its hairstyles (or none, when allowed), a hair colour
// and, for men, one of its beards or none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}

namespace Hairstyle {

class HairstyleChooser : public engine::Component {
public:
    bool _allowLackOfHairstyle = false;
    // One renderer per style, all switched off on the template.
    std::vector<engine::Ref<engine::Renderer>> _hairstyles;
    std::vector<engine::Ref<engine::Renderer>> _beardStyles;

    void ChooseRandom(bool male);

    engine::Renderer* CurrentHairstyle() const { return _currentHairstyle.get(); }
    engine::Renderer* CurrentBeardStyle() const { return _currentBeardStyle.get(); }
    engine::Color CurrentColor() const { return _currentColor; }

private:
    engine::Ref<engine::Renderer> _currentHairstyle;
    engine::Ref<engine::Renderer> _currentBeardStyle;
    engine::Color _currentColor = engine::Color::white();
};

}  // namespace Hairstyle
