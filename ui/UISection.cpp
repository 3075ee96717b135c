/*
 * Shows and hides a section through its object's own active flag, which IsShown reads back.
 */
#include "ui/UISection.h"

#include "engine/core/GameObject.h"

namespace UI {

void UISection::Show() {
    gameObject()->SetActive(true);
}

void UISection::Hide() {
    gameObject()->SetActive(false);
}

bool UISection::IsShown() const {
    return gameObject()->activeSelf();
}

}  // namespace UI
