/*
 * Draws one colour, shows at most one hairstyle in it and, for men, at most one beard in the same
 * colour. The tinted materials come from HairstyleManager.
 */
#include "meta/hairstyle/HairstyleChooser.h"

#include "engine/render/Renderer.h"
#include "meta/hairstyle/HairstyleManager.h"
#include "pitch/CosmeticRandom.h"

namespace Hairstyle {

void HairstyleChooser::ChooseRandom(bool male) {
    _currentColor = HairstyleManager::GetRandomHairColor(male);
    if (!_hairstyles.empty()) {
        // The old style goes off before the new one goes on, so drawing the same style twice still
        // leaves it visible.
        if (auto* r = _currentHairstyle.get()) r->SetEnabled(false);
        _currentHairstyle = nullptr;
        const int count = static_cast<int>(_hairstyles.size());
        // The upper bound is exclusive: with 3 styles and bareness allowed, 0 to 2 pick a style
        // and 3 picks none.
        const int idx = Effects::CosmeticRandom().Range(0, _allowLackOfHairstyle ? count + 1 : count);
        if (idx < count) _currentHairstyle = _hairstyles[static_cast<size_t>(idx)];
        if (auto* r = _currentHairstyle.get()) r->SetEnabled(true);
    }
    // Without a material to put on, the renderer keeps the one it has.
    if (auto* r = _currentHairstyle.get())
        if (auto mat = HairstyleManager::GetHairMaterial(_currentColor)) r->SetSharedMaterial(mat);
    if (!male) return;
    if (auto* r = _currentBeardStyle.get()) r->SetEnabled(false);
    _currentBeardStyle = nullptr;
    const int beards = static_cast<int>(_beardStyles.size());
    // Having no beard is always one of the choices.
    const int idx = Effects::CosmeticRandom().Range(0, beards + 1);
    if (idx < beards) _currentBeardStyle = _beardStyles[static_cast<size_t>(idx)];
    if (auto* r = _currentBeardStyle.get()) {
        r->SetEnabled(true);
        if (auto mat = HairstyleManager::GetBeardMaterial(_currentColor)) r->SetSharedMaterial(mat);
    }
}

}  // namespace Hairstyle
