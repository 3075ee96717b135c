/*
 * Runs one label from pool to pool. Commission restores the alpha and activates the object, Init
 * sets text and position and starts the move and fade, and the end of the move calls Decommission,
 * which hands the label back.
 */
#include "match/ScoreObject.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/PoolingExt.h"

namespace Score {

void ScoreObject::SetText(engine::Text* text) {
    _text = text;
    // Remembered because the fade drives the alpha to 0, and Commission needs the original value
    // back.
    if (text) _initialAlpha = text->color().a;
}

void ScoreObject::Init(int score, engine::Vector3 pos) {
    transform()->SetPosition(pos);
    // Format into a kept buffer: the pattern with "{0}" replaced by the number.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), score);
    const std::string_view number(digits, ec == std::errc() ? static_cast<size_t>(end - digits) : 0);
    _buffer.clear();
    const size_t at = _textPattern.find("{0}");
    if (at == std::string::npos) {
        _buffer.append(_textPattern);
    } else {
        // With the pattern "+{0}" and score 15, at is 1, so the buffer becomes "+" then "15", and
        // the text resumes after the three-character placeholder.
        _buffer.append(_textPattern, 0, at);
        _buffer.append(number);
        _buffer.append(_textPattern, at + 3, std::string::npos);
    }
    engine::Text* text = _text.get();
    if (text) text->SetText(_buffer);

    if (!_decommissionOnComplete) _decommissionOnComplete = [this] { Decommission(); };
    // Tweens of an earlier Init must go first, or the old move's completion could return the label
    // in the middle of its new run.
    _moveTw.Kill();
    _fadeTw.Kill();
    // The move carries the completion, since the fade is skipped without a text.
    _moveTw = engine::Tweens::Move(transform(), pos + _shift, _duration)
                  .SetEase(_ease)
                  .OnComplete(_decommissionOnComplete);
    if (text) {
        // Plain `this` captures: they fit the callbacks' own storage, so a label allocates nothing.
        _fadeTw = engine::Tweens::To([this] { return _text ? _text->color().a : 0.0f; },
                                     [this](float a) {
                                         if (engine::Text* t = _text.get())
                                             t->SetColor(t->color().WithAlpha(a));
                                     },
                                     0.0f, _duration)
                      .SetEase(_ease)
                      .SetTarget(text);
    }
}

void ScoreObject::Commission() {
    _commissioned = true;
    if (engine::Text* text = _text.get()) text->SetColor(text->color().WithAlpha(_initialAlpha));
    gameObject()->SetActive(true);
}

void ScoreObject::Decommission() {
    // Keeps a second call from returning the label to the pool twice.
    if (!_commissioned) return;
    _commissioned = false;
    _moveTw.Kill();
    _fadeTw.Kill();
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void ScoreObject::OnDestroy() {
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace Score
