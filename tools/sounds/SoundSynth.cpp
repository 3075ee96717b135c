// Makes the game's sounds: every effect and the music loop are synthesised here at build time, so the
// repository carries no recorded audio. Writes 16-bit mono WAV files at 44.1 kHz.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// Deterministic noise so the files are the same on every build.
struct Noise {
    uint32_t state = 0x1234567u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
};

Samples Make(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

double Env(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// One-pole filters, enough for shaping noise.
struct LowPass {
    double a, y = 0;
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}
    double operator()(double x) { return y += a * (x - y); }
};
struct HighPass {
    LowPass lp;
    explicit HighPass(double cutoff) : lp(cutoff) {}
    double operator()(double x) { return x - lp(x); }
};

void Normalize(Samples& s, double peak) {
    double m = 0;
    for (double v : s)
        m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (double& v : s)
        v *= peak / m;
}

// Fades both ends so a looped sound joins without a click.
void LoopFade(Samples& s, double seconds) {
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        double k = static_cast<double>(i) / static_cast<double>(n);
        double head = s[i], tail = s[s.size() - n + i];
        s[i] = head * k + tail * (1 - k);
    }
    s.resize(s.size() - n);
}

bool WriteWav(const std::string& path, const Samples& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (double v : s) {
        auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        std::fwrite(&q, 2, 1, f);
    }
    return std::fclose(f) == 0;
}

// A heavy kick sweeps lower and rings longer.
Samples Kick(double power, bool heavy) {
    Samples s = Make(heavy ? 0.5 : 0.35);
    Noise n;
    HighPass hp(1500);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = (heavy ? 42 : 55) + 140 * std::exp(-t / (heavy ? 0.045 : 0.03));
        phase += 2 * kPi * f / kRate;
        double body = std::sin(phase) * Env(t, 0.002, heavy ? 0.14 : 0.09);
        double slap = hp(n.Next()) * Env(t, 0.0005, 0.012) * 0.8;
        s[i] = (body + slap) * power;
    }
    Normalize(s, 0.9 * power);
    return s;
}

Samples Receive() {
    Samples s = Make(0.25);
    Noise n;
    LowPass lp(900);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (90 + 60 * std::exp(-t / 0.02)) / kRate;
        s[i] = std::sin(phase) * Env(t, 0.003, 0.06) + lp(n.Next()) * Env(t, 0.001, 0.03) * 0.6;
    }
    Normalize(s, 0.7);
    return s;
}

Samples Whistle() {
    Samples s = Make(0.75);
    Noise n;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pea in the whistle makes the fast trill.
        double trill = 0.65 + 0.35 * std::sin(2 * kPi * 32 * t);
        double f = 2850 + 60 * std::sin(2 * kPi * 32 * t);
        phase += 2 * kPi * f / kRate;
        double env = std::min(1.0, t / 0.02) * std::min(1.0, (0.75 - t) / 0.08);
        s[i] = (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * n.Next()) * trill * env;
    }
    Normalize(s, 0.6);
    return s;
}

Samples Crowd(double seconds, uint32_t seed, double excitement) {
    Samples s = Make(seconds);
    Noise n;
    n.state = seed;
    LowPass lp1(700), lp2(1800);
    HighPass hp(180);
    Noise mod;
    mod.state = seed * 7 + 1;
    LowPass slow(0.8);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double swell = 0.7 + 0.3 * slow(mod.Next() * 6);
        double voices = lp2(lp1(n.Next()) * 3.0);
        double cheer = excitement * std::sin(2 * kPi * (1.5 + 0.4 * std::sin(t)) * t) * 0.15;
        s[i] = hp(voices) * (swell + cheer);
    }
    Normalize(s, 0.5 + 0.3 * excitement);
    return s;
}

Samples Goal() {
    Samples s = Crowd(3.0, 99, 1.0);
    // A stadium horn chord rising over the roar.
    const double notes[] = {220.0, 277.18, 329.63};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double roar = std::min(1.0, t / 0.25) * std::min(1.0, (3.0 - t) / 1.2);
        double horn = 0;
        for (double f : notes) {
            double p = 2 * kPi * f * t;
            horn += std::sin(p) + 0.5 * std::sin(2 * p) + 0.25 * std::sin(3 * p);
        }
        double hornEnv = t < 1.6 ? std::min(1.0, t / 0.05) * std::min(1.0, (1.6 - t) / 0.3) : 0.0;
        s[i] = s[i] * roar + horn * 0.08 * hornEnv;
    }
    Normalize(s, 0.85);
    return s;
}

Samples Coin() {
    Samples s = Make(0.45);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double first = std::sin(2 * kPi * 1568 * t) * Env(t, 0.001, 0.05) * (t < 0.07 ? 1 : 0.3);
        double second = t > 0.06 ? std::sin(2 * kPi * 2093 * (t - 0.06)) * Env(t - 0.06, 0.001, 0.12) : 0.0;
        s[i] = first + second + 0.2 * std::sin(2 * kPi * 4186 * t) * Env(t, 0.001, 0.03);
    }
    Normalize(s, 0.6);
    return s;
}

Samples Click() {
    Samples s = Make(0.06);
    Noise n;
    HighPass hp(2500);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        s[i] =
            hp(n.Next()) * Env(t, 0.0003, 0.004) + std::sin(2 * kPi * 1200 * t) * Env(t, 0.0005, 0.012) * 0.5;
    }
    Normalize(s, 0.5);
    return s;
}

Samples Star() {
    Samples s = Make(0.6);
    const double arp[] = {1318.5, 1568.0, 1975.5, 2637.0};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            double start = k * 0.05;
            if (t >= start) v += std::sin(2 * kPi * arp[k] * (t - start)) * Env(t - start, 0.002, 0.15);
        }
        s[i] = v;
    }
    Normalize(s, 0.55);
    return s;
}

Samples Miss() {
    Samples s = Make(0.5);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (330 - 180 * t) / kRate;
        double tri = 2.0 / kPi * std::asin(std::sin(phase));
        s[i] = tri * Env(t, 0.01, 0.2);
    }
    Normalize(s, 0.5);
    return s;
}

// A bright 16-bar loop at 128 bpm: bass, chords and a hook.
Samples Music() {
    constexpr double bpm = 128.0;
    const double beat = 60.0 / bpm;
    const int bars = 16;
    Samples s = Make(bars * 4 * beat + 0.5);
    auto note = [](int semisFromA4) { return 440.0 * std::pow(2.0, semisFromA4 / 12.0); };
    // C, G, A minor, F, four bars each chord pair.
    const std::array<std::array<int, 3>, 4> chords{{{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}}};
    const std::array<int, 4> roots{-21, -26, -24, -28};
    const int hook[16] = {15, 12, 10, 12, 15, 17, 15, 12, 10, 7, 10, 12, 10, 7, 5, 7};
    auto add = [&](double start, double len, double freq, double gain, int wave) {
        size_t a = static_cast<size_t>(start * kRate);
        size_t b = std::min(s.size(), static_cast<size_t>((start + len) * kRate));
        double phase = 0;
        for (size_t i = a; i < b; ++i) {
            double t = static_cast<double>(i - a) / kRate;
            phase += 2 * kPi * freq / kRate;
            double v;
            if (wave == 0)
                v = std::sin(phase);
            else if (wave == 1)
                v = 2.0 / kPi * std::asin(std::sin(phase));
            else
                v = (std::sin(phase) > 0 ? 0.5 : -0.5) * 0.6 + 0.4 * std::sin(phase);
            double env = std::min(1.0, t / 0.005) * std::exp(-t / (len * 0.6));
            s[i] += v * env * gain;
        }
    };
    Noise n;
    for (int bar = 0; bar < bars; ++bar) {
        int c = (bar / 2) % 4;
        for (int b = 0; b < 4; ++b) {
            double t = (bar * 4 + b) * beat;
            add(t, beat * 0.9, note(roots[c]), 0.35, 1);
            add(t + beat / 2, beat * 0.4, note(roots[c] + 12), 0.2, 1);
            for (int k = 0; k < 3; ++k)
                add(t + beat / 2, beat * 0.35, note(chords[c][k]), 0.07, 2);
            // Kick on every beat, a hat between.
            size_t k0 = static_cast<size_t>(t * kRate);
            for (size_t i = 0; i < static_cast<size_t>(0.12 * kRate) && k0 + i < s.size(); ++i) {
                double tt = static_cast<double>(i) / kRate;
                s[k0 + i] +=
                    std::sin(2 * kPi * (50 + 90 * std::exp(-tt / 0.02)) * tt) * std::exp(-tt / 0.05) * 0.5;
            }
            size_t h0 = static_cast<size_t>((t + beat / 2) * kRate);
            for (size_t i = 0; i < static_cast<size_t>(0.04 * kRate) && h0 + i < s.size(); ++i) {
                double tt = static_cast<double>(i) / kRate;
                s[h0 + i] += n.Next() * std::exp(-tt / 0.008) * 0.12;
            }
        }
        if (bar >= 4) {
            for (int k = 0; k < 2; ++k) {
                int idx = (bar % 8) * 2 + k;
                add((bar * 4 + k * 2) * beat, beat * 1.8, note(hook[idx % 16]), 0.16, 0);
            }
        }
    }
    LoopFade(s, 0.5);
    Normalize(s, 0.7);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pitchdash-sounds OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    struct Item {
        const char* name;
        std::function<Samples()> make;
    };
    const Item items[] = {
        {"kick", [] { return Kick(0.9, false); }},
        {"kick_power", [] { return Kick(1.0, true); }},
        {"receive", Receive},
        {"whistle", Whistle},
        {"goal", Goal},
        {"crowd",
         [] {
             Samples s = Crowd(8.5, 7, 0.2);
             LoopFade(s, 0.5);
             return s;
         }},
        {"coin", Coin},
        {"click", Click},
        {"star", Star},
        {"miss", Miss},
        {"music", Music},
    };
    for (const Item& it : items) {
        std::string path = dir + "/" + it.name + ".wav";
        if (!WriteWav(path, it.make())) {
            std::fprintf(stderr, "pitchdash-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
