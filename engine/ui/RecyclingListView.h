#pragma once
// A long list that keeps only the cells it shows: a horizontal or vertical strip over a ScrollRect
// on the same object, whose content it sizes from a data source (how many cells, how long each is,
// the cell for a data index). Cells that scroll out of sight are switched off and kept, per template,
// for the next cell that scrolls in, so a warm list scrolls without making objects or re-filling
// cells that stay in view.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RecyclingListView;
class ScrollRect;
class Template;

// Base of a list cell's component; the cell's template puts one on its root object.
class ListViewCell : public UIBehaviour {
public:
    // The data index it shows while active; -1 while recycled.
    int dataIndex() const { return _dataIndex; }
    const Template* cellTemplate() const { return _template; }
    bool isActiveCell() const { return _active; }
    // Called by RefreshActiveCellViews, for cells to re-read their data in place.
    virtual void RefreshCellView() {}

private:
    friend class RecyclingListView;
    int _dataIndex = -1;
    const Template* _template = nullptr;
    bool _active = false;
};

class IListViewDataSource {
public:
    virtual ~IListViewDataSource() = default;
    virtual int GetNumberOfCells(RecyclingListView& view) = 0;
    // Length along the list, in content units; 0 (or less) leaves the cell out.
    virtual float GetCellViewSize(RecyclingListView& view, int dataIndex) = 0;
    // A filled cell for the index, normally view.GetCellView(template) filled in place.
    virtual ListViewCell* GetCellView(RecyclingListView& view, int dataIndex) = 0;
};

class RecyclingListView : public UIBehaviour {
public:
    enum class Orientation : uint8_t { Horizontal = 0, Vertical };

    std::string TypeName() const override { return "RecyclingListView"; }

    // A component data source is dropped when it is destroyed; any other must outlive the list.
    void SetDataSource(IListViewDataSource* source);
    IListViewDataSource* dataSource() const;

    ScrollRect* scrollRect() const { return _scroll.get(); }
    Orientation orientation() const { return _orientation; }
    // Also turns the scroll area to that axis only.
    void SetOrientation(Orientation o);

    // Space before the first and after the last cell: left and right for a horizontal list, top and
    // bottom for a vertical one.
    float leftMargin() const { return _margin[0]; }
    float rightMargin() const { return _margin[1]; }
    float topMargin() const { return _margin[2]; }
    float bottomMargin() const { return _margin[3]; }
    void SetLeftMargin(float v) { _margin[0] = v; }
    void SetRightMargin(float v) { _margin[1] = v; }
    void SetTopMargin(float v) { _margin[2] = v; }
    void SetBottomMargin(float v) { _margin[3] = v; }
    float spacing() const { return _spacing; }
    void SetSpacing(float v) { _spacing = v; }
    // Cells this far outside the viewport are kept active too.
    float lookAhead() const { return _lookAhead; }
    void SetLookAhead(float v) { _lookAhead = v > 0.0f ? v : 0.0f; }

    // Asks the data source again for everything and lays the content out anew. The scroll position
    // is kept (clamped to the new length).
    void ReloadData();
    // Lays out the cells for the current scroll position; the scroll area calls it when it moves,
    // and callers that moved the content themselves call it to see the result in the same frame.
    void ScrollValueChanged(Vector2 normalizedPosition);
    // Lets every active cell re-read its data.
    void RefreshActiveCellViews();

    // For data sources: a recycled cell of that template, or a new one; null if the template has no
    // ListViewCell.
    ListViewCell* GetCellView(const Template& cellTemplate);

    int numberOfCells() const { return static_cast<int>(_sizes.size()); }
    const std::vector<Ref<ListViewCell>>& activeCellViews() const { return _activeCells; }
    const std::vector<Ref<ListViewCell>>& recycledCellViews() const { return _recycledCells; }
    ListViewCell* GetCellViewAtDataIndex(int dataIndex) const;

    // Distance of the viewport's start from the content's start, in content units.
    float scrollPosition() const;
    void SetScrollPosition(float position);
    // The largest scroll position that still fills the viewport.
    float scrollSize() const;
    float contentSize() const { return _contentSize; }
    // Where cell `dataIndex` starts, from the content's start.
    float GetCellStart(int dataIndex) const;
    // Scrolls so that the point cellOffset (0..1) along the cell sits at viewportOffset (0..1) along
    // the viewport, within the scroll range.
    void JumpToDataIndex(int dataIndex, float viewportOffset = 0.0f, float cellOffset = 0.0f);

    // After every layout for a scroll change: the list, the normalized position, the scroll position.
    UIEvent<RecyclingListView&, Vector2, float> onScrolled;

    void Awake() override;
    void OnDestroy() override;

private:
    int Axis() const { return _orientation == Orientation::Horizontal ? 0 : 1; }
    float ViewSize() const;
    void LayOut(bool force);
    void Recycle(ListViewCell& cell);
    void Place(ListViewCell& cell, int dataIndex);
    void ApplyContentSize();

    IListViewDataSource* _source = nullptr;
    Ref<Component> _sourceOwner;
    bool _sourceIsComponent = false;
    Ref<ScrollRect> _scroll;
    ScopedConnection _scrollListener;
    Orientation _orientation = Orientation::Horizontal;
    float _margin[4] = {0, 0, 0, 0};
    float _spacing = 0.0f;
    float _lookAhead = 0.0f;

    std::vector<float> _sizes, _starts;
    float _contentSize = 0.0f;
    int _first = 0, _last = -1;  // the data range laid out last
    std::vector<Ref<ListViewCell>> _activeCells, _recycledCells;
    bool _layingOut = false;
};

}  // namespace engine
