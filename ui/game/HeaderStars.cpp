/*
 * Draws the header's star row and score number. Both take a total, not a step, and pop what has
 * changed by enlarging it and easing it back to normal size.
 */
#include "ui/game/HeaderStars.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "ui/Style.h"

namespace UI::Game {

// Icons light up in the order they are added.
void HeaderStars::AddStar(engine::Text* icon) {
    _stars.emplace_back(icon);
}

// Going from 1 star to 3 turns icons 0 to 2 gold and pops icons 1 and 2. The clamp comes before
// the narrowing to int, so a huge amount cannot wrap.
void HeaderStars::SetActiveStarsAmount(long long amount) {
    const int n = static_cast<int>(amount < 0 ? 0 : (amount > 99 ? 99 : amount));
    for (size_t i = 0; i < _stars.size(); ++i) {
        engine::Text* star = _stars[i].get();
        if (!star) continue;
        const bool on = static_cast<int>(i) < n;
        star->SetColor(on ? Style::kGold : engine::Color(1, 1, 1, 0.28f));
        // A star just collected pops.
        if (on && static_cast<int>(i) >= _active) {
            star->transform()->SetLocalScale(engine::Vector3::one() * 1.6f);
            engine::Tweens::Scale(star->transform(), 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
        }
    }
    // Updated after the loop, which compares against the old count.
    _active = n;
}

void ScoreCounter::SetText(engine::Text* text) {
    _text = text;
}

void ScoreCounter::Init(long long value) {
    _value = value;
    Show();
}

void ScoreCounter::PlayNumberEffect(long long value, bool fromCombo) {
    _value = value;
    Show();
    if (engine::Text* t = _text.get()) {
        t->transform()->SetLocalScale(engine::Vector3::one() * (fromCombo ? 1.35f : 1.18f));
        engine::Tweens::Scale(t->transform(), 1.0f, 0.3f);
    }
}

// Negative values, such as the initial -1, are shown as 0, while Value still returns them
// unchanged.
void ScoreCounter::Show() {
    if (engine::Text* t = _text.get()) t->SetText(Localization::Locale::Number(_value < 0 ? 0 : _value));
}

}  // namespace UI::Game
