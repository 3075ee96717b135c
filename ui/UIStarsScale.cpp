/*
 * Holds a row of stars and lights them from the front, in list order. Awake searches the children
 * only if SetStars has not filled the list.
 */
#include "ui/UIStarsScale.h"

#include "engine/core/GameObject.h"

namespace UI {

void UIStarsScale::SetStars(const std::vector<UIStar*>& stars) {
    _stars.clear();
    for (UIStar* s : stars)
        _stars.emplace_back(s);
}

void UIStarsScale::Awake() {
    if (!_stars.empty()) return;
    std::vector<UIStar*> found;
    gameObject()->GetComponentsInChildren(found, true);
    SetStars(found);
}

void UIStarsScale::SetActiveStarsAmount(int number) {
    for (size_t i = 0; i < _stars.size(); ++i) {
        UIStar* s = _stars[i].get();
        if (!s) continue;
        // Zero or less darkens the whole row, and a number past its end lights it all. A star that
        // is gone still uses up its index.
        if (static_cast<int>(i) < number)
            s->Activate();
        else
            s->Deactivate();
    }
}

void UIStarsScale::EnableStars() {
    for (auto& s : _stars)
        if (s) s->gameObject()->SetActive(true);
}

void UIStarsScale::DisableStars() {
    for (auto& s : _stars)
        if (s) s->gameObject()->SetActive(false);
}

int UIStarsScale::ActiveCount() const {
    int n = 0;
    for (auto& s : _stars)
        n += s && s->IsActive();
    return n;
}

}  // namespace UI
