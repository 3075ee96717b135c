#pragma once
// Evaluates Penner eases on t in [0, 1]. t is clamped and both ends are pinned, f(0) = 0 and
// f(1) = 1 exactly (no 0.001 expo offset), so a finished tween lands on its end value.
#include <optional>
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

struct EaseFunctions {
    static constexpr float kBackOvershoot = 1.70158f;
    static constexpr float kElasticPeriod = 0.3f;
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    static float Evaluate(Ease ease, float t);
    // `overshootOrAmplitude` is the Back overshoot or the Elastic amplitude (at least 1); `period`
    // the Elastic period (0: the default, 0.3, or 0.45 for InOutElastic).
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

    // The enumerator's name ("OutBack"); Parse accepts it in any letter case.
    static std::string_view Name(Ease ease);
    static std::optional<Ease> Parse(std::string_view name);
};

}  // namespace engine
