/*
 * Keeps shared pointers to patterns in the order they were added, an order that matters because
 * FieldSystem lets the later of two equal names win the lookup.
 */
#pragma once
// The grass patterns built into the game.
#include <memory>
#include <vector>

#include "pitch/FieldPatternData.h"

namespace Data::Fields {

class FieldPatternList {
public:
    FieldPatternList() = default;
    explicit FieldPatternList(std::vector<std::shared_ptr<const FieldPatternData>> patterns)
        : _patterns(std::move(patterns)) {}
    const std::vector<std::shared_ptr<const FieldPatternData>>& Patterns() const { return _patterns; }
    // Null entries are accepted here and skipped by FieldSystem when it reads the list.
    void Add(std::shared_ptr<const FieldPatternData> pattern) { _patterns.push_back(std::move(pattern)); }

private:
    std::vector<std::shared_ptr<const FieldPatternData>> _patterns;
};

}  // namespace Data::Fields
