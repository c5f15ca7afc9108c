// Sound data the mixer plays: float samples, interleaved when stereo.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

inline constexpr int SAMPLE_RATE = 44100;

struct Clip {
    std::string name;
    int sampleRate = SAMPLE_RATE;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float durationSeconds() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

// Clips by name. Pointers stay valid for the library's lifetime, so the mixer can hold them.
class ClipLibrary {
public:
    static ClipLibrary& get();
    // Adds or replaces by name (a replaced clip keeps its address). Replace a clip only while
    // no mixer channel plays it: the mixer reads clips without copying them.
    const Clip* add(Clip clip);
    const Clip* find(std::string_view name) const;
    size_t size() const { return clips_.size(); }
    std::vector<std::string> names() const;

private:
    std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace audio
