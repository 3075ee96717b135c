#pragma once
// A player model on the preview's turntable: grey while it faces away, and a new random look each
// time it turns to the front.
#include "engine/core/Object.h"
#include "meta/previews/CircleRotatorItem.h"

namespace MaterialUtils {
class RandomMaterialSetter;
}
namespace Hairstyle {
class HairstyleChooser;
}

namespace Previews {

class GrayscaleEffect;

class PreviewItem : public CircleRotatorItem {
public:
    engine::Ref<GrayscaleEffect> _grayscaleEffect;
    engine::Ref<MaterialUtils::RandomMaterialSetter> _skinSetter;
    engine::Ref<Hairstyle::HairstyleChooser> _hairstyleChooser;
    bool _male = true;

    void Init() override { Randomize(); }
    void Randomize();
    void OnUpdateProgress(float progress) override;
    void OnRotationEnded() override;
    int LooksGiven() const { return _looks; }

private:
    int _looks = 0;
};

}  // namespace Previews
