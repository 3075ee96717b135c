/*
 * Each late update copies the string of _text into _tmpText, but only when the two differ, which
 * spares needless SetText calls.
 */
#include "ui/widgets/ShadowText.h"

#include "engine/ui/Text.h"

namespace UI {

void ShadowText::SetText() {
    auto* src = _text.get();
    auto* dst = _tmpText.get();
    if (!src || !dst) return;
    if (dst->text() != src->text()) dst->SetText(src->text());
}

}  // namespace UI
