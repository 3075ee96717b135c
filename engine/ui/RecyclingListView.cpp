/*
 * Shows a long list with only the cells near the view alive, reusing those that scroll away.
 * ReloadData asks the data source for every size and turns the sizes into start positions and a
 * content length. After that, scrolling leads to LayOut, which finds the range of indices in view,
 * recycles cells outside it and asks the source for the new ones; the source can take them from
 * GetCellView here. Starts and sizes share one index and are worked out in ReloadData, so changed
 * data needs a reload.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void RecyclingListView::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
    ScrollRect* s = gameObject()->GetOrAddComponent<ScrollRect>();
    _scroll = s;
    // Applied again here because an orientation set before the scroll rect was known has only been
    // stored.
    SetOrientation(_orientation);
    // Holds a weak handle instead of this, so a call after the list is destroyed does nothing; a
    // disabled list ignores scrolling too.
    _scrollListener = s->onValueChanged.AddListener([self = Ref<RecyclingListView>(this)](Vector2 v) {
        if (RecyclingListView* l = self.get(); l && l->isActiveAndEnabled()) l->ScrollValueChanged(v);
    });
}

void RecyclingListView::OnDestroy() {
    _scrollListener.Disconnect();
}

void RecyclingListView::SetDataSource(IListViewDataSource* source) {
    _source = source;
    // A source that is a component is also held by a weak handle, so dataSource can answer null
    // once it is destroyed. Any other source cannot be followed and must stay alive until it is
    // replaced.
    auto* c = dynamic_cast<Component*>(source);
    _sourceIsComponent = c != nullptr;
    _sourceOwner = c;
}

IListViewDataSource* RecyclingListView::dataSource() const {
    if (_sourceIsComponent && !_sourceOwner) return nullptr;  // destroyed since
    return _source;
}

void RecyclingListView::SetOrientation(Orientation o) {
    _orientation = o;
    if (ScrollRect* s = _scroll.get()) {
        s->SetHorizontal(o == Orientation::Horizontal);
        s->SetVertical(o == Orientation::Vertical);
    }
}

float RecyclingListView::ViewSize() const {
    ScrollRect* s = _scroll.get();
    if (!s) return 0.0f;
    Rect v = s->viewBounds();
    return Axis() == 0 ? v.width : v.height;
}

float RecyclingListView::scrollPosition() const {
    ScrollRect* s = _scroll.get();
    RectTransform* c = s ? s->content() : nullptr;
    if (!c) return 0.0f;
    Vector2 p = c->anchoredPosition();
    // Content moves left or up as the list scrolls on, so x is negated and y is not; both give a
    // distance that grows from the start.
    return Axis() == 0 ? -p.x : p.y;
}

void RecyclingListView::SetScrollPosition(float position) {
    ScrollRect* s = _scroll.get();
    RectTransform* c = s ? s->content() : nullptr;
    if (!c || !std::isfinite(position)) return;
    Vector2 p = c->anchoredPosition();
    if (Axis() == 0)
        p.x = -position;
    else
        p.y = position;
    c->SetAnchoredPosition(p);
    // Lays out at once, so the cells for the new place exist on return. The position is not
    // clamped here; JumpToDataIndex does that itself.
    LayOut(false);
}

float RecyclingListView::scrollSize() const {
    // Never negative, so content shorter than the view gives 0 and the clamps that use it keep a
    // valid range.
    return std::max(0.0f, _contentSize - ViewSize());
}

float RecyclingListView::GetCellStart(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= numberOfCells()) return 0.0f;
    return _starts[static_cast<size_t>(dataIndex)];
}

// Puts a chosen point of the cell at a chosen point of the view, both as fractions. A cell at 500
// of size 100 in a view of 400, with both offsets 0.5, gives 500 + 50 - 200 = 350, which centres
// it. An index out of range goes to the nearest end.
void RecyclingListView::JumpToDataIndex(int dataIndex, float viewportOffset, float cellOffset) {
    if (numberOfCells() == 0) return;
    dataIndex = std::clamp(dataIndex, 0, numberOfCells() - 1);
    float pos = GetCellStart(dataIndex) + _sizes[static_cast<size_t>(dataIndex)] * cellOffset -
                ViewSize() * viewportOffset;
    // Stopped first, so that movement still under way does not carry the list off its target.
    if (ScrollRect* s = _scroll.get()) s->StopMovement();
    SetScrollPosition(std::clamp(pos, 0.0f, scrollSize()));
}

// Null for an index that has no live cell at the moment, even when the index itself is valid.
ListViewCell* RecyclingListView::GetCellViewAtDataIndex(int dataIndex) const {
    for (const auto& r : _activeCells)
        if (ListViewCell* c = r.get(); c && c->_dataIndex == dataIndex) return c;
    return nullptr;
}

void RecyclingListView::ApplyContentSize() {
    ScrollRect* s = _scroll.get();
    RectTransform* c = s ? s->content() : nullptr;
    if (!c) return;
    // The content starts at the viewport's left (top) edge and grows to the right (down).
    if (Axis() == 0) {
        c->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        c->SetPivot({0.0f, 0.5f});
        c->SetSizeDelta({_contentSize, 0.0f});
    } else {
        c->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        c->SetPivot({0.5f, 1.0f});
        c->SetSizeDelta({0.0f, _contentSize});
    }
}

void RecyclingListView::ReloadData() {
    IListViewDataSource* src = dataSource();
    int n = src ? std::max(0, src->GetNumberOfCells(*this)) : 0;
    _sizes.resize(static_cast<size_t>(n));
    _starts.resize(static_cast<size_t>(n));
    const int axis = Axis();
    float pos = _margin[axis == 0 ? 0 : 2];
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        float size = src->GetCellViewSize(*this, i);
        // Bad sizes become 0, which means left out. A negative or NaN size would upset the order
        // of the positions that the searches in LayOut depend on.
        if (!std::isfinite(size) || size < 0.0f) size = 0.0f;
        _sizes[static_cast<size_t>(i)] = size;
        // Left-out cells take no spacing either.
        if (size > 0.0f && shown++ > 0) pos += _spacing;
        // With margin 10, spacing 5 and sizes 100, 0 and 50 the starts are 10, 110 and 115, and
        // the cells end at 165.
        _starts[static_cast<size_t>(i)] = pos;
        pos += size;
    }
    _contentSize = pos + _margin[axis == 0 ? 1 : 3];
    // Taken before the content is resized. A place of 900 in a list that is now 600 long, seen
    // through a view of 400, ends up at 200.
    float keep = scrollPosition();
    ApplyContentSize();
    // Keep the place, within the new length.
    float clamped = std::clamp(keep, 0.0f, scrollSize());
    ScrollRect* s = _scroll.get();
    if (s && s->content()) {
        Vector2 p = s->content()->anchoredPosition();
        if (axis == 0)
            p = {-clamped, 0.0f};
        else
            p = {0.0f, clamped};
        s->content()->SetAnchoredPosition(p);
    }
    // Forced, because the data behind an index may have changed even when the visible range has
    // not.
    LayOut(true);
}

void RecyclingListView::ScrollValueChanged(Vector2) {
    LayOut(false);
}

void RecyclingListView::RefreshActiveCellViews() {
    // Goes by index and reads the size each time, so a cell that changes the list while refreshing
    // does not leave a stale iterator.
    for (size_t i = 0; i < _activeCells.size(); ++i)
        if (ListViewCell* c = _activeCells[i].get()) c->RefreshCellView();
}

// Gives the source a stored cell made from the same template object, or a new one. A reused cell
// still has its old contents and is switched off, so the source must fill it; LayOut places it and
// switches it on.
ListViewCell* RecyclingListView::GetCellView(const Template& cellTemplate) {
    ScrollRect* s = _scroll.get();
    RectTransform* content = s ? s->content() : nullptr;
    for (size_t i = 0; i < _recycledCells.size(); ++i) {
        ListViewCell* c = _recycledCells[i].get();
        if (!c || c->_template != &cellTemplate) continue;
        // The order of the store has no meaning, so the last entry fills the gap and nothing is
        // shifted.
        _recycledCells[i] = std::move(_recycledCells.back());
        _recycledCells.pop_back();
        return c;
    }
    GameObject* go =
        content ? Instantiate(cellTemplate, content->transform(), false) : Instantiate(cellTemplate);
    if (!go) return nullptr;
    auto* cell = go->GetComponent<ListViewCell>();
    if (!cell) {
        Log::Error("List view '" + gameObject()->name() + "': template '" + cellTemplate.name() +
                   "' has no list cell component");
        Destroy(go);
        return nullptr;
    }
    cell->_template = &cellTemplate;
    return cell;
}

// Only adds the cell to the store; the caller takes it out of the active list.
void RecyclingListView::Recycle(ListViewCell& cell) {
    cell._active = false;
    cell._dataIndex = -1;
    // Left in place under the content, only switched off: nothing is re-parented or re-laid out.
    cell.gameObject()->SetActive(false);
    _recycledCells.emplace_back(&cell);
}

void RecyclingListView::Place(ListViewCell& cell, int dataIndex) {
    ScrollRect* s = _scroll.get();
    RectTransform* content = s ? s->content() : nullptr;
    GameObject* go = cell.gameObject();
    // Covers cells that were made before there was a content object or that the source got
    // elsewhere.
    if (content && go->transform()->parent() != content->transform())
        go->transform()->SetParent(content->transform(), false);
    RectTransform* rt = go->GetOrAddComponent<RectTransform>();
    float start = _starts[static_cast<size_t>(dataIndex)], size = _sizes[static_cast<size_t>(dataIndex)];
    // Pivot in the middle, so a cell scaled for show grows about its centre.
    rt->SetPivot({0.5f, 0.5f});
    if (Axis() == 0) {
        rt->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rt->SetSizeDelta({size, 0.0f});
        // The pivot is in the middle, so half the size is added: start 115 and size 50 give 140.
        // The vertical case negates this, as y grows upwards and the content hangs from its top.
        rt->SetAnchoredPosition({start + size * 0.5f, 0.0f});
    } else {
        rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rt->SetSizeDelta({0.0f, size});
        rt->SetAnchoredPosition({0.0f, -(start + size * 0.5f)});
    }
    cell._dataIndex = dataIndex;
    cell._active = true;
    // Switched on last, when the cell already has its place and index, so code that runs on
    // enabling finds both.
    if (!go->activeSelf()) go->SetActive(true);
}

void RecyclingListView::LayOut(bool force) {
    if (_layingOut) return;  // a data source moving the list while it fills a cell
    _layingOut = true;
    // Handles of destroyed cells go first, because the loops and the sort below use the entries
    // without a null check.
    std::erase_if(_activeCells, [](const Ref<ListViewCell>& r) { return !r; });
    std::erase_if(_recycledCells, [](const Ref<ListViewCell>& r) { return !r; });

    const int n = numberOfCells();
    float lo = scrollPosition() - _lookAhead;
    float hi = scrollPosition() + ViewSize() + _lookAhead;
    // The first cell that ends after lo and the last that starts before hi.
    int first = 0, last = -1;
    if (n > 0 && hi > lo) {
        auto endsAfter = [&](int i) {
            return _starts[static_cast<size_t>(i)] + _sizes[static_cast<size_t>(i)] > lo;
        };
        // Binary search, relying on cell ends that rise with the index. With cells of 100 at 10,
        // 115 and 220, lo 150 and hi 230 give first 1 and last 2. If no cell ends after lo, first
        // is n and last n - 1, an empty range.
        int a = 0, b = n;
        while (a < b) {
            int m = (a + b) / 2;
            if (endsAfter(m))
                b = m;
            else
                a = m + 1;
        }
        first = a;
        a = first;
        b = n;
        while (a < b) {
            int m = (a + b) / 2;
            if (_starts[static_cast<size_t>(m)] < hi)
                a = m + 1;
            else
                b = m;
        }
        last = a - 1;
    }
    // With the same range nothing needs placing, since the cells are children of the content and
    // move with it.
    bool changed = force || first != _first || last != _last;
    if (changed) {
        // Out of range (or everything, on a reload) goes back to the store.
        for (size_t i = 0; i < _activeCells.size();) {
            ListViewCell* c = _activeCells[i].get();
            if (force || c->_dataIndex < first || c->_dataIndex > last) {
                Recycle(*c);
                _activeCells.erase(_activeCells.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // A forced pass has recycled everything, so the kept range is made empty (1 to 0) and each
        // index is asked for again.
        int keptFirst = force ? 1 : _first, keptLast = force ? 0 : _last;
        IListViewDataSource* src = dataSource();
        for (int i = first; src && i <= last; ++i) {
            if (i >= keptFirst && i <= keptLast) continue;  // still shown as it was
            if (_sizes[static_cast<size_t>(i)] <= 0.0f) continue;
            ListViewCell* c = src->GetCellView(*this, i);
            if (!IsAlive(c)) continue;
            Place(*c, i);
            _activeCells.emplace_back(c);
        }
        // New cells were appended at the end, so scrolling back leaves lower indices behind higher
        // ones until this sort.
        std::sort(_activeCells.begin(), _activeCells.end(),
                  [](const Ref<ListViewCell>& a, const Ref<ListViewCell>& b) {
                      return a->_dataIndex < b->_dataIndex;
                  });
        _first = first;
        _last = last;
    }
    // Cleared before the event, so a listener that scrolls or reloads the list gets a real layout.
    // The event is raised even when the range stayed the same.
    _layingOut = false;
    ScrollRect* s = _scroll.get();
    onScrolled.Invoke(*this, s ? s->normalizedPosition() : Vector2::zero(), scrollPosition());
}

}  // namespace engine
