#pragma once
// The tutorial's dark mask: it darkens its whole rectangle except soft round holes over the hole
// images given to it, and lets taps through only where they fall on a hole. The picture is
// redrawn, small and smoothed, only when a hole moves, shows or hides.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

namespace Tutorial {

class TutorialMask : public engine::Component {
public:
    engine::Color _color{0.01f, 0.03f, 0.08f, 0.86f};
    // Canvas units per texel of the picture.
    float _texelSize = 8.0f;

    void SetHoles(std::vector<engine::Image*> holes);
    // Draws the picture now if a hole changed.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct HoleShape {
        engine::Vector2 centre;
        engine::Vector2 radii;
        bool operator==(const HoleShape&) const = default;
    };
    std::vector<HoleShape> CurrentShapes() const;
    void Draw(const std::vector<HoleShape>& shapes, engine::Vector2 size);

    engine::Ref<engine::Image> _image;
    std::vector<engine::Ref<engine::Image>> _holes;
    std::shared_ptr<engine::Texture2D> _texture;
    std::vector<HoleShape> _drawn;
    engine::Vector2 _drawnSize{};
    bool _dirty = true;
};

}  // namespace Tutorial
