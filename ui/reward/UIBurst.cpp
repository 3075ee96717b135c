/*
 * Throws a set of graphics outwards from the centre in a ring and fades them out. SetSparks fixes
 * one direction per graphic, Play resets the graphics and runs all their tweens in one sequence,
 * and Stop ends it and hides everything. Completion goes through Stop as well, so a burst that ran
 * out and one cut short end up in the same hidden state.
 */
#include "ui/reward/UIBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "pitch/CosmeticRandom.h"

namespace UI {

using engine::Vector2;

void UIBurst::SetSparks(std::vector<engine::Graphic*> sparks) {
    _sparks.clear();
    _directions.clear();
    const size_t n = sparks.size();
    for (size_t i = 0; i < n; ++i) {
        _sparks.emplace_back(sparks[i]);
        // The quarter step turns the ring off the axes: four sparks fly at 22.5, 112.5, 202.5 and
        // 292.5 degrees.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.25f) / static_cast<float>(n);
        _directions.push_back({std::cos(a), std::sin(a)});
    }
}

void UIBurst::Stop() {
    if (_seq.IsActive()) _seq.Kill();
    for (auto& s : _sparks)
        if (auto* g = s.get()) g->gameObject()->SetActive(false);
    // Back in the pool: a finished burst is taken again for the next star.
    gameObject()->SetActive(false);
}

void UIBurst::Play() {
    Stop();
    gameObject()->SetActive(true);
    auto seq = engine::Tweens::Sequence().SetTarget(this);
    for (size_t i = 0; i < _sparks.size(); ++i) {
        engine::Graphic* g = _sparks[i].get();
        // A skipped spark keeps its slot, so index i still matches _directions.
        if (!g) continue;
        auto* rt = g->rectTransform();
        g->gameObject()->SetActive(true);
        auto c = g->color();
        c.a = 1.0f;
        g->SetColor(c);
        rt->SetAnchoredPosition(Vector2::zero());
        g->transform()->SetLocalScale(engine::Vector3::one() * 0.4f);
        // With the default distance of 160, a spark travels between 112 and 176 units.
        const float reach = _distance * Effects::CosmeticRandom().Range(0.7f, 1.1f);
        const Vector2 end = _directions[i] * reach;
        seq.Insert(0.0f, engine::Tweens::To([rt] { return rt->anchoredPosition(); },
                                            [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, end, _duration)
                             .SetEase(engine::Ease::OutCubic)
                             .SetTarget(rt));
        seq.Insert(0.0f, engine::Tweens::Scale(g->transform(), 1.0f, _duration * 0.4f));
        // At the default 0.6 seconds, growth ends at 0.24, the fade starts at 0.21 and lasts 0.39,
        // so it ends together with the flight.
        seq.Insert(_duration * 0.35f, engine::Tweens::To([g] { return g->color().a; },
                                                         [g](float a) {
                                                             auto col = g->color();
                                                             col.a = a;
                                                             g->SetColor(col);
                                                         },
                                                         0.0f, _duration * 0.65f)
                                          .SetTarget(g));
    }
    seq.OnComplete([this] { Stop(); });
    _seq = seq;
}

}  // namespace UI
