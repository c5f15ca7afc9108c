/*
 * Builds the game's sound effects and music loops from arithmetic alone. Oscillators, seeded
 * noise, envelopes and filters add into a mono Buffer, which finish scales to a chosen peak and
 * moves into a Clip. Small functions hold the recipes, and synthesize picks one by name.
 * buildGameClips goes through gameClipNames, makes the clips the library lacks, on several threads
 * where the platform has them, and adds them from the calling thread. The recipes share no
 * changing state, which is what lets them run side by side.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

namespace audio {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TAU = 2 * PI;

float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Deterministic noise: the same sounds on every machine and run.
struct Noise {
    uint32_t state;
    // A xorshift generator can never leave state 0, so a zero seed is replaced by a fixed nonzero
    // one.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to -1..1; a state of 2147483648 gives 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// A mono buffer; a looping one wraps everything added past its end back to the start,
// so tails that cross the loop point continue seamlessly.
struct Buffer {
    std::vector<float> s;
    bool wrap = false;
    explicit Buffer(float seconds, bool loop = false)
        : s(static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)), 0.0f), wrap(loop) {}
    int frames() const { return static_cast<int>(s.size()); }
    // A one-shot drops samples outside its range, while a loop folds them in: with 100 frames,
    // index 105 lands on 5 and -5 on 95. The extra addition is needed because % keeps the sign of
    // a negative index.
    void add(int i, float v) {
        if (wrap) {
            i %= frames();
            if (i < 0) i += frames();
        } else if (i < 0 || i >= frames()) {
            return;
        }
        s[static_cast<size_t>(i)] += v;
    }
};

struct Envelope {
    float attack = 0.005f;  // seconds of linear rise
    float decay = 0;        // time constant of the exponential fall after the attack; 0 holds
    float release = 0.01f;  // linear fade at the very end
    // The three stages multiply. With attack 0.005, decay 0.05, release 0.01 and duration 0.2, the
    // gain is 0.5 at 0.0025 s and about 0.37 at 0.055 s, and at 0.195 s the release halves what
    // the decay has left.
    float at(float t, float duration) const {
        float a = attack > 0 && t < attack ? t / attack : 1.0f;
        if (decay > 0 && t > attack) a *= std::exp(-(t - attack) / decay);
        float left = duration - t;
        if (release > 0 && left < release) a *= std::max(0.0f, left / release);
        return a;
    }
};

enum class Wave { Sine, Triangle, Square, Saw };

// Sine by table: the synth makes millions of samples at start-up and must be quick.
float sine(float cycles) {
    // The 4097th entry closes the cycle, so the interpolation can read i + 1 when i is 4095. A
    // function static is initialised once even if several threads arrive together, which the
    // workers of buildGameClips depend on.
    static const std::vector<float> table = [] {
        std::vector<float> t(4097);
        for (size_t i = 0; i < t.size(); ++i) t[i] = std::sin(TAU * static_cast<float>(i) / 4096.0f);
        return t;
    }();
    // Only the fraction of a cycle counts: 2.25 cycles read entry 1024, the crest of the wave.
    float p = cycles - std::floor(cycles);
    float x = p * 4096.0f;
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    return table[static_cast<size_t>(i)] + (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]) * f;
}

// Smooths the jump of a naive saw or square at the wrap (polyBLEP), so bright waves do not fizz.
float blep(float p, float dp) {
    // Only samples within one phase step of the wrap are corrected. With dp 0.1, p 0.05 gives
    // -0.25 and p 0.95 gives 0.25; from 0.1 to 0.9 the result is 0.
    if (p < dp) {
        p /= dp;
        return p + p - p * p - 1;
    }
    if (p > 1 - dp) {
        p = (p - 1) / dp;
        return p * p + p + p + 1;
    }
    return 0;
}

// `p` is the phase in cycles (0..1), `dp` the phase step per sample.
float wave(Wave w, float p, float dp) {
    switch (w) {
        case Wave::Sine: return sine(p);
        // Runs from -1 at phase 0 up to 1 at phase 0.5 and back. It has corners but no jumps, so
        // it needs no blep.
        case Wave::Triangle: return 1.0f - 4.0f * std::fabs(p - 0.5f);
        // A square jumps twice per cycle, up at phase 0 and down at 0.5. The second correction
        // therefore uses the phase moved by half a cycle and the opposite sign.
        case Wave::Square: {
            float v = p < 0.5f ? 1.0f : -1.0f;
            v += blep(p, dp);
            float q = p + 0.5f;
            v -= blep(q - std::floor(q), dp);
            return v * 0.7f;
        }
        // A saw falls from 1 to -1 at the wrap, so the correction is subtracted; both sides of the
        // jump then meet near 0.
        case Wave::Saw: return (2 * p - 1 - blep(p, dp)) * 0.7f;
    }
    return 0;
}

// The recipes below fill this by position, so moving or inserting a field would silently shift the
// values they pass. Fields left out at the end keep their defaults, which means no vibrato.
struct Tone {
    float start = 0, duration = 0.1f;
    float freq = 440, endFreq = 0;  // 0: no glide; else an exponential glide to it
    Wave shape = Wave::Sine;
    float amp = 0.5f;
    Envelope env;
    float vibratoDepth = 0;  // semitones
    float vibratoRate = 5;
};

// Adds one enveloped note to whatever the buffer already holds. Glide and decay are factors
// applied once per sample, which spares a pow and an exp in the loop. The phase is accumulated
// rather than computed from the time, so a changing pitch causes no jumps in the wave.
void tone(Buffer& b, const Tone& t) {
    const int n = static_cast<int>(t.duration * SAMPLE_RATE);
    if (n <= 0) return;
    const int first = static_cast<int>(t.start * SAMPLE_RATE);
    // The n-th root of the whole ratio: multiplied in n times, it leads from freq to endFreq. A
    // glide from 1900 to 1100 Hz passes about 1446 Hz halfway, the geometric middle.
    const float glide = t.endFreq > 0 ? std::pow(t.endFreq / t.freq, 1.0f / static_cast<float>(n)) : 1.0f;
    // After env.decay seconds of these steps the level has fallen to 1/e, about 0.37.
    const float decayStep = t.env.decay > 0 ? std::exp(-1.0f / (t.env.decay * SAMPLE_RATE)) : 1.0f;
    const int attack = static_cast<int>(t.env.attack * SAMPLE_RATE);
    // At least 1, which stands for no fade at all, since n - i never drops below 1 in the loop.
    const int release = std::max(1, static_cast<int>(t.env.release * SAMPLE_RATE));
    const float vibrato = t.vibratoDepth * 0.0577623f;  // semitones to a ratio: ln 2 / 12
    float f = t.freq, phase = 0, vibPhase = 0, decay = 1;
    const int frames = b.frames();
    int at = first;
    // Brings any start, even a negative one, into 0..frames - 1, so the loop below only has to
    // step back to 0 at the end.
    if (b.wrap) at = ((at % frames) + frames) % frames;
    for (int i = 0; i < n; ++i, ++at) {
        if (at >= frames) {
            // A one-shot loses what would ring past its end.
            if (!b.wrap) break;
            at = 0;
        }
        // The decay factor is touched only after the attack, so the fall begins at full level.
        // With an attack of 0 the division is never reached.
        float env = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : (decay *= decayStep);
        if (n - i < release) env *= static_cast<float>(n - i) / static_cast<float>(release);
        float dp = f / SAMPLE_RATE;
        if (vibrato > 0) {
            // Vibrato bends the phase step and leaves f alone, so it does not pile up in the
            // glide. A depth of 0.1 semitones sways the pitch by about 0.58 percent each way.
            dp *= 1.0f + vibrato * sine(vibPhase);
            vibPhase += t.vibratoRate / SAMPLE_RATE;
        }
        phase += dp;
        // Keeps the phase in the 0..1 range that wave and blep expect.
        if (phase >= 1) phase -= std::floor(phase);
        // With a negative start in a one-shot, the samples before 0 are skipped while phase and
        // envelope move on.
        if (at >= 0) b.s[static_cast<size_t>(at)] += wave(t.shape, phase, dp) * t.amp * env;
        f *= glide;
    }
}

// A struck bell or glockenspiel: inharmonic partials that die away, higher ones faster.
void bell(Buffer& b, float start, float freq, float amp, float decay, float duration = 0) {
    static const float ratio[] = {1.0f, 2.0f, 2.76f, 5.4f};
    static const float level[] = {1.0f, 0.45f, 0.22f, 0.08f};
    // Five time constants leave under 1 percent of the level, so the end is hardly heard.
    if (duration <= 0) duration = decay * 5;
    for (int k = 0; k < 4; ++k) {
        Tone t;
        t.start = start;
        t.duration = duration;
        t.freq = freq * ratio[k];
        t.amp = amp * level[k];
        // A decay of 0.12 s gives the four partials 0.12, 0.06, 0.04 and 0.03 s.
        t.env = Envelope{0.002f, decay / (1.0f + static_cast<float>(k)), 0.02f};
        tone(b, t);
    }
}

enum class FilterType { LowPass, HighPass, BandPass };

// A second-order filter with the usual cookbook coefficients.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Replaces the coefficients but keeps the history in x1 to y2, so noise can move the cutoff in
    // the middle of a run without restarting the filter.
    void set(FilterType type, float cutoff, float q) {
        // The upper bound stays below half the sample rate, where sin(w) reaches 0 and the filter
        // would lose its damping.
        cutoff = std::clamp(cutoff, 20.0f, SAMPLE_RATE * 0.45f);
        float w = TAU * cutoff / SAMPLE_RATE;
        float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        switch (type) {
            case FilterType::LowPass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                break;
            case FilterType::HighPass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                break;
            case FilterType::BandPass:
                // With this form the gain at the cutoff is 1 whatever q is; a higher q only
                // narrows the band.
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        a1 = -2 * cw;
        a2 = 1 - alpha;
        // Dividing by a0 here saves run a division per sample.
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    float run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must be shifted first, or x2 and y2 would receive the new sample.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Filled by position like Tone, with the seed last.
struct NoiseBurst {
    float start = 0, duration = 0.2f;
    FilterType filter = FilterType::LowPass;
    float cutoff = 1000, endCutoff = 0;  // 0: fixed
    float q = 0.7f;
    float amp = 0.5f;
    Envelope env;
    uint32_t seed = 1;
};

void noise(Buffer& b, const NoiseBurst& nb) {
    // The generator starts afresh from the seed on each call, so a burst never depends on what was
    // made before it.
    Noise rng(nb.seed);
    Biquad f;
    const int n = static_cast<int>(nb.duration * SAMPLE_RATE);
    const int first = static_cast<int>(nb.start * SAMPLE_RATE);
    for (int i = 0; i < n; ++i) {
        float time = static_cast<float>(i) / SAMPLE_RATE;
        // The cutoff moves in steps of 32 samples, since new coefficients cost several math calls.
        // The sweep is geometric: from 500 to 3200 Hz it passes about 1265 Hz at half time.
        if (i % 32 == 0) {
            float c = nb.endCutoff > 0 ? nb.cutoff * std::pow(nb.endCutoff / nb.cutoff, time / nb.duration) : nb.cutoff;
            f.set(nb.filter, c, nb.q);
        }
        b.add(first + i, f.run(rng.next()) * nb.amp * nb.env.at(time, nb.duration));
    }
}

// Filtered noise that loops without a seam: the filter runs over the noise twice and only the
// second pass is kept, so the state at the loop point is the one the end leaves behind.
void noiseLoop(Buffer& b, FilterType type, float cutoff, float q, float amp, uint32_t seed,
               float wobbleHz = 0, float wobbleDepth = 0) {
    Noise rng(seed);
    // The noise is stored because both passes of the filter must see the same samples.
    std::vector<float> white(b.s.size());
    for (float& w : white) w = rng.next();
    Biquad f;
    f.set(type, cutoff, q);
    // The output is dropped on purpose; this pass only brings the filter to the state it has at
    // the end of the noise.
    for (float w : white) f.run(w);
    const float seconds = static_cast<float>(b.frames()) / SAMPLE_RATE;
    // Whole cycles of the wobble over the loop keep it seamless too.
    const float cycles = wobbleHz > 0 ? std::max(1.0f, std::round(wobbleHz * seconds)) : 0.0f;
    for (size_t i = 0; i < white.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(white.size());
        // t stops just short of 1, where a whole number of cycles would be back at its start. A
        // 1.5 Hz wobble over 2 s makes 3 cycles, and a depth of 0.3 moves the gain between 0.7 and
        // 1.3.
        float m = 1.0f + wobbleDepth * sine(cycles * t);
        b.s[i] += f.run(white[i]) * amp * m;
    }
}

// Because the loudest sample is scaled to peak, the amplitudes in a recipe only set the balance
// between its layers. A loudest sample of 1.5 and a peak of 0.45 give a factor of 0.3.
void normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::fabs(v));
    // A silent buffer stays as it is instead of being divided by 0.
    if (m <= 0) return;
    float k = peak / m;
    for (float& v : b.s) v *= k;
}

// Gentle fades at both ends of a one-shot, so it can never start or stop on a jump.
void softEdges(Buffer& b) {
    // At most half the buffer, so the two fades never overlap in a very short clip.
    const int n = std::min(b.frames() / 2, 64);
    for (int i = 0; i < n; ++i) {
        // g starts at 0, so the first and the last sample become exactly 0.
        float g = static_cast<float>(i) / static_cast<float>(n);
        b.s[static_cast<size_t>(i)] *= g;
        b.s[static_cast<size_t>(b.frames() - 1 - i)] *= g;
    }
}

Clip finish(std::string_view name, Buffer& b, float peak) {
    normalize(b, peak);
    // Loops skip the fades, which would cut a dip into the sound at every repeat.
    if (!b.wrap) softEdges(b);
    Clip c;
    c.name = std::string(name);
    c.sampleRate = SAMPLE_RATE;
    c.channels = 1;
    // The samples are moved out, so the buffer is used up after this call.
    c.samples = std::move(b.s);
    return c;
}

// ---- Interface ----

Clip buttonClick() {
    Buffer b(0.06f);
    // Read by position: start 0, 0.05 s long, gliding from 1900 to 1100 Hz, a sine at 0.8, then
    // attack, decay and release. The other recipes follow the same pattern.
    tone(b, {0, 0.05f, 1900, 1100, Wave::Sine, 0.8f, {0.001f, 0.012f, 0.01f}});
    // The 0 after 3500 keeps the cutoff fixed; 1.2 is q, 0.5 the amplitude and 11 the seed.
    noise(b, {0, 0.01f, FilterType::BandPass, 3500, 0, 1.2f, 0.5f, {0.0005f, 0.003f, 0.002f}, 11});
    return finish(clips::BUTTON_CLICK, b, 0.45f);
}

Clip buttonRelease() {
    Buffer b(0.045f);
    tone(b, {0, 0.04f, 2500, 1800, Wave::Sine, 0.6f, {0.001f, 0.009f, 0.01f}});
    return finish(clips::BUTTON_RELEASE, b, 0.3f);
}

Clip buttonLocked() {
    Buffer b(0.22f);
    tone(b, {0, 0.09f, 220, 200, Wave::Square, 0.5f, {0.003f, 0.05f, 0.02f}});
    // Starts 0.01 s after the first buzz has ended and sits lower, 175 against 220 Hz.
    tone(b, {0.1f, 0.11f, 175, 160, Wave::Square, 0.5f, {0.003f, 0.06f, 0.03f}});
    return finish(clips::BUTTON_LOCKED, b, 0.4f);
}

Clip toggle() {
    Buffer b(0.1f);
    tone(b, {0, 0.035f, 1300, 1200, Wave::Sine, 0.6f, {0.001f, 0.01f, 0.01f}});
    tone(b, {0.045f, 0.05f, 2000, 1900, Wave::Sine, 0.6f, {0.001f, 0.012f, 0.01f}});
    return finish(clips::TOGGLE, b, 0.4f);
}

Clip pop() {
    Buffer b(0.14f);
    tone(b, {0, 0.13f, 380, 950, Wave::Sine, 0.8f, {0.004f, 0.04f, 0.03f}});
    // Both ends of this glide are twice those of the first, so the layer stays an octave above it
    // all the way. It also decays sooner, which dulls the tone as it falls.
    tone(b, {0, 0.13f, 760, 1900, Wave::Sine, 0.2f, {0.004f, 0.025f, 0.03f}});
    return finish(clips::POP, b, 0.42f);
}

Clip swish() {
    Buffer b(0.34f);
    // The long attack makes the noise swell for 0.15 s while the band rises through the whole
    // clip.
    noise(b, {0, 0.34f, FilterType::BandPass, 500, 3200, 1.4f, 1.0f, {0.15f, 0.08f, 0.06f}, 21});
    return finish(clips::SWISH, b, 0.35f);
}

Clip attention() {
    Buffer b(0.6f);
    const float notes[] = {88, 91, 95, 100};  // E6 G6 B6 E7
    // The last bell starts at 0.165 s and ends at 0.565 s, inside the 0.6 s buffer; longer steps
    // or bells need a longer buffer.
    for (int i = 0; i < 4; ++i) bell(b, 0.055f * static_cast<float>(i), midi(notes[i]), 0.5f, 0.09f, 0.4f);
    return finish(clips::ATTENTION, b, 0.4f);
}

Clip slam() {
    Buffer b(0.42f);
    tone(b, {0, 0.4f, 140, 45, Wave::Sine, 1.0f, {0.002f, 0.12f, 0.05f}});
    // Short noise marks the impact, while the falling sine beneath it carries the weight.
    noise(b, {0, 0.12f, FilterType::LowPass, 1800, 300, 0.8f, 0.6f, {0.001f, 0.03f, 0.02f}, 31});
    return finish(clips::SLAM, b, 0.7f);
}

Clip tallyTick() {
    Buffer b(0.035f);
    tone(b, {0, 0.033f, 1500, 1400, Wave::Triangle, 0.7f, {0.0008f, 0.008f, 0.008f}});
    return finish(clips::TALLY_TICK, b, 0.3f);
}

Clip coinBonus() {
    Buffer b(0.7f);
    const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) bell(b, 0.07f * static_cast<float>(i), midi(notes[i]), 0.5f, 0.12f, 0.45f);
    return finish(clips::COIN_BONUS, b, 0.45f);
}

Clip noCoins() {
    Buffer b(0.5f);
    tone(b, {0, 0.2f, midi(64), 0, Wave::Triangle, 0.5f, {0.01f, 0.15f, 0.04f}});
    // An end frequency of 0 means no glide. This lower note starts just as the first one ends and
    // fills the rest of the buffer.
    tone(b, {0.2f, 0.3f, midi(60), 0, Wave::Triangle, 0.5f, {0.01f, 0.2f, 0.08f}});
    return finish(clips::NO_COINS, b, 0.4f);
}

Clip purchaseJingle() {
    Buffer b(1.1f);
    const float run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) bell(b, 0.08f * static_cast<float>(i), midi(run[i]), 0.45f, 0.12f, 0.4f);
    // The notes of the run return together as a held chord at 0.34 s, 0.1 s after the last of them
    // was struck.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
        Tone t{0.34f, 0.75f, midi(n), 0, Wave::Triangle, 0.18f, {0.01f, 0.35f, 0.1f}, 0.1f, 5.5f};
        tone(b, t);
    }
    bell(b, 0.34f, midi(96), 0.3f, 0.25f, 0.75f);
    return finish(clips::PURCHASE_JINGLE, b, 0.5f);
}

Clip upgrade() {
    Buffer b(0.7f);
    // A decay of 0 holds the rising sweep at full level until its release; the bells come in at
    // 0.28 s, just before it ends.
    tone(b, {0, 0.3f, 300, 1200, Wave::Square, 0.35f, {0.01f, 0, 0.05f}});
    bell(b, 0.28f, midi(88), 0.6f, 0.15f, 0.42f);
    bell(b, 0.28f, midi(95), 0.35f, 0.12f, 0.42f);
    return finish(clips::UPGRADE, b, 0.5f);
}

Clip missionComplete() {
    Buffer b(1.2f);
    const float notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i)
        tone(b, {0.11f * static_cast<float>(i), 0.14f, midi(notes[i]), 0, Wave::Square, 0.3f, {0.005f, 0.08f, 0.03f}});
    // The chord enters at 0.33 s, one 0.11 s step after the third note, so the rhythm carries on
    // into it.
    for (float n : {72.0f, 76.0f, 79.0f})
        tone(b, {0.33f, 0.8f, midi(n), 0, Wave::Square, 0.22f, {0.01f, 0.4f, 0.15f}, 0.12f, 5});
    bell(b, 0.33f, midi(91), 0.3f, 0.2f, 0.8f);
    return finish(clips::MISSION_COMPLETE, b, 0.5f);
}

// ---- Play ----

Clip coinChime() {
    // The classic two notes: a short B5 leaping to a ringing E6.
    Buffer b(0.42f);
    // Cut off after 0.08 s, so it overlaps the second bell by only 0.01 s.
    bell(b, 0, midi(83), 0.5f, 0.05f, 0.08f);
    bell(b, 0.07f, midi(88), 0.6f, 0.12f, 0.35f);
    return finish(clips::COIN_CHIME, b, 0.42f);
}

Clip coinConvert() {
    Buffer b(0.45f);
    // A short burst of noise comes before the two bells, which lie 7 semitones apart where
    // coinChime has 5.
    noise(b, {0, 0.05f, FilterType::BandPass, 900, 0, 2.0f, 0.8f, {0.001f, 0.015f, 0.01f}, 41});
    bell(b, 0.04f, midi(88), 0.5f, 0.05f, 0.08f);
    bell(b, 0.1f, midi(95), 0.6f, 0.12f, 0.34f);
    return finish(clips::COIN_CONVERT, b, 0.45f);
}

Clip buddyPickup() {
    Buffer b(0.5f);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        tone(b, {0.06f * static_cast<float>(i), 0.16f, midi(notes[i]), 0, Wave::Triangle, 0.5f, {0.004f, 0.07f, 0.03f}});
    // Strikes together with the fourth note, at 0.18 s, an octave above it.
    bell(b, 0.18f, midi(96), 0.2f, 0.1f, 0.3f);
    return finish(clips::BUDDY_PICKUP, b, 0.45f);
}

Clip letterPickup() {
    Buffer b(0.7f);
    bell(b, 0, midi(79), 0.5f, 0.18f, 0.6f);
    bell(b, 0.09f, midi(86), 0.5f, 0.2f, 0.6f);
    // A faint high sine with a fast vibrato, 0.3 semitones 9 times a second, shimmers over the
    // bells.
    tone(b, {0, 0.65f, midi(98), 0, Wave::Sine, 0.08f, {0.05f, 0.2f, 0.1f}, 0.3f, 9});
    return finish(clips::LETTER_PICKUP, b, 0.42f);
}

Clip whoosh() {
    Buffer b(0.42f);
    NoiseBurst n{0, 0.42f, FilterType::BandPass, 450, 2600, 1.1f, 1.0f, {0.2f, 0.07f, 0.08f}, 51};
    noise(b, n);
    // With the same seed this layer would be the same noise again, only filtered differently; a
    // new seed makes the two independent.
    n.seed = 52;
    n.cutoff = 300;
    n.endCutoff = 1300;
    n.amp = 0.5f;
    noise(b, n);
    return finish(clips::WHOOSH, b, 0.4f);
}

Clip thud() {
    Buffer b(0.3f);
    tone(b, {0, 0.28f, 110, 42, Wave::Sine, 1.0f, {0.002f, 0.08f, 0.04f}});
    noise(b, {0, 0.07f, FilterType::LowPass, 900, 250, 0.7f, 0.5f, {0.001f, 0.02f, 0.02f}, 61});
    return finish(clips::THUD, b, 0.6f);
}

Clip crash() {
    Buffer b(0.75f);
    tone(b, {0, 0.5f, 95, 35, Wave::Sine, 1.0f, {0.002f, 0.14f, 0.08f}});
    noise(b, {0, 0.7f, FilterType::LowPass, 3000, 300, 0.6f, 0.8f, {0.001f, 0.16f, 0.1f}, 71});
    // A second seed and a start 0.01 s later keep this layer distinct from the main noise.
    noise(b, {0.01f, 0.25f, FilterType::BandPass, 1400, 700, 1.5f, 0.5f, {0.001f, 0.05f, 0.05f}, 72});
    return finish(clips::CRASH, b, 0.75f);
}

Clip shieldBreak() {
    Buffer b(0.8f);
    const float partials[] = {1870, 2710, 3520, 4480, 5300};
    // Each partial starts 4 ms after the one before, is quieter and slides down by 3 percent. The
    // remainder spreads the decays over 0.09, 0.12, 0.15, 0.09 and 0.12 s, so the partials do not
    // fade in step.
    for (int i = 0; i < 5; ++i)
        tone(b, {0.004f * static_cast<float>(i), 0.7f, partials[i], partials[i] * 0.97f, Wave::Sine,
                 0.35f / (1.0f + 0.3f * static_cast<float>(i)), {0.001f, 0.09f + 0.03f * static_cast<float>(i % 3), 0.05f}});
    noise(b, {0, 0.35f, FilterType::HighPass, 3500, 0, 0.7f, 0.6f, {0.001f, 0.06f, 0.05f}, 81});
    tone(b, {0, 0.2f, 300, 90, Wave::Sine, 0.5f, {0.002f, 0.05f, 0.03f}});
    return finish(clips::SHIELD_BREAK, b, 0.55f);
}

Clip freezeZap() {
    Buffer b(0.45f);
    // A vibrato of 1.5 semitones, 38 times a second, is heard as a buzz rather than as a wavering
    // pitch.
    tone(b, {0, 0.22f, 1400, 260, Wave::Square, 0.45f, {0.002f, 0.08f, 0.03f}, 1.5f, 38});
    noise(b, {0, 0.2f, FilterType::HighPass, 2500, 0, 0.7f, 0.4f, {0.001f, 0.05f, 0.03f}, 91});
    tone(b, {0.05f, 0.38f, 3300, 0, Wave::Sine, 0.12f, {0.02f, 0.12f, 0.1f}, 0.5f, 14});
    return finish(clips::FREEZE_ZAP, b, 0.45f);
}

Clip frostHit() {
    Buffer b(0.5f);
    noise(b, {0, 0.45f, FilterType::BandPass, 6000, 3500, 2.0f, 0.8f, {0.002f, 0.1f, 0.08f}, 101});
    bell(b, 0.01f, midi(100), 0.25f, 0.1f, 0.4f);
    bell(b, 0.05f, midi(105), 0.2f, 0.1f, 0.4f);
    return finish(clips::FROST_HIT, b, 0.42f);
}

Clip sawBuzz() {
    Buffer b(0.7f);
    const int n = b.frames();
    float phase = 0;
    Biquad lp;
    lp.set(FilterType::LowPass, 2600, 0.8f);
    Envelope env{0.02f, 0, 0.12f};
    // Written out by hand because tone has neither a filter nor a pulsing level.
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        // The pitch rises in a straight line, from 115 Hz to about 135 Hz at the end.
        float dp = 115 * (1 + 0.25f * t) / SAMPLE_RATE;
        phase += dp;
        phase -= std::floor(phase);
        // Moves the level between 0.5 and 1, 22 times a second.
        float wobble = 0.75f + 0.25f * sine(22 * t);
        // This assigns instead of adding, so it has to come before the noise layer, which it would
        // otherwise erase.
        b.s[static_cast<size_t>(i)] = lp.run(wave(Wave::Saw, phase, dp)) * wobble * env.at(t, 0.7f);
    }
    noise(b, {0, 0.7f, FilterType::BandPass, 3000, 0, 1.0f, 0.15f, {0.02f, 0, 0.12f}, 111});
    return finish(clips::SAW_BUZZ, b, 0.4f);
}

Clip powerUp() {
    Buffer b(0.5f);
    tone(b, {0, 0.42f, 260, 1250, Wave::Square, 0.4f, {0.01f, 0, 0.08f}, 0.4f, 12});
    // Twice the frequency at both ends, so it follows the square an octave higher, but without the
    // vibrato.
    tone(b, {0, 0.42f, 520, 2500, Wave::Sine, 0.15f, {0.01f, 0, 0.08f}});
    return finish(clips::POWER_UP, b, 0.45f);
}

Clip continueSound() {
    Buffer b(0.8f);
    // The noise swells for 0.25 s and leads into the bell at 0.3 s.
    noise(b, {0, 0.4f, FilterType::BandPass, 400, 3000, 1.2f, 0.6f, {0.25f, 0.05f, 0.05f}, 121});
    bell(b, 0.3f, midi(84), 0.5f, 0.15f, 0.5f);
    bell(b, 0.38f, midi(91), 0.45f, 0.18f, 0.42f);
    return finish(clips::CONTINUE, b, 0.45f);
}

Clip countdownBeep() {
    Buffer b(0.2f);
    tone(b, {0, 0.18f, 880, 0, Wave::Sine, 0.8f, {0.005f, 0.08f, 0.05f}});
    tone(b, {0, 0.18f, 1760, 0, Wave::Sine, 0.15f, {0.005f, 0.05f, 0.05f}});
    return finish(clips::COUNTDOWN_BEEP, b, 0.42f);
}

Clip goHorn() {
    Buffer b(0.75f);
    for (float n : {69.0f, 73.0f, 76.0f, 81.0f}) {
        Tone t{0, 0.72f, midi(n), 0, Wave::Saw, 0.22f, {0.02f, 0.5f, 0.15f}, 0.08f, 6};
        tone(b, t);
    }
    // Soften the brass.
    Biquad lp;
    lp.set(FilterType::LowPass, 3200, 0.7f);
    // Filtering the finished mix needs one filter for all four voices, and finish makes up for the
    // level it takes away.
    for (float& v : b.s) v = lp.run(v);
    return finish(clips::GO_HORN, b, 0.5f);
}

Clip growl(std::string_view name, float seconds, float pitch, uint32_t seed, float peak) {
    Buffer b(seconds);
    Noise jitter(seed);
    Biquad formant1, formant2, lp;
    formant1.set(FilterType::BandPass, 500, 2.0f);
    formant2.set(FilterType::BandPass, 1100, 3.0f);
    lp.set(FilterType::LowPass, 1500, 0.7f);
    // The times scale with the clip: 0.8 s gets a rise of 0.2 s and a fade of 0.28 s.
    Envelope env{seconds * 0.25f, 0, seconds * 0.35f};
    float phase = 0, wander = 0;
    // A separate seed keeps the breath noise from following the pitch jitter.
    Noise breath(seed + 1);
    for (int i = 0; i < b.frames(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        // A random walk that loses 0.1 percent per sample, so the pitch drifts slowly but is
        // always drawn back.
        wander = wander * 0.999f + jitter.next() * 0.02f;
        // A slow sway of 15 percent and the drift act on a pitch that sags to 80 percent by the
        // end.
        float dp = pitch * (1.0f + 0.15f * sine(3.1f * t) + wander) * (1.0f - 0.2f * t / seconds) / SAMPLE_RATE;
        phase += dp;
        phase -= std::floor(phase);
        float voice = wave(Wave::Saw, phase, dp) + 0.5f * breath.next();
        // The three filters run side by side on the same voice: two bands shape it like a throat,
        // and the low-pass keeps its body.
        float shaped = formant1.run(voice) * 1.2f + formant2.run(voice) * 0.6f + lp.run(voice) * 0.5f;
        // tanh rounds off the peaks and roughens the sound. The envelope comes after it, so the
        // fades change the loudness and not the amount of distortion.
        b.s[static_cast<size_t>(i)] = std::tanh(shaped * 1.5f) * env.at(t, seconds);
    }
    return finish(name, b, peak);
}

Clip deathSting() {
    // A falling "wah wah": four notes sliding down, the last one wobbling out.
    Buffer b(1.5f);
    const float notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        // The notes start 0.3 s apart, so 0.28 s leaves a small gap after each of the first three.
        float dur = i < 3 ? 0.28f : 0.7f;
        Tone t{0.3f * static_cast<float>(i), dur, midi(notes[i]), midi(notes[i] - 0.4f), Wave::Triangle, 0.5f,
               {0.02f, i < 3 ? 0.0f : 0.4f, 0.08f}, i < 3 ? 0.0f : 0.35f, 6};
        tone(b, t);
        // The copy keeps the timing, envelope and vibrato, so the lower octave moves exactly with
        // the note above it.
        Tone low = t;
        low.freq = midi(notes[i] - 12);
        low.endFreq = midi(notes[i] - 12.4f);
        low.amp = 0.25f;
        low.shape = Wave::Sine;
        tone(b, low);
    }
    return finish(clips::DEATH_STING, b, 0.5f);
}

// ---- Loops ----

Clip skiHiss() {
    Buffer b(2.0f, true);
    noiseLoop(b, FilterType::BandPass, 4200, 0.6f, 1.0f, 131, 1.0f, 0.25f);
    // noiseLoop adds to the buffer, so this low layer lies under the hiss; its own seed keeps the
    // two apart.
    noiseLoop(b, FilterType::LowPass, 500, 0.7f, 0.5f, 132, 1.5f, 0.3f);
    return finish(clips::SKI_HISS_LOOP, b, 0.35f);
}

Clip headStartRumble() {
    Buffer b(2.0f, true);
    noiseLoop(b, FilterType::LowPass, 140, 0.8f, 2.5f, 141, 2.0f, 0.3f);
    noiseLoop(b, FilterType::BandPass, 750, 0.8f, 0.6f, 142, 1.0f, 0.4f);
    const int n = b.frames();
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        // 55 Hz and 4 wobbles fit the 2 s loop a whole number of times.
        b.s[static_cast<size_t>(i)] += 0.3f * sine(110 * t) * (0.8f + 0.2f * sine(4 * t));
    }
    return finish(clips::HEAD_START_LOOP, b, 0.45f);
}

struct Song {
    float bpm;
    int chords[4][3];  // midi notes per bar
    int arpDivision;   // notes per beat
    bool drums;
};

Clip music(std::string_view name, const Song& song) {
    // At 120 bpm a beat is 0.5 s, a bar 2 s and the loop 8 s; at 100 bpm the loop is 9.6 s.
    const float beat = 60.0f / song.bpm;
    const float bar = beat * 4;
    // The buffer wraps, so notes of the fourth bar that ring on sound over the first, as they
    // would when the loop repeats.
    Buffer b(bar * 4, true);
    for (int bi = 0; bi < 4; ++bi) {
        const int* chord = song.chords[bi];
        const float t0 = bar * static_cast<float>(bi);
        // Pad: soft triangle chord over the whole bar (its release rings into the next).
        for (int k = 0; k < 3; ++k)
            tone(b, {t0, bar + 0.3f, midi(static_cast<float>(chord[k])), 0, Wave::Triangle, 0.07f, {0.25f, 0, 0.45f}, 0.06f, 4.5f});
        // Bass: the root, low.
        for (int k = 0; k < 4; k += song.drums ? 1 : 2)
            tone(b, {t0 + beat * static_cast<float>(k), beat * 1.4f, midi(static_cast<float>(chord[0] - 24)), 0, Wave::Sine, 0.22f,
                     {0.01f, beat * 0.6f, 0.1f}});
        // Arpeggio up and down the chord an octave above.
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        // A division of 2 gives 8 steps and plays the pattern once per bar; 4 gives 16 steps and
        // plays it twice.
        const int steps = 4 * song.arpDivision;
        const float step = beat / static_cast<float>(song.arpDivision);
        for (int s = 0; s < steps; ++s) {
            int p = pattern[s % 8];
            // The chord has only three entries, so 3 stands for the root an octave up. For 60, 64,
            // 67 the bar runs 60, 64, 67, 72, 67, 64, 67, 72, before the shift up below.
            int note = p == 3 ? chord[0] + 12 : chord[p];
            float start = t0 + step * static_cast<float>(s);
            // Each note lasts 2.5 steps and so rings over the next ones.
            tone(b, {start, step * 2.5f, midi(static_cast<float>(note + 12)), 0, Wave::Sine, 0.12f, {0.004f, step * 0.9f, 0.05f}});
            // A quiet copy one more octave up that dies sooner, which brightens only the start of
            // the note.
            tone(b, {start, step * 1.5f, midi(static_cast<float>(note + 24)), 0, Wave::Sine, 0.025f, {0.004f, step * 0.4f, 0.04f}});
        }
        if (song.drums) {
            for (int k = 0; k < 4; ++k) {
                float at = t0 + beat * static_cast<float>(k);
                // A sine dropping from 150 to 45 Hz makes the drum on each beat.
                tone(b, {at, 0.16f, 150, 45, Wave::Sine, 0.35f, {0.002f, 0.05f, 0.04f}});
                // The noise tick falls halfway between beats. The seeds run from 151 to 166, a
                // different one for each tick of the loop.
                noise(b, {at + beat * 0.5f, 0.04f, FilterType::HighPass, 7000, 0, 0.7f, 0.12f, {0.001f, 0.012f, 0.01f},
                          static_cast<uint32_t>(151 + bi * 4 + k)});
            }
        }
    }
    return finish(name, b, 0.5f);
}

Clip menuMusic() {
    // I - vi - IV - V in C, unhurried.
    Song s{100, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, 2, false};
    return music(clips::MENU_MUSIC_LOOP, s);
}

Clip gameMusic() {
    // i - VI - III - VII in A minor, with a beat.
    Song s{120, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, 4, true};
    return music(clips::GAME_MUSIC_LOOP, s);
}

}  // namespace

const std::vector<std::string_view>& gameClipNames() {
    // The order matters: buildGameClips starts at the end of the list, where the long music loops
    // stand. A new name needs a branch in synthesize as well, or its clip comes out empty.
    static const std::vector<std::string_view> names = {
        clips::BUTTON_CLICK, clips::BUTTON_RELEASE, clips::BUTTON_LOCKED, clips::TOGGLE, clips::POP, clips::SWISH,
        clips::ATTENTION, clips::SLAM, clips::TALLY_TICK, clips::COIN_BONUS, clips::NO_COINS, clips::PURCHASE_JINGLE,
        clips::UPGRADE, clips::MISSION_COMPLETE, clips::COIN_CHIME, clips::COIN_CONVERT, clips::BUDDY_PICKUP,
        clips::LETTER_PICKUP, clips::WHOOSH, clips::THUD, clips::CRASH, clips::SHIELD_BREAK, clips::FREEZE_ZAP,
        clips::FROST_HIT, clips::SAW_BUZZ, clips::POWER_UP, clips::CONTINUE, clips::COUNTDOWN_BEEP, clips::GO_HORN,
        clips::YETI_GROWL, clips::YETI_ROAR, clips::DEATH_STING, clips::SKI_HISS_LOOP, clips::HEAD_START_LOOP,
        clips::MENU_MUSIC_LOOP, clips::GAME_MUSIC_LOOP};
    return names;
}

Clip synthesize(std::string_view name) {
    using namespace clips;
    if (name == BUTTON_CLICK) return buttonClick();
    if (name == BUTTON_RELEASE) return buttonRelease();
    if (name == BUTTON_LOCKED) return buttonLocked();
    if (name == TOGGLE) return toggle();
    if (name == POP) return pop();
    if (name == SWISH) return swish();
    if (name == ATTENTION) return attention();
    if (name == SLAM) return slam();
    if (name == TALLY_TICK) return tallyTick();
    if (name == COIN_BONUS) return coinBonus();
    if (name == NO_COINS) return noCoins();
    if (name == PURCHASE_JINGLE) return purchaseJingle();
    if (name == UPGRADE) return upgrade();
    if (name == MISSION_COMPLETE) return missionComplete();
    if (name == COIN_CHIME) return coinChime();
    if (name == COIN_CONVERT) return coinConvert();
    if (name == BUDDY_PICKUP) return buddyPickup();
    if (name == LETTER_PICKUP) return letterPickup();
    if (name == WHOOSH) return whoosh();
    if (name == THUD) return thud();
    if (name == CRASH) return crash();
    if (name == SHIELD_BREAK) return shieldBreak();
    if (name == FREEZE_ZAP) return freezeZap();
    if (name == FROST_HIT) return frostHit();
    if (name == SAW_BUZZ) return sawBuzz();
    if (name == POWER_UP) return powerUp();
    if (name == CONTINUE) return continueSound();
    if (name == COUNTDOWN_BEEP) return countdownBeep();
    if (name == GO_HORN) return goHorn();
    if (name == YETI_GROWL) return growl(YETI_GROWL, 0.8f, 95, 161, 0.5f);
    // The roar is the growl made longer, lower and louder: 1.3 s at 75 Hz with a peak of 0.7,
    // against 0.8 s at 95 Hz with 0.5.
    if (name == YETI_ROAR) return growl(YETI_ROAR, 1.3f, 75, 171, 0.7f);
    if (name == DEATH_STING) return deathSting();
    if (name == SKI_HISS_LOOP) return skiHiss();
    if (name == HEAD_START_LOOP) return headStartRumble();
    if (name == MENU_MUSIC_LOOP) return menuMusic();
    if (name == GAME_MUSIC_LOOP) return gameMusic();
    Clip empty;
    empty.name = std::string(name);
    return empty;
}

void buildGameClips(ClipLibrary& library) {
    const std::vector<std::string_view>& names = gameClipNames();
    // One slot per name, allocated up front: each worker writes only to its own slots and the
    // vector never grows, so no lock is needed.
    std::vector<Clip> made(names.size());
    std::vector<size_t> todo;
    for (size_t i = 0; i < names.size(); ++i)
        if (!library.find(names[i])) todo.push_back(i);
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // The clips do not depend on each other: share them out over a few threads, taking the
    // long ones (at the end of the list) first. The results are the same as in one thread.
    const size_t workers = std::min<size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
    // fetch_add hands each position to exactly one worker; a worker stops at the first position
    // past the end.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < todo.size();) {
            // Counts from the back: with all 36 clips to make, k = 0 takes index 35, the game
            // music. Starting the long ones early keeps one from being left to a single thread at
            // the end.
            size_t i = todo[todo.size() - 1 - k];
            made[i] = synthesize(names[i]);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: four workers mean three new threads, and a
    // single worker means none.
    for (size_t t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    // All threads must be done before made is read, and before the locals that the lambda refers
    // to go away.
    for (std::thread& t : threads) t.join();
#else
    for (size_t i : todo) made[i] = synthesize(names[i]);
#endif
    // The library is changed only here, by the calling thread and in list order, so the result
    // does not depend on which worker finished first.
    for (size_t i : todo) library.add(std::move(made[i]));
}

}  // namespace audio
