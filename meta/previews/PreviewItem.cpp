/*
 * Gives a model random looks and passes the turntable's progress on to its grayscale effect; parts
 * that are not set are skipped.
 */
#include "meta/previews/PreviewItem.h"

#include "meta/hairstyle/HairstyleChooser.h"
#include "meta/previews/GrayscaleEffect.h"
#include "pitch/RandomMaterialSetter.h"

namespace Previews {

void PreviewItem::Randomize() {
    ++_looks;
    if (auto* h = _hairstyleChooser.get()) h->ChooseRandom(_male);
    if (auto* s = _skinSetter.get()) s->SetRandom();
}

void PreviewItem::OnUpdateProgress(float progress) {
    if (auto* g = _grayscaleEffect.get()) g->SetPower(progress);
}

// A new look comes only at full progress: 0.99995 passes, while 0.99 returns with the look kept.
void PreviewItem::OnRotationEnded() {
    // Compared with a tolerance: the progress comes from float angles.
    if (Progress < 1.0f - 1e-4f) return;
    Randomize();
    if (auto* g = _grayscaleEffect.get()) g->SetPower(Progress);
}

}  // namespace Previews
