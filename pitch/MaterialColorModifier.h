#pragma once
// Colours one material slot of a group of renderers through a property set per colour, kept and
// reused, so no material is copied. Subclasses say which colour and when.
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Renderer;
}

namespace MaterialUtils {

class MaterialColorModifier : public engine::Component {
public:
    // Template set-up.
    void SetMaterialIndex(int index) { _materialIndex = index; }
    void AddRenderer(engine::Renderer* renderer);
    int MaterialIndex() const { return _materialIndex; }

    virtual engine::Color Color() const = 0;
    void SetColor();
    // Property sets made so far, one per colour.
    size_t CachedBlockCount() const { return _matLookup.size(); }

protected:
    // False while the colour's source is not there yet (the settings): nothing is coloured then.
    virtual bool HasColor() const { return true; }

private:
    using Key = std::tuple<float, float, float, float>;
    int _materialIndex = 0;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    std::map<Key, engine::MaterialPropertyBlock> _matLookup;
};

// A fixed colour, applied when created.
class SimpleMatColorModifier : public MaterialColorModifier {
public:
    void SetFixedColor(engine::Color color) { _color = color; }
    engine::Color Color() const override { return _color; }
    void Awake() override;

private:
    engine::Color _color = engine::Color::red();
};

// Colours on every level start.
class StartLevelMaterialColorModifier : public MaterialColorModifier {
public:
    void Awake() override;
};

}  // namespace MaterialUtils
