#pragma once
// The vibration toggle of the settings menu: a second image shows while vibration is off.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
}

namespace Sounds {

class ButtonVibro : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> enableSprite;
    std::shared_ptr<engine::Sprite> disableSprite;

    // Scene set-up.
    void SetImages(engine::Image* image, engine::Image* offImage);

    bool AudioEnabled() const { return _audioEnabled; }
    void SetAudioEnabled(bool value) { SetVibro(value); }
    // Bound to the button's click.
    void SwitchAudio();
    void SetVibro(bool isEnabled);
    // Kept for the scene; nothing reads it.
    static bool vibrationEnabled();

    void Start() override;

private:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Image> _imagesecont;
    bool _audioEnabled = true;
};

}  // namespace Sounds
