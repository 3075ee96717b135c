#pragma once
// The stars collected in this level, as a row of star icons in the header.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace UI::Game {

class HeaderStars : public engine::Component {
public:
    void AddStar(engine::Text* icon);
    void SetActiveStarsAmount(long long amount);
    int ActiveStars() const { return _active; }

private:
    std::vector<engine::Ref<engine::Text>> _stars;
    int _active = 0;
};

// The level score in the header.
class ScoreCounter : public engine::Component {
public:
    void SetText(engine::Text* text);
    void Init(long long value);
    void PlayNumberEffect(long long value, bool fromCombo);
    long long Value() const { return _value; }

private:
    void Show();
    engine::Ref<engine::Text> _text;
    long long _value = -1;
};

}  // namespace UI::Game
