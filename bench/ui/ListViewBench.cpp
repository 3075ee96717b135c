// A level strip of 100 cells (a frame, a badge, five stars, a number and a button each) in a
// recycling list view, dragged back and forth and left to coast, frame after frame: the UI's share
// of a frame (pointer events, scroll, cell recycling, draw lists), and the same frame drawn through
// the GL renderer. Reports the median frame, heap allocations per frame once warm (the promise is
// none), quads, text runs and draw calls per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {
using namespace engine;

class LevelCell : public ListViewCell {
public:
    Text* number = nullptr;
    Image* stars[5] = {};
    Button* button = nullptr;
    int level = -1;
};

RectTransform* Child(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = CreateUIObject(name, parent)->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

class Levels : public IListViewDataSource {
public:
    Template cell{
        "LevelCell", [] {
            GameObject* go = CreateUIObject("LevelCell");
            go->AddComponent<Image>()->SetColor(Color::FromBytes(30, 90, 40));
            auto* c = go->AddComponent<LevelCell>();
            c->button = go->AddComponent<Button>();
            Child("Badge", go->transform(), {0, 40}, {180, 180})->gameObject()->AddComponent<Image>();
            c->number =
                Child("Number", go->transform(), {0, 40}, {160, 100})->gameObject()->AddComponent<Text>();
            c->number->SetRaycastTarget(false);
            for (int s = 0; s < 5; ++s) {
                c->stars[s] = Child("Star", go->transform(), {-80.0f + 40.0f * s, -100}, {36, 36})
                                  ->gameObject()
                                  ->AddComponent<Image>();
                c->stars[s]->SetRaycastTarget(false);
            }
            return go;
        }};
    int GetNumberOfCells(RecyclingListView&) override { return 100; }
    float GetCellViewSize(RecyclingListView&, int) override { return 220.0f; }
    ListViewCell* GetCellView(RecyclingListView& view, int i) override {
        auto* c = static_cast<LevelCell*>(view.GetCellView(cell));
        if (c->level != i) {
            c->level = i;
            char buf[8];
            int n = std::snprintf(buf, sizeof buf, "%d", i + 1);
            c->number->SetText(std::string_view(buf, static_cast<size_t>(n)));
            for (int s = 0; s < 5; ++s)
                c->stars[s]->SetColor(s < i % 6 ? Color::FromBytes(255, 200, 0)
                                                : Color::FromBytes(80, 80, 80));
        }
        return c;
    }
};

// The menu's strip and one gesture per 120 frames: a 20-frame drag left, 40 frames of coasting,
// then the same to the right.
struct Strip {
    Levels levels;
    RecyclingListView* list = nullptr;
    int frame = 0;
    Strip() {
        Canvas* canvas = CreateCanvas("Menu");
        auto* strip = Child("Strip", canvas->transform(), {0, 0}, {1080, 500});
        strip->gameObject()->AddComponent<Image>()->SetColor(Color::FromBytes(20, 60, 30));
        strip->gameObject()->AddComponent<RectMask2D>();
        list = strip->gameObject()->AddComponent<RecyclingListView>();
        list->scrollRect()->SetContent(Child("Content", strip->transform(), {0, 0}, {0, 0}));
        list->SetLeftMargin(432);
        list->SetRightMargin(432);
        list->SetSpacing(40);
        list->SetDataSource(&levels);
        list->ReloadData();
    }
    void Step() {
        EventSystem& events = EventSystem::current();
        int phase = frame % 120;
        float dir = phase < 60 ? -1.0f : 1.0f;
        int inPhase = phase % 60;
        Vector2 from{540 + 300 * -dir, 960};
        if (inPhase == 0) events.Enqueue({PointerInput::Down, 0, from});
        if (inPhase < 20)
            events.Enqueue({PointerInput::Move, 0, from + Vector2{dir * 30.0f * (inPhase + 1), 0}});
        if (inPhase == 20) events.Enqueue({PointerInput::Up, 0, from + Vector2{dir * 600.0f, 0}});
        Runtime::Current().Tick(1.0f / 60.0f);
        ++frame;
    }
};

using Clock = std::chrono::steady_clock;

template <class Frame>
void Measure(benchmark::State& state, Frame&& frame, RecyclingListView* list) {
    for (int i = 0; i < 240; ++i)  // warm: every cell the gesture reaches has been made once
        frame();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    size_t allocs = 0, frames = 0;
    for (auto _ : state) {
        AllocationCounter::Scope scope;
        auto t0 = Clock::now();
        frame();
        auto t1 = Clock::now();
        allocs += scope.Made();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++frames;
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["cells_made"] =
        static_cast<double>(list->activeCellViews().size() + list->recycledCellViews().size());
}

// The UI's own work: events, scrolling, recycling and the draw lists.
void BM_LevelStripScrolling(benchmark::State& state) {
    Runtime rt;
    Strip strip;
    Measure(
        state,
        [&] {
            strip.Step();
            UIRenderer::BuildDrawLists();
        },
        strip.list);
    auto lists = UIRenderer::BuildDrawLists();
    state.counters["quads"] = lists.empty() ? 0.0 : static_cast<double>(lists[0].list.quads.size());
    state.counters["texts"] = lists.empty() ? 0.0 : static_cast<double>(lists[0].list.texts.size());
}
BENCHMARK(BM_LevelStripScrolling)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The whole frame drawn offscreen at 1080 x 1920 through the GL renderer (waiting for the GPU), with
// the real text measure: frame time, draw calls, and allocations of the render path too.
void BM_LevelStripScrollingGL(benchmark::State& state) {
    Runtime rt;
    WindowOptions o;
    o.width = 1080;
    o.height = 1920;
    o.offscreen = true;
    o.vsync = false;
    o.highDpi = false;
    std::string why;
    auto window = Window::Create(o, &why);
    auto renderer = window ? GLRenderer::Create(&why) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    RenderQueue::Get().SetBackend(renderer.get());
    Application::SetScreenSize(1080, 1920);
    UIRenderer::SetSubmitFunction(
        [](const UIDrawList& list, const Matrix4x4* world) { RenderQueue::Get().SubmitUI(list, world); });
    Text::SetMeasureFunction([](const TextMeasureRequest& r) {
        return MeasureText(r.text, r.font, r.fontSize, r.bold, r.lineSpacing, r.maxWidth);
    });
    auto* cam = GameObject::Create("Main")->AddComponent<Camera>();
    cam->SetTaggedMain(true);
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    Strip strip;
    Measure(
        state,
        [&] {
            strip.Step();
            renderer->Finish();
            window->SwapBuffers();
        },
        strip.list);
    state.counters["draw_calls"] = renderer->lastStats().drawCalls;
    RenderQueue::Get().SetBackend(nullptr);
}
BENCHMARK(BM_LevelStripScrollingGL)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
