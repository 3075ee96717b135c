/*
 * Runs a pooled stand whose fans get new random shirt colours each time it is enabled. Commission
 * activates the object and OnEnable runs Init, which builds one property block per colour and
 * hands one to each fan that still exists. Decommission deactivates the object and returns it to
 * the pool.
 */
#include "pitch/Stand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Shader.h"
#include "framework/PoolingExt.h"
#include "pitch/CosmeticRandom.h"
#include "pitch/Fan.h"

namespace GameField {

void Stand::AddFan(Effects::Fan* fan) {
    if (fan) _fans.emplace_back(fan);
}

void Stand::AddPinRigidbody(engine::Rigidbody* body) {
    if (body) _pinRigidbodyList.emplace_back(body);
}

void Stand::OnEnable() {
    Init();
}

void Stand::Init() {
    // The colours are read only on the first call; a later SetFanColors does not change the
    // blocks.
    if (!_initialized) {
        for (const engine::Color& c : _fanColors) {
            engine::MaterialPropertyBlock block;
            block.SetColor(engine::ShaderIds::Color, c);
            _fanBlocks.push_back(std::move(block));
        }
        _initialized = true;
    }
    if (_fanBlocks.empty() && !_warnedNoColors) {
        engine::Log::Error(TypeName() + ":: (" + gameObject()->name() + ")  No shirt colours for the fans");
        _warnedNoColors = true;
    }
    for (auto& ref : _fans)
        if (Effects::Fan* fan = ref.get()) fan->Init(RandomFanMaterial());
}

const engine::MaterialPropertyBlock& Stand::RandomFanMaterial() const {
    // Static because the caller receives a reference, which must outlive this call.
    static const engine::MaterialPropertyBlock kNone;
    if (_fanBlocks.empty()) return kNone;
    return _fanBlocks[static_cast<size_t>(
        Effects::CosmeticRandom().Range(0, static_cast<int>(_fanBlocks.size())))];
}

void Stand::SetPositionBasedOnGoal(engine::Vector3 goalPosition) {
    transform()->SetPosition(goalPosition + _shiftFromGoal);
}

bool Stand::IsAvailable() const {
    // The object's own active flag doubles as the pool's "in use" mark.
    return !gameObject()->activeSelf();
}

void Stand::Commission() {
    _commissioned = true;
    gameObject()->SetActive(true);
}

void Stand::Decommission() {
    // A second call, or one without a Commission before it, must not return the stand to the pool
    // again.
    if (!_commissioned) return;
    _commissioned = false;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void Stand::OnDestroy() {
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace GameField
