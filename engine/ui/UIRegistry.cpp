/*
 * Provides the per-runtime registry and sorts the active root canvases into draw order.
 * SortedRootCanvases writes each canvas's sort keys into a scratch entry, sorts the entries and
 * copies out the pointers. The entries outlive the call so that their path buffers keep their
 * capacity.
 */
#include "engine/ui/UIRegistry.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

UIRegistry& UIRegistry::Get() {
    return Runtime::Current().State<UIRegistry>();
}

namespace {
constexpr size_t kReservedDepth = 16;  // hierarchy depth of a canvas, most of the time
}  // namespace

UIRegistry::UIRegistry() = default;

void UIRegistry::Reserve(size_t count) {
    canvases.reserve(count);
    while (_scratch.size() < count)
        _scratch.emplace_back().path.reserve(kReservedDepth);
}

void UIRegistry::SortedRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    // Only the first n scratch entries belong to this call; later ones may be left from a larger
    // one and stay out of the sort.
    size_t n = 0;
    Scene* keepAlive = SceneManager::DontDestroyOnLoadScene();
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (_scratch.size() <= n) _scratch.emplace_back().path.reserve(kReservedDepth);
        Entry& e = _scratch[n++];
        e.canvas = c;
        e.sortingOrder = c->sortingOrder();
        Scene* s = c->gameObject()->scene();
        // Among equal sorting orders, canvases in the DontDestroyOnLoad scene come last and so
        // draw on top; one without a scene ranks as 0.
        e.sceneRank = s == keepAlive ? INT_MAX : (s ? s->buildIndex() : 0);
        // Sibling indices from the root down, so that ties fall back to hierarchy order.
        e.path.clear();
        for (Transform* t = c->transform(); t; t = t->parent())
            e.path.push_back(t->GetSiblingIndex());
        std::reverse(e.path.begin(), e.path.end());
    }
    std::sort(_scratch.begin(), _scratch.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Entry& a, const Entry& b) {
                  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                  if (a.sceneRank != b.sceneRank) return a.sceneRank < b.sceneRank;
                  // Compares index by index, with a shorter prefix first: {0, 2} comes before {0,
                  // 2, 1}, and that before {1}.
                  return a.path < b.path;
              });
    for (size_t i = 0; i < n; ++i)
        out.push_back(_scratch[i].canvas);
}

}  // namespace engine
