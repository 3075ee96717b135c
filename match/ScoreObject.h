/*
 * Holds a label's settings, which stay across uses, next to the state of its current run. A label
 * must be commissioned before its run ends, since Decommission does nothing otherwise.
 */
#pragma once
// A floating label with the points just earned: rises and fades out, then goes back to its pool.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "framework/PooledComponent.h"

namespace engine {
class Text;
}

namespace Score {

class ScoreObject : public Pooling::PooledComponent {
public:
    void SetText(engine::Text* text);
    void SetShift(engine::Vector3 shift) { _shift = shift; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetEase(engine::Ease ease) { _ease = ease; }
    // "{0}" is replaced by the score.
    void SetTextPattern(std::string pattern) { _textPattern = std::move(pattern); }

    void Init(int score, engine::Vector3 pos);
    engine::Text* Text() const { return _text.get(); }
    bool IsCommissioned() const { return _commissioned; }

    // The active flag doubles as the pool's free mark: Commission sets it and Decommission clears
    // it.
    bool IsAvailable() const override { return !gameObject()->activeSelf(); }
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    // Added to the start position to give the end of the move.
    engine::Vector3 _shift{0, 15, 0};
    float _duration = 2.0f;
    engine::Ease _ease = engine::Ease::Linear;
    std::string _textPattern = "+{0}";
    engine::Ref<engine::Text> _text;
    float _initialAlpha = 1.0f;
    // Built by the first Init and reused by later ones.
    std::function<void()> _decommissionOnComplete;
    engine::TweenHandle _moveTw;
    engine::TweenHandle _fadeTw;
    std::string _buffer;
    bool _commissioned = false;
};

}  // namespace Score
