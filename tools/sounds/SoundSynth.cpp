// Makes the game's sounds: every effect, the crowd and the music loop are synthesised here at build
// time, so the repository carries no recorded audio. Writes 16-bit mono WAV files at 44.1 kHz.
//
// Every clip is made from a few pieces: band-pass filtered noise for leather, grass and breath,
// pitch-swept sines for the weight of a kick, inharmonic partials for bells and coins, a crowd made
// of many formant-filtered voices, and a small stadium reverb. Peaks are normalised per clip; the
// game's mix sets the loudness of each group.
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
    double Uniform(double lo, double hi) { return lo + (Next() * 0.5 + 0.5) * (hi - lo); }
};

Samples Make(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

double Time(size_t i) {
    return static_cast<double>(i) / kRate;
}

// Linear attack, exponential decay.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Biquad filters (the usual cookbook forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    double operator()(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    static Biquad Make(int kind, double freq, double q) {
        const double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double b0, b1, b2;
        if (kind == 0) {  // low-pass
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        } else if (kind == 1) {  // high-pass
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        } else {  // band-pass, 0 dB at the centre
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        const double a0 = 1 + alpha;
        Biquad f;
        f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0, f.a1 = -2 * c / a0, f.a2 = (1 - alpha) / a0;
        return f;
    }
};
Biquad LowPass(double f, double q = 0.707) {
    return Biquad::Make(0, f, q);
}
Biquad HighPass(double f, double q = 0.707) {
    return Biquad::Make(1, f, q);
}
Biquad BandPass(double f, double q) {
    return Biquad::Make(2, f, q);
}

void Normalize(Samples& s, double peak) {
    double m = 0;
    for (double v : s)
        m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (double& v : s)
        v *= peak / m;
}

// Gentle saturation of the clip taken to full scale: rounds off peaks and adds warmth to thin tones.
void Warm(Samples& s, double drive) {
    Normalize(s, 1.0);
    for (double& v : s)
        v = std::tanh(v * drive) / std::tanh(drive);
}

// Removes any offset and the sub-bass a phone speaker cannot play, which would only eat headroom.
void Clean(Samples& s, double cutoff = 35) {
    Biquad hp = HighPass(cutoff);
    for (double& v : s)
        v = hp(v);
}

// Fades both ends so a looped sound joins without a click.
void LoopFade(Samples& s, double seconds) {
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        double k = static_cast<double>(i) / static_cast<double>(n);
        double head = s[i], tail = s[s.size() - n + i];
        s[i] = head * std::sqrt(k) + tail * std::sqrt(1 - k);
    }
    s.resize(s.size() - n);
}

// Short fades at both ends, so no clip starts or stops on a step.
void Edges(Samples& s, double in = 0.0005, double out = 0.01) {
    const size_t a = std::min(s.size(), static_cast<size_t>(in * kRate));
    const size_t b = std::min(s.size(), static_cast<size_t>(out * kRate));
    for (size_t i = 0; i < a; ++i)
        s[i] *= static_cast<double>(i) / static_cast<double>(a);
    for (size_t i = 0; i < b; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(b);
}

// A small Schroeder reverb: four combs into two all-passes. `size` scales the delays (1: a stadium
// bowl heard from the pitch), `mix` is the wet level. The clip grows by `tail` seconds.
void Reverb(Samples& s, double mix, double size, double decay, double tail) {
    // The dry sound ends smoothly before the tail goes on.
    const size_t fade = std::min(s.size(), static_cast<size_t>(0.02 * kRate));
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    s.resize(s.size() + static_cast<size_t>(tail * kRate), 0.0);
    const std::array<double, 4> combMs{29.7, 37.1, 41.1, 43.7};
    const std::array<double, 2> allMs{5.0, 1.7};
    std::vector<std::vector<double>> combs;
    for (double ms : combMs)
        combs.emplace_back(static_cast<size_t>(ms * size * kRate / 1000.0), 0.0);
    std::vector<std::vector<double>> alls;
    for (double ms : allMs)
        alls.emplace_back(static_cast<size_t>(ms * kRate / 1000.0), 0.0);
    std::vector<size_t> ci(combs.size(), 0), ai(alls.size(), 0);
    std::vector<double> damp(combs.size(), 0.0);
    Samples wet(s.size(), 0.0);
    for (size_t i = 0; i < s.size(); ++i) {
        double sum = 0;
        for (size_t c = 0; c < combs.size(); ++c) {
            double& slot = combs[c][ci[c]];
            const double out = slot;
            damp[c] = out * 0.6 + damp[c] * 0.4;  // highs die first
            slot = s[i] + damp[c] * decay;
            ci[c] = (ci[c] + 1) % combs[c].size();
            sum += out;
        }
        double y = sum * 0.25;
        for (size_t a = 0; a < alls.size(); ++a) {
            double& slot = alls[a][ai[a]];
            const double buffered = slot;
            slot = y + buffered * 0.5;
            y = buffered - y * 0.5;
            ai[a] = (ai[a] + 1) % alls[a].size();
        }
        wet[i] = y;
    }
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += wet[i] * mix;
}

void Mix(Samples& into, const Samples& from, double at, double gain) {
    const size_t start = static_cast<size_t>(at * kRate);
    if (into.size() < start + from.size()) into.resize(start + from.size(), 0.0);
    for (size_t i = 0; i < from.size(); ++i)
        into[start + i] += from[i] * gain;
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

// ---------------------------------------------------------------------------------------------
// The ball.

// A boot on the ball: the body's thump (a falling sine), the leather's slap (band-passed noise),
// and the hollow "tock" of the ball's skin in between. A shot is lower, harder and carries a
// whoosh as the ball leaves.
Samples Kick(bool shot, uint32_t seed) {
    Samples s = Make(shot ? 0.55 : 0.32);
    Noise n{seed};
    Biquad slap = BandPass(shot ? 2000 : 2400, 0.9);
    Biquad tock = BandPass(shot ? 520 : 640, 3.0);
    Biquad whoosh = BandPass(900, 0.8), whooshTop = LowPass(2500);
    double phase = 0, tockPhase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double f = (shot ? 52 : 68) + (shot ? 150 : 120) * std::exp(-t / (shot ? 0.035 : 0.025));
        phase += 2 * kPi * f / kRate;
        tockPhase += 2 * kPi * (shot ? 410 : 470) / kRate;
        const double body = std::sin(phase) * Env(t, 0.0015, shot ? 0.11 : 0.07);
        const double skin = (tock(n.Next()) * 2.5 + 0.35 * std::sin(tockPhase)) * Env(t, 0.0008, 0.022);
        const double leather = slap(n.Next()) * Env(t, 0.0003, shot ? 0.012 : 0.008);
        double air = 0;
        if (shot) air = whooshTop(whoosh(n.Next())) * Env(t - 0.02, 0.08, 0.12) * 0.3;
        s[i] = body + skin * 0.6 + leather * (shot ? 1.3 : 0.9) + air;
    }
    Warm(s, 1.4);
    Reverb(s, 0.12, 1.0, 0.55, 0.25);
    Clean(s);
    Edges(s);
    Normalize(s, 0.9);
    return s;
}

// A first touch: the ball dies on a boot. Round and soft, no slap.
Samples Receive() {
    Samples s = Make(0.22);
    Noise n{77};
    Biquad muffle = LowPass(700, 0.9);
    Biquad skin = BandPass(380, 2.0);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        phase += 2 * kPi * (95 + 70 * std::exp(-t / 0.015)) / kRate;
        s[i] = std::sin(phase) * Env(t, 0.004, 0.05) + muffle(n.Next()) * Env(t, 0.002, 0.025) * 1.2 +
               skin(n.Next()) * Env(t, 0.002, 0.03) * 1.5;
    }
    Warm(s, 1.2);
    Reverb(s, 0.08, 1.0, 0.5, 0.15);
    Clean(s);
    Edges(s);
    Normalize(s, 0.85);
    return s;
}

// The ball landing on grass or coming off a body: a short dull thud with a little skin.
Samples Bounce() {
    Samples s = Make(0.18);
    Noise n{31};
    Biquad grass = LowPass(900, 0.8);
    Biquad skin = BandPass(700, 2.5);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        phase += 2 * kPi * (80 + 90 * std::exp(-t / 0.012)) / kRate;
        s[i] = std::sin(phase) * Env(t, 0.002, 0.04) + grass(n.Next()) * Env(t, 0.001, 0.018) * 0.9 +
               skin(n.Next()) * Env(t, 0.001, 0.015) * 1.2;
    }
    Warm(s, 1.3);
    Reverb(s, 0.1, 1.0, 0.5, 0.2);
    Clean(s);
    Edges(s);
    Normalize(s, 0.85);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The crowd: many voices, each a buzzing source at its own pitch through the formants of a vowel,
// each talking in syllables, far off in a big bowl.

struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kVowels[] = {{730, 1090, 2440}, {530, 1840, 2480}, {570, 840, 2410},
                             {300, 870, 2240},  {660, 1720, 2410}, {440, 1020, 2240}};

struct CrowdSpec {
    double seconds = 8.0;
    int voices = 40;
    double pitchLo = 110, pitchHi = 260;
    double syllableRate = 4.0;  // per second for each voice
    double glide = 0.0;         // pitch change over the clip, as a fraction (negative falls)
    int vowel = -1;             // -1: each syllable its own
    double excitement = 0.3;    // 0 murmur .. 1 roar: louder, steadier, brighter voices
    uint32_t seed = 1;
};

Samples CrowdVoices(const CrowdSpec& c) {
    Samples s = Make(c.seconds);
    Noise n{c.seed};
    for (int v = 0; v < c.voices; ++v) {
        const double base = n.Uniform(c.pitchLo, c.pitchHi);
        const double drift = n.Uniform(0.3, 1.2);
        const double gain = n.Uniform(0.4, 1.0);
        int vowel = c.vowel >= 0 ? c.vowel : static_cast<int>(n.Uniform(0, 5.99));
        Biquad f1 = BandPass(kVowels[vowel].f1, 6), f2 = BandPass(kVowels[vowel].f2, 8),
               f3 = BandPass(kVowels[vowel].f3, 10);
        double phase = n.Uniform(0, 1);
        double syllable = n.Uniform(-0.3, 0.2), sylLen = 0.25;
        double sylGain = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = Time(i);
            if (t >= syllable + sylLen) {
                // Next syllable after a short gap; now and then a vowel change.
                syllable = t + n.Uniform(0.0, 0.6 / c.syllableRate) * (1.0 - c.excitement);
                sylLen = n.Uniform(0.5, 1.5) / c.syllableRate;
                sylGain = n.Uniform(0.5, 1.0);
                if (c.vowel < 0 && n.Next() > 0.3) {
                    vowel = static_cast<int>(n.Uniform(0, 5.99));
                    f1 = BandPass(kVowels[vowel].f1 * n.Uniform(0.9, 1.1), 6);
                    f2 = BandPass(kVowels[vowel].f2 * n.Uniform(0.9, 1.1), 8);
                    f3 = BandPass(kVowels[vowel].f3, 10);
                }
            }
            const double u = (t - syllable) / sylLen;
            double env = u < 0 || u > 1 ? 0.0 : std::sin(kPi * u);
            env = c.excitement * 0.8 + (1 - c.excitement * 0.8) * env;  // a roar never pauses
            const double f =
                base * (1 + c.glide * t / c.seconds) * (1 + 0.02 * std::sin(2 * kPi * drift * t));
            phase += f / kRate;
            phase -= std::floor(phase);
            // A soft buzz (rounded saw) with breath in it.
            const double src = (2 * phase - 1) * 0.7 + 0.3 * n.Next();
            const double voice = f1(src) + 0.6 * f2(src) + 0.25 * f3(src);
            s[i] += voice * env * sylGain * gain;
        }
    }
    return s;
}

Samples Crowd(const CrowdSpec& c) {
    Samples s = CrowdVoices(c);
    // The bowl's wash: filtered noise rising and falling slowly.
    Noise n{c.seed * 13 + 5};
    Biquad wash = BandPass(600, 0.6), air = LowPass(2500);
    Normalize(s, 1.0);
    const double p1 = n.Uniform(0, 2 * kPi), p2 = n.Uniform(0, 2 * kPi);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double swell =
            0.8 + 0.12 * std::sin(2 * kPi * 0.17 * t + p1) + 0.08 * std::sin(2 * kPi * 0.41 * t + p2);
        s[i] = air(s[i]) * swell + wash(n.Next()) * 0.25;
    }
    // Far off: some claps and a whistle from the stands now and then.
    if (c.excitement < 0.8) {
        Noise k{c.seed * 3 + 1};
        for (double t = k.Uniform(0.2, 0.8); t < c.seconds - 0.3; t += k.Uniform(0.25, 0.9)) {
            Samples clap = Make(0.06);
            Biquad bp = BandPass(k.Uniform(900, 1600), 1.5);
            for (size_t i = 0; i < clap.size(); ++i)
                clap[i] = bp(k.Next()) * Env(Time(i), 0.001, 0.012);
            Mix(s, clap, t, k.Uniform(0.15, 0.35));
        }
    }
    Reverb(s, 0.35, 1.6, 0.72, 0.0);
    Clean(s, 60);
    return s;
}

Samples CrowdLoop() {
    CrowdSpec c;
    c.seconds = 9.0;
    c.voices = 48;
    c.excitement = 0.35;
    c.seed = 7;
    Samples s = Crowd(c);
    LoopFade(s, 0.8);
    Normalize(s, 0.6);
    return s;
}

// The crowd's "ooh" at a lost ball: every voice on the same vowel, swelling and falling in pitch.
Samples Groan() {
    CrowdSpec c;
    c.seconds = 1.6;
    c.voices = 36;
    c.pitchLo = 140, c.pitchHi = 280;
    c.glide = -0.3;
    c.vowel = 3;  // "oo"
    c.excitement = 0.9;
    c.seed = 41;
    Samples s = CrowdVoices(c);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        s[i] *= std::min(1.0, t / 0.18) * std::exp(-std::max(0.0, t - 0.25) / 0.5);
    }
    Biquad lp = LowPass(1800);
    for (double& v : s)
        v = lp(v);
    Reverb(s, 0.3, 1.6, 0.7, 0.6);
    Clean(s, 60);
    Edges(s, 0.005, 0.05);
    Normalize(s, 0.8);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Signals and fanfares.

Samples Whistle() {
    Samples s = Make(0.55);
    Noise n{5};
    Biquad breath = BandPass(3000, 2.0);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        // The pea in the whistle makes the fast trill.
        const double trill = 0.75 + 0.25 * std::sin(2 * kPi * 28 * t);
        const double f = 2650 + 50 * std::sin(2 * kPi * 28 * t);
        phase += 2 * kPi * f / kRate;
        const double env = std::min(1.0, t / 0.015) * std::min(1.0, std::max(0.0, 0.5 - t) / 0.06);
        s[i] = (std::sin(phase) + 0.15 * std::sin(2 * phase) + 0.25 * breath(n.Next())) * trill * env;
    }
    Reverb(s, 0.3, 1.6, 0.65, 0.5);
    Clean(s, 200);
    Edges(s);
    Normalize(s, 0.7);
    return s;
}

// The low-time alarm: a short, clear beep with a rounded edge (two detuned square-ish tones).
Samples Alarm() {
    Samples s = Make(0.2);
    Biquad lp = LowPass(3500);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double env = std::min(1.0, t / 0.004) * (t < 0.12 ? 1.0 : std::exp(-(t - 0.12) / 0.02));
        double v = 0;
        for (int k = 1; k <= 7; k += 2)
            v += std::sin(2 * kPi * 988 * k * t) / k + 0.5 * std::sin(2 * kPi * 992 * k * t) / k;
        s[i] = lp(v) * env;
    }
    Clean(s, 150);
    Edges(s);
    Normalize(s, 0.6);
    return s;
}

// A struck metal partial set (bell, coin, chime): `ratios` of the base frequency, each decaying at
// its own rate, higher ones faster.
Samples Strike(double seconds, double freq, const std::vector<double>& ratios, double decay, double bright) {
    Samples s = Make(seconds);
    for (size_t k = 0; k < ratios.size(); ++k) {
        const double f = freq * ratios[k];
        if (f > kRate * 0.45) continue;
        const double d = decay / (1.0 + bright * static_cast<double>(k));
        const double g = 1.0 / (1.0 + 0.6 * static_cast<double>(k));
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = Time(i);
            s[i] += std::sin(2 * kPi * f * t) * Env(t, 0.0015, d) * g;
        }
    }
    Edges(s, 0.0, std::min(0.015, seconds * 0.3));
    return s;
}

// A star: a bright chime with a quick sparkle of higher notes above it.
Samples Star() {
    Samples s = Strike(0.7, 1318.5, {1.0, 2.0, 3.0, 4.2}, 0.25, 0.8);
    const double sparkle[] = {2637.0, 3136.0, 3951.0};
    for (int k = 0; k < 3; ++k) {
        Samples note = Strike(0.3, sparkle[k], {1.0, 2.0}, 0.08, 1.0);
        Mix(s, note, 0.035 * (k + 1), 0.35);
    }
    Reverb(s, 0.2, 1.2, 0.6, 0.3);
    Clean(s, 200);
    Edges(s);
    Normalize(s, 0.7);
    return s;
}

// A star popping into the reward row: rounder and lower than a collected star.
Samples StarCount() {
    Samples s = Strike(0.6, 880.0, {1.0, 2.0, 3.01, 4.0}, 0.22, 1.2);
    Reverb(s, 0.2, 1.2, 0.6, 0.3);
    Clean(s, 150);
    Edges(s);
    Normalize(s, 0.7);
    return s;
}

// A bright pluck (a saw through a closing filter), the voice of combos, points and the reel.
Samples Pluck(double seconds, double freq, double decay, double brightness) {
    Samples s = Make(seconds);
    double phase = 0, phase2 = 0;
    Biquad lp = LowPass(freq * brightness, 1.2);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        if (i % 64 == 0) {
            // The filter closes as the note dies; the state carries over.
            Biquad f = LowPass(freq * (1.0 + (brightness - 1.0) * std::exp(-t / (decay * 0.5))), 1.2);
            f.z1 = lp.z1, f.z2 = lp.z2;
            lp = f;
        }
        phase += freq / kRate;
        phase2 += freq * 1.006 / kRate;
        phase -= std::floor(phase);
        phase2 -= std::floor(phase2);
        const double saw = (2 * phase - 1) + (2 * phase2 - 1);
        s[i] = lp(saw) * Env(t, 0.002, decay);
    }
    Edges(s, 0.0, std::min(0.015, seconds * 0.3));
    return s;
}

// A combo step: a quick rising pair of plucks.
Samples Combo() {
    Samples s = Pluck(0.4, 1046.5, 0.12, 4.0);
    Mix(s, Pluck(0.4, 1568.0, 0.16, 4.0), 0.06, 1.0);
    Reverb(s, 0.2, 1.1, 0.6, 0.3);
    Clean(s, 150);
    Edges(s);
    Normalize(s, 0.7);
    return s;
}

// Points earned: the two-note coin blip.
Samples Points() {
    Samples s = Strike(0.08, 1975.5, {1.0, 2.0, 3.0}, 0.05, 1.0);
    Mix(s, Strike(0.35, 2637.0, {1.0, 2.0, 3.0}, 0.12, 1.0), 0.065, 1.0);
    Reverb(s, 0.12, 1.0, 0.5, 0.15);
    Clean(s, 300);
    Edges(s);
    Normalize(s, 0.6);
    return s;
}

// One step of a counting number: a tiny, soft tick.
Samples Counter() {
    Samples s = Strike(0.06, 1760.0, {1.0, 2.0}, 0.015, 1.0);
    Clean(s, 300);
    Edges(s, 0.0005, 0.005);
    Normalize(s, 0.55);
    return s;
}

// A church-style bell: inharmonic partials, long ring. The prize and a new record.
Samples Bell() {
    Samples s = Strike(1.6, 784.0, {0.5, 1.0, 1.19, 1.56, 2.0, 2.74, 3.76}, 0.9, 0.5);
    Reverb(s, 0.25, 1.4, 0.65, 0.5);
    Clean(s, 120);
    Edges(s, 0.0005, 0.05);
    Normalize(s, 0.75);
    return s;
}

// The bonus reel starting: a fast run up the scale.
Samples BonusSpin() {
    Samples s = Make(0.1);
    const double notes[] = {523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0};
    for (int k = 0; k < 6; ++k)
        Mix(s, Pluck(0.25, notes[k], 0.08, 5.0), 0.05 * k, 0.8);
    Reverb(s, 0.2, 1.1, 0.6, 0.3);
    Clean(s, 150);
    Edges(s);
    Normalize(s, 0.7);
    return s;
}

// The reel passing a slot: a dry mechanical tick.
Samples ReelTick() {
    Samples s = Make(0.04);
    Noise n{91};
    Biquad bp = BandPass(2800, 3.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        s[i] =
            bp(n.Next()) * Env(t, 0.0003, 0.005) * 2.0 + std::sin(2 * kPi * 1400 * t) * Env(t, 0.0005, 0.008);
    }
    Clean(s, 300);
    Edges(s, 0.0003, 0.004);
    Normalize(s, 0.55);
    return s;
}

// A button press: a soft wooden "tock", round rather than clicky.
Samples Click() {
    Samples s = Make(0.08);
    Noise n{17};
    Biquad wood = BandPass(1700, 6.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        s[i] = std::sin(2 * kPi * 880 * t) * Env(t, 0.0008, 0.018) +
               wood(n.Next()) * Env(t, 0.0004, 0.01) * 3.0 +
               0.3 * std::sin(2 * kPi * 1760 * t) * Env(t, 0.0008, 0.008);
    }
    Clean(s, 200);
    Edges(s, 0.0005, 0.01);
    Normalize(s, 0.6);
    return s;
}

// The level map moving by a cell: a light, low tick.
Samples Scroll() {
    Samples s = Make(0.05);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        s[i] = std::sin(2 * kPi * (700 - 2000 * t) * t) * Env(t, 0.001, 0.012);
    }
    Clean(s, 200);
    Edges(s, 0.0005, 0.01);
    Normalize(s, 0.5);
    return s;
}

// A missed pass: a soft two-note fall on a muted horn.
Samples Miss() {
    Samples s = Make(0.75);
    const double notes[] = {329.6, 261.6};
    for (int k = 0; k < 2; ++k) {
        const double start = 0.22 * k, len = k == 0 ? 0.22 : 0.5;
        Biquad lp = LowPass(1200, 0.8);
        double phase = 0;
        for (size_t i = static_cast<size_t>(start * kRate); i < s.size(); ++i) {
            const double t = Time(i) - start;
            if (t > len + 0.1) break;
            const double vib = 1 + 0.006 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.15);
            const double f = notes[k] * vib * (k == 1 ? 1.0 - 0.04 * std::min(1.0, t / len) : 1.0);
            phase += f / kRate;
            phase -= std::floor(phase);
            const double env = std::min(1.0, t / 0.02) * (t < len ? 1.0 : std::exp(-(t - len) / 0.04)) *
                               (k == 1 ? std::exp(-t / 0.6) : 1.0);
            s[i] += lp(2 * phase - 1) * env;
        }
    }
    Warm(s, 1.5);
    Reverb(s, 0.15, 1.1, 0.55, 0.2);
    Clean(s, 80);
    Edges(s);
    Normalize(s, 0.6);
    return s;
}

// A goal: the crowd erupts over a stadium horn chord.
Samples Goal() {
    CrowdSpec c;
    c.seconds = 3.6;
    c.voices = 56;
    c.pitchLo = 160, c.pitchHi = 340;
    c.glide = 0.12;
    c.vowel = 0;  // "ah"
    c.excitement = 1.0;
    c.seed = 99;
    Samples roar = CrowdVoices(c);
    Normalize(roar, 1.0);
    Biquad lp = LowPass(3000);
    for (size_t i = 0; i < roar.size(); ++i) {
        const double t = Time(i);
        roar[i] = lp(roar[i]) * std::min(1.0, t / 0.2) * std::min(1.0, std::max(0.0, 3.6 - t) / 1.6);
    }
    // The horn: a major chord on warm saws, swelling in.
    Samples horn = Make(1.9);
    const double notes[] = {233.1, 293.7, 349.2, 466.2};
    for (double f : notes) {
        Samples voice = Pluck(1.9, f, 10.0, 4.0);
        for (size_t i = 0; i < voice.size(); ++i) {
            const double t = Time(i);
            voice[i] *= std::min(1.0, t / 0.08) * std::min(1.0, std::max(0.0, 1.9 - t) / 0.4);
        }
        Mix(horn, voice, 0.0, 1.0);
    }
    Normalize(horn, 1.0);
    Samples s = roar;
    Mix(s, horn, 0.05, 0.45);
    Reverb(s, 0.3, 1.6, 0.7, 0.6);
    Clean(s, 60);
    Warm(s, 1.2);
    Edges(s, 0.001, 0.2);
    Normalize(s, 0.85);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Music: a bright 16-bar loop at 124 bpm: a driving bass, warm detuned chords, drums with a clap on
// two and four, and a hook over the second half, in a little room.
Samples Music() {
    constexpr double bpm = 124.0;
    const double beat = 60.0 / bpm;
    const int bars = 16;
    const double length = bars * 4 * beat;
    Samples s = Make(length + 1.0);
    auto note = [](int semisFromA4) { return 440.0 * std::pow(2.0, semisFromA4 / 12.0); };
    // C, G, A minor, F: two bars each.
    const std::array<std::array<int, 4>, 4> chords{
        {{3, 7, 10, 15}, {-2, 2, 5, 10}, {0, 3, 7, 12}, {-4, 0, 3, 8}}};
    const std::array<int, 4> roots{-21, -26, -24, -28};
    const int hook[16] = {15, 12, 10, 12, 15, 17, 15, 12, 10, 7, 10, 12, 10, 7, 5, 7};
    Noise n{3};

    auto pluckAt = [&](double start, double len, double freq, double gain, double bright) {
        Samples v = Pluck(len, freq, len * 0.5, bright);
        Mix(s, v, start, gain);
    };
    for (int bar = 0; bar < bars; ++bar) {
        const int c = (bar / 2) % 4;
        for (int b = 0; b < 4; ++b) {
            const double t = (bar * 4 + b) * beat;
            // Bass on the beat and the off-beat octave.
            pluckAt(t, beat * 0.8, note(roots[c]), 0.5, 3.0);
            pluckAt(t + beat / 2, beat * 0.4, note(roots[c] + 12), 0.3, 3.0);
            // Chords on the off-beats.
            for (int k = 0; k < 4; ++k)
                pluckAt(t + beat / 2, beat * 0.45, note(chords[c][k]), 0.09, 4.0);
            // Kick on every beat.
            Samples kick = Make(0.2);
            double ph = 0;
            for (size_t i = 0; i < kick.size(); ++i) {
                const double tt = Time(i);
                ph += 2 * kPi * (48 + 110 * std::exp(-tt / 0.018)) / kRate;
                kick[i] = std::sin(ph) * Env(tt, 0.001, 0.07);
            }
            Mix(s, kick, t, 0.6);
            // Hats on the off-beats, a clap on two and four.
            Samples hat = Make(0.05);
            Biquad hp = HighPass(7000);
            for (size_t i = 0; i < hat.size(); ++i)
                hat[i] = hp(n.Next()) * Env(Time(i), 0.0005, 0.012);
            Mix(s, hat, t + beat / 2, 0.25);
            if (b % 2 == 1) {
                Samples clap = Make(0.18);
                Biquad bp = BandPass(1400, 1.2);
                for (size_t i = 0; i < clap.size(); ++i) {
                    const double tt = Time(i);
                    const double flams =
                        Env(tt, 0.0005, 0.006) + Env(tt - 0.01, 0.0005, 0.006) + Env(tt - 0.02, 0.0005, 0.05);
                    clap[i] = bp(n.Next()) * flams;
                }
                Mix(s, clap, t, 0.5);
            }
        }
        if (bar >= 8) {
            for (int k = 0; k < 2; ++k) {
                const int idx = (bar % 8) * 2 + k;
                pluckAt((bar * 4 + k * 2) * beat, beat * 1.8, note(hook[idx % 16]), 0.2, 2.5);
                pluckAt((bar * 4 + k * 2) * beat, beat * 1.8, note(hook[idx % 16] + 12), 0.06, 2.0);
            }
        }
    }
    Reverb(s, 0.18, 1.0, 0.55, 0.0);
    // The tail past the loop's end goes back over its start, so the loop rings on as it joins.
    const size_t loopLen = static_cast<size_t>(length * kRate);
    for (size_t i = loopLen; i < s.size(); ++i)
        s[i - loopLen] += s[i];
    s.resize(loopLen);
    Clean(s, 40);
    Warm(s, 1.3);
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
        {"kick", [] { return Kick(false, 11); }},
        {"kick_power", [] { return Kick(true, 12); }},
        {"receive", Receive},
        {"bounce", Bounce},
        {"miss", Miss},
        {"groan", Groan},
        {"goal", Goal},
        {"whistle", Whistle},
        {"alarm", Alarm},
        {"star", Star},
        {"star_count", StarCount},
        {"combo", Combo},
        {"bell", Bell},
        {"points", Points},
        {"counter", Counter},
        {"bonus", BonusSpin},
        {"click", Click},
        {"reel_tick", ReelTick},
        {"scroll", Scroll},
        {"crowd", CrowdLoop},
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
