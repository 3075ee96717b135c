#pragma once
// The hair colours of men and women and the coloured hair and beard materials made from two
// sources, one copy per (source, colour) for the whole run. The last manager created serves the
// static calls; it is held weakly, so a destroyed manager reads as none.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
}

namespace Hairstyle {

class HairstyleManager : public engine::Component {
public:
    std::vector<engine::Color> _hairColors;
    std::vector<engine::Color> _hairColors_woman;
    std::shared_ptr<engine::Material> _hairOriginMaterial;
    std::shared_ptr<engine::Material> _beardOriginMaterial;

    // The manager the static calls use, or null.
    static HairstyleManager* Instance();
    // Magenta when there is no manager or the list is empty.
    static engine::Color GetRandomHairColor(bool male);
    static std::shared_ptr<engine::Material> GetHairMaterial(engine::Color color);
    static std::shared_ptr<engine::Material> GetBeardMaterial(engine::Color color);
    // The shared copy of `source` in `color`.
    static std::shared_ptr<engine::Material> GetColoredMaterial(
        const std::shared_ptr<engine::Material>& source, engine::Color color);
    static size_t InstancedMaterialCount();

    void Awake() override;
};

}  // namespace Hairstyle
