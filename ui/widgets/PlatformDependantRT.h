#pragma once
// Edge offsets of a rectangle per mobile platform (safe areas differ); this build uses Android's.
// RTPlatformSwitcher likewise picks the render texture a raw image shows.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RawImage;
class RectTransform;
class RenderTexture;
}  // namespace engine

namespace UI {

class PlatformDependantRT : public engine::Component {
public:
    float _iosLeft = 0, _iosRight = 0, _iosTop = 0, _iosBottom = 0;
    float _androidLeft = 0, _androidRight = 0, _androidTop = 0, _androidBottom = 0;
    engine::Ref<engine::RectTransform> _rt;

    void Awake() override;
};

class RTPlatformSwitcher : public engine::Component {
public:
    std::shared_ptr<engine::RenderTexture> _androidRT;
    std::shared_ptr<engine::RenderTexture> _iosRT;
    engine::Ref<engine::RawImage> _rawImage;

    void Awake() override;
};

}  // namespace UI
