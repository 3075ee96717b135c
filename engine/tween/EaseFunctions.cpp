/*
 * Turns normalized time into eased progress, and maps eases to and from their names. Both Evaluate
 * overloads end in one place, which pins everything outside the open interval (0, 1) before Eval
 * runs a formula, so the formulas need not be exact at their ends. The extra number k is Back's
 * overshoot or Elastic's amplitude, and the other eases ignore it. No state is kept, so a result
 * depends on the arguments alone.
 */
#include "engine/tween/EaseFunctions.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

double OutBounce(double t) {
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double InBounce(double t) {
    return 1.0 - OutBounce(1.0 - t);
}

// Amplitude below 1 cannot reach the end value; Penner then uses 1 and a quarter period shift.
void ElasticShape(double amplitude, double period, double& a, double& s) {
    a = amplitude;
    if (a < 1.0) {
        a = 1.0;
        s = period / 4.0;
    } else {
        // Picks the shift that makes a * sin(2 * pi * s / period) equal 1, so the wave starts
        // exactly one unit away from its target. For a = 1 this is period / 4, the same as in the
        // other branch.
        s = period / (2.0 * kPi) * std::asin(1.0 / a);
    }
}

double Eval(Ease ease, double t, double k, double period) {
    switch (ease) {
        case Ease::Unset:
        case Ease::Count:
            // Recurses once, as the default is a real ease. A default set on the tween manager is
            // not known here; SetEase resolves Unset before storing it.
            return Eval(EaseFunctions::kDefaultEase, t, k, period);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0 - std::pow(1.0 - t, 4.0);
        case Ease::InOutQuart:
            return t < 0.5 ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
        case Ease::InQuint:
            return std::pow(t, 5.0);
        case Ease::OutQuint:
            return 1.0 - std::pow(1.0 - t, 5.0);
        case Ease::InOutQuint:
            return t < 0.5 ? 16.0 * std::pow(t, 5.0) : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
        case Ease::InElastic: {
            double p = period > 0 ? period : EaseFunctions::kElasticPeriod, a, s;
            ElasticShape(k, p, a, s);
            double u = t - 1.0;
            return -(a * std::pow(2.0, 10.0 * u) * std::sin((u - s) * 2.0 * kPi / p));
        }
        case Ease::OutElastic: {
            double p = period > 0 ? period : EaseFunctions::kElasticPeriod, a, s;
            ElasticShape(k, p, a, s);
            return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / p) + 1.0;
        }
        case Ease::InOutElastic: {
            double p = period > 0 ? period : EaseFunctions::kElasticPeriod * 1.5, a, s;
            ElasticShape(k, p, a, s);
            // Both halves share one wave around u = 0, where each gives 0.5, so the curve has no
            // jump in the middle.
            double u = 2.0 * t - 1.0;
            if (u < 0.0) return -0.5 * a * std::pow(2.0, 10.0 * u) * std::sin((u - s) * 2.0 * kPi / p);
            return a * std::pow(2.0, -10.0 * u) * std::sin((u - s) * 2.0 * kPi / p) * 0.5 + 1.0;
        }
        case Ease::InBack:
            // Dips below 0 first: with k = 1.70158 the value at t = 0.5 is 0.25 * (1.35079 -
            // 1.70158), about -0.088.
            return t * t * ((k + 1.0) * t - k);
        case Ease::OutBack: {
            double u = t - 1.0;
            return u * u * ((k + 1.0) * u + k) + 1.0;
        }
        case Ease::InOutBack: {
            double s = k * 1.525;
            double u = 2.0 * t;
            if (u < 1.0) return 0.5 * (u * u * ((s + 1.0) * u - s));
            u -= 2.0;
            return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? InBounce(2.0 * t) * 0.5 : OutBounce(2.0 * t - 1.0) * 0.5 + 0.5;
    }
    // Reached only by a value outside the enum, which then plays as Linear.
    return t;
}

bool IsElastic(Ease e) {
    return e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
}

// Indexed by the enumerator's value, so the order must follow the enum. The assertion below checks
// the count only; a swapped pair would still compile.
constexpr std::string_view kNames[] = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
};
static_assert(std::size(kNames) == static_cast<size_t>(Ease::Count));

}  // namespace

float EaseFunctions::Evaluate(Ease ease, float t) {
    // Amplitude 1 is the smallest that reaches the end value; period 0 lets Eval choose the
    // default for the ease.
    return Evaluate(ease, t, IsElastic(ease) ? 1.0f : kBackOvershoot, 0.0f);
}

float EaseFunctions::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Clamped and pinned: NaN reads as the start.
    if (!(t > 0.0f)) return 0.0f;
    // The OutExpo formula alone would stop at 1 - 2^-10, about 0.999.
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Eval(ease, t, overshootOrAmplitude, period));
}

std::string_view EaseFunctions::Name(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // Count and values beyond it read as Unset, so the table is not read past its end.
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unset");
}

// Scans the table for a name that is equal but for letter case. An empty or unknown name gives
// nullopt, while "unset" gives Ease::Unset, so callers can tell the two apart.
std::optional<Ease> EaseFunctions::Parse(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        std::string_view n = kNames[i];
        // Equal sizes keep name[c] in range below.
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t c = 0; c < n.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(n[c])) ==
                   std::tolower(static_cast<unsigned char>(name[c]));
        if (same) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
