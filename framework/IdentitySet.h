#pragma once
// A set of pointers keyed by address: a dense array to walk in a tight loop, plus an open-addressing
// index for O(1) add, remove and lookup. Removal swaps the last member into the hole, so the walking
// order is the order of additions disturbed only by removals. Clear is O(1) and keeps the capacity,
// so a set that is filled and cleared every frame allocates nothing once it has grown.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Utility {

template <class T>
class IdentitySet {
    static_assert(std::is_pointer_v<T>, "IdentitySet holds pointers");

public:
    bool Add(T item) {
        if (Find(item) >= 0) return false;
        if ((_items.size() + 1) * 2 > _slots.size()) Grow();
        _items.push_back(item);
        Place(item, static_cast<uint32_t>(_items.size() - 1));
        return true;
    }

    bool Remove(T item) {
        long slot = Find(item);
        if (slot < 0) return false;
        uint32_t index = _slots[static_cast<size_t>(slot)].index;
        EraseSlot(static_cast<size_t>(slot));
        uint32_t last = static_cast<uint32_t>(_items.size() - 1);
        if (index != last) {
            T moved = _items[last];
            _items[index] = moved;
            _slots[static_cast<size_t>(Find(moved))].index = index;
        }
        _items.pop_back();
        return true;
    }

    bool Contains(T item) const { return Find(item) >= 0; }

    void Clear() {
        _items.clear();
        if (++_stamp == 0) {
            for (auto& s : _slots)
                s.stamp = 0;
            _stamp = 1;
        }
    }

    void Reserve(size_t n) {
        _items.reserve(n);
        while (n * 2 > _slots.size())
            Grow();
    }

    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    T operator[](size_t i) const { return _items[i]; }
    const T* data() const { return _items.data(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    struct Slot {
        T key = nullptr;
        uint32_t index = 0;
        uint32_t stamp = 0;  // occupied only when equal to the set's stamp
    };

    size_t Home(T item) const {
        auto bits = reinterpret_cast<uintptr_t>(item);
        uint64_t h = static_cast<uint64_t>(bits >> 3) * 0x9E3779B97F4A7C15ULL;
        return static_cast<size_t>(h >> 32) & (_slots.size() - 1);
    }
    bool Occupied(size_t slot) const { return _slots[slot].stamp == _stamp; }

    long Find(T item) const {
        if (_slots.empty()) return -1;
        size_t mask = _slots.size() - 1;
        for (size_t i = Home(item);; i = (i + 1) & mask) {
            if (!Occupied(i)) return -1;
            if (_slots[i].key == item) return static_cast<long>(i);
        }
    }

    void Place(T item, uint32_t index) {
        size_t mask = _slots.size() - 1;
        size_t i = Home(item);
        while (Occupied(i))
            i = (i + 1) & mask;
        _slots[i] = Slot{item, index, _stamp};
    }

    // Backward-shift deletion: keeps every probe chain unbroken without tombstones.
    void EraseSlot(size_t hole) {
        size_t mask = _slots.size() - 1;
        size_t j = hole;
        for (;;) {
            j = (j + 1) & mask;
            if (!Occupied(j)) break;
            size_t home = Home(_slots[j].key);
            // The entry at j may fill the hole unless its home lies cyclically in (hole, j].
            bool homeBetween = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (homeBetween) continue;
            _slots[hole] = _slots[j];
            hole = j;
        }
        _slots[hole].stamp = 0;
    }

    void Grow() {
        size_t capacity = _slots.empty() ? 16 : _slots.size() * 2;
        _slots.assign(capacity, Slot{});
        _stamp = 1;
        for (uint32_t i = 0; i < _items.size(); ++i)
            Place(_items[i], i);
    }

    std::vector<T> _items;
    std::vector<Slot> _slots;
    uint32_t _stamp = 1;
};

}  // namespace Utility
