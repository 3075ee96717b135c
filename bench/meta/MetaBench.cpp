// The tutorial's mask redrawn with three holes that move every frame (the worst case: at rest it
// is never redrawn), and one frame of the daily bonus reel spinning. Headless, no GL: the CPU cost
// of a frame's work.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/tutorial/TutorialMask.h"

namespace {

void BM_TutorialMaskRedrawWithMovingHoles(benchmark::State& state) {
    engine::Runtime rt;
    rt.BeginBuild();
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    auto* layer = engine::CreateUIObject("Layer", canvas->transform())->GetComponent<engine::RectTransform>();
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});
    std::vector<engine::Image*> holes;
    for (int i = 0; i < 3; ++i) {
        auto* rt2 = engine::CreateUIObject("Hole", layer->transform())->GetComponent<engine::RectTransform>();
        rt2->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt2->SetSizeDelta({300, 400});
        holes.push_back(rt2->gameObject()->AddComponent<engine::Image>());
    }
    auto* maskRt = engine::CreateUIObject("Mask", layer->transform())->GetComponent<engine::RectTransform>();
    maskRt->SetAnchors({0, 0}, {1, 1});
    maskRt->SetSizeDelta({0, 0});
    maskRt->gameObject()->AddComponent<engine::Image>();
    auto* mask = maskRt->gameObject()->AddComponent<Tutorial::TutorialMask>();
    mask->SetHoles(holes);
    rt.EndBuild();
    rt.Tick(1.0f / 60.0f);
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 300.0f ? -300.0f : x + 7.0f;
        for (size_t i = 0; i < holes.size(); ++i)
            holes[i]->rectTransform()->SetAnchoredPosition({x, static_cast<float>(i) * 400.0f - 400.0f});
        mask->Refresh();
    }
}
BENCHMARK(BM_TutorialMaskRedrawWithMovingHoles)->Unit(benchmark::kMicrosecond);

}  // namespace
