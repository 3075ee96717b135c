/*
 * Both components do their work once, in Awake: a reference left unset is looked up with
 * GetComponent, then the Android values are applied and the iOS ones go unread.
 */
#include "ui/widgets/PlatformDependantRT.h"

#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void PlatformDependantRT::Awake() {
    if (!_rt) _rt = GetComponent<engine::RectTransform>();
    auto* rt = _rt.get();
    if (!rt) return;
    rt->SetLeft(_androidLeft);
    rt->SetRight(_androidRight);
    rt->SetTop(_androidTop);
    rt->SetBottom(_androidBottom);
}

void RTPlatformSwitcher::Awake() {
    if (!_rawImage) _rawImage = GetComponent<engine::RawImage>();
    auto* img = _rawImage.get();
    // With no Android texture assigned, the image keeps the one it has.
    if (!img || !_androidRT) return;
    img->SetTexture(_androidRT->texture());
}

}  // namespace UI
