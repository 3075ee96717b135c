#pragma once
// Alpha and touch settings for a whole subtree. Values multiply (alpha) or combine (interactable,
// blocksRaycasts) with the groups above, unless ignoreParentGroups cuts the chain here.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup final : public UIBehaviour {
public:
    UIKind uiKind() const override { return UIKind::CanvasGroup; }

    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = Mathf::Clamp01(a); }
    // Selectables below take no input while false; they still catch touches.
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // While false, nothing below is hit by touches: they pass through to what is underneath.
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
