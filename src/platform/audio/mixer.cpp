/*
 * Mixes channels into stereo blocks while other threads may change them. Public calls mostly just
 * record state under the lock, and mix() acts on it at the next block: it moves the group
 * transition on, notices pauses, adds each channel's fading tail and then its live sound. Private
 * helpers take no lock, because the mutex is not recursive and their callers already hold it.
 * Group ids are indices into a list that only grows, so a stored id stays usable.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
constexpr int BLOCK = 64;             // snapshot glides step once per block
constexpr int SCRATCH_FRAMES = 1024;  // int16 output is mixed in pieces of this size
}  // namespace

// Above 0.8 the excess is bent through tanh, whose slope is 1 at the joint, so there is no corner
// in the curve. An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952, and the sign is put back
// at the end.
float softClip(float x) {
    float a = std::fabs(x);
    if (a <= 0.8f) return x;
    float y = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return x < 0 ? -y : y;
}

Mixer::Mixer(int sampleRate, int maxChannels) : sampleRate_(sampleRate), maxChannels_(maxChannels) {
    channels_.reserve(static_cast<size_t>(maxChannels));
    // The order must match the EFFECTS and MUSIC constants, which are indices into this list.
    groups_.push_back({"effects", 1, 1, 1});
    groups_.push_back({"music", 1, 1, 1});
    snapshots_.push_back({"Normal", {{EFFECTS, 1.0f}, {MUSIC, 1.0f}}});
    snapshots_.push_back({"Paused", {{EFFECTS, 1.0f}, {MUSIC, 0.35f}}});
    snapshots_.push_back({"Muted", {{EFFECTS, 0.0f}, {MUSIC, 0.0f}}});
    scratch_.resize(SCRATCH_FRAMES * 2);
}

Mixer& Mixer::get() {
    static Mixer mixer;
    return mixer;
}

GroupId Mixer::groupLocked(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<GroupId>(i);
    return -1;
}

GroupId Mixer::addGroup(std::string name) {
    std::lock_guard lock(mutex_);
    // Asking for an existing name returns its id, so names stay unique.
    if (GroupId g = groupLocked(name); g >= 0) return g;
    groups_.push_back({std::move(name), 1, 1, 1});
    return static_cast<GroupId>(groups_.size() - 1);
}

GroupId Mixer::group(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return groupLocked(name);
}

void Mixer::setGroupVolume(GroupId g, float volume) {
    std::lock_guard lock(mutex_);
    if (g < 0 || static_cast<size_t>(g) >= groups_.size()) return;
    Group& gr = groups_[static_cast<size_t>(g)];
    // Setting all three values pins the group: a transition in progress then interpolates between
    // equal ends and leaves it here.
    gr.volume = gr.from = gr.to = std::max(0.0f, volume);
}

float Mixer::groupVolume(GroupId g) const {
    std::lock_guard lock(mutex_);
    if (g < 0 || static_cast<size_t>(g) >= groups_.size()) return 0;
    return groups_[static_cast<size_t>(g)].volume;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::max(0.0f, volume);
}

void Mixer::addSnapshot(std::string name, std::vector<std::pair<std::string, float>> groupVolumes) {
    std::lock_guard lock(mutex_);
    Snapshot s{std::move(name), {}};
    for (auto& [groupName, volume] : groupVolumes) {
        GroupId g = groupLocked(groupName);
        // A group not known yet is created at volume 1, so each stored id is a valid index and
        // transitionTo can use it unchecked.
        if (g < 0) {
            groups_.push_back({groupName, 1, 1, 1});
            g = static_cast<GroupId>(groups_.size() - 1);
        }
        s.volumes.push_back({g, std::max(0.0f, volume)});
    }
    for (Snapshot& existing : snapshots_)
        if (existing.name == s.name) {
            // Replacing a snapshot leaves the present group volumes alone; the new values count
            // from the next transitionTo.
            existing = std::move(s);
            return;
        }
    snapshots_.push_back(std::move(s));
}

bool Mixer::transitionTo(std::string_view name, float seconds) {
    std::lock_guard lock(mutex_);
    const Snapshot* snap = nullptr;
    for (const Snapshot& s : snapshots_)
        if (s.name == name) snap = &s;
    if (!snap) return false;
    // Each group starts from where it is now, even halfway through another transition. Groups the
    // snapshot does not name keep equal ends and so hold still.
    for (Group& g : groups_) g.from = g.to = g.volume;
    for (auto [g, volume] : snap->volumes) groups_[static_cast<size_t>(g)].to = volume;
    currentSnapshot_ = snap->name;
    // Length is counted in output frames, so time passes only as audio is rendered or advanced:
    // 0.5 seconds at 44100 Hz is 22050 frames.
    transitionFrames_ = static_cast<int>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate_)));
    transitionDone_ = 0;
    // advanceTransition ignores a zero length, so an immediate change has to be applied here.
    if (transitionFrames_ <= 0)
        for (Group& g : groups_) g.volume = g.from = g.to;
    return true;
}

std::string Mixer::currentSnapshot() const {
    std::lock_guard lock(mutex_);
    return currentSnapshot_;
}

ChannelId Mixer::createChannel(GroupId g) {
    std::lock_guard lock(mutex_);
    if (static_cast<int>(channels_.size()) >= maxChannels_) return -1;
    Channel c;
    // An unknown group falls back to effects. Together with the check in setGroup this lets
    // targetGain index groups_ without a test.
    c.group = (g >= 0 && static_cast<size_t>(g) < groups_.size()) ? g : EFFECTS;
    channels_.push_back(c);
    return static_cast<ChannelId>(channels_.size() - 1);
}

int Mixer::channelCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(channels_.size());
}

void Mixer::setGroup(ChannelId ch, GroupId g) {
    std::lock_guard lock(mutex_);
    if (valid(ch) && g >= 0 && static_cast<size_t>(g) < groups_.size()) channels_[static_cast<size_t>(ch)].group = g;
}

void Mixer::setClip(ChannelId ch, const Clip* clip) {
    std::lock_guard lock(mutex_);
    if (!valid(ch)) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    // Setting the same clip again does not interrupt it; a different clip stops the channel and
    // forgets any start position.
    if (c.clip == clip) return;
    if (c.state != Channel::State::Stopped) cut(c);
    c.clip = clip;
    c.state = Channel::State::Stopped;
    c.position = c.startPosition = 0;
}

const Clip* Mixer::clip(ChannelId ch) const {
    std::lock_guard lock(mutex_);
    return valid(ch) ? channels_[static_cast<size_t>(ch)].clip : nullptr;
}

void Mixer::setVolume(ChannelId ch, float volume) {
    std::lock_guard lock(mutex_);
    if (valid(ch)) channels_[static_cast<size_t>(ch)].volume = std::max(0.0f, volume);
}

float Mixer::volume(ChannelId ch) const {
    std::lock_guard lock(mutex_);
    return valid(ch) ? channels_[static_cast<size_t>(ch)].volume : 0.0f;
}

void Mixer::setPitch(ChannelId ch, float pitch) {
    std::lock_guard lock(mutex_);
    if (valid(ch)) channels_[static_cast<size_t>(ch)].pitch = std::clamp(pitch, 0.01f, 8.0f);
}

float Mixer::pitch(ChannelId ch) const {
    std::lock_guard lock(mutex_);
    return valid(ch) ? channels_[static_cast<size_t>(ch)].pitch : 1.0f;
}

void Mixer::setLoop(ChannelId ch, bool loop) {
    std::lock_guard lock(mutex_);
    if (valid(ch)) channels_[static_cast<size_t>(ch)].loop = loop;
}

bool Mixer::loop(ChannelId ch) const {
    std::lock_guard lock(mutex_);
    return valid(ch) && channels_[static_cast<size_t>(ch)].loop;
}

void Mixer::setIgnoreGlobalPause(ChannelId ch, bool ignore) {
    std::lock_guard lock(mutex_);
    if (valid(ch)) channels_[static_cast<size_t>(ch)].ignorePause = ignore;
}

// The level a channel's gain moves towards. Volume, group and master are multiplied here and
// smoothed later in mix(), so none of the setters needs a glide of its own.
float Mixer::targetGain(const Channel& c) const {
    return c.volume * groups_[static_cast<size_t>(c.group)].volume * master_;
}

// Copies the live sound into the tail, which fades by itself while the channel is reused. It must
// run before the caller changes clip, position or state. A held or silent channel has nothing left
// to fade, so it is skipped.
void Mixer::cut(Channel& c) {
    if (c.held || !c.clip || c.state == Channel::State::Stopped || c.gain <= 0) return;
    c.tail.clip = c.clip;
    c.tail.position = c.position;
    c.tail.step = stepOf(c);
    c.tail.loop = c.loop;
    c.tail.gain = c.gain;
    c.tail.fadeLeft = FADE_FRAMES;
    c.tailActive = true;
}

// Source frames consumed per output frame. A 22050 Hz clip at pitch 1 in a 44100 Hz mix steps 0.5;
// at pitch 2 it steps 1.
double Mixer::stepOf(const Channel& c) const {
    if (!c.clip) return 1;
    return static_cast<double>(c.pitch) * static_cast<double>(c.clip->sampleRate) / static_cast<double>(sampleRate_);
}

void Mixer::play(ChannelId ch) {
    std::lock_guard lock(mutex_);
    if (!valid(ch)) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.clip || c.clip->frames() == 0) return;
    cut(c);
    // Clamped again because the clip may have been replaced by a shorter one since the position
    // was set. The start position serves one play() and is then cleared.
    c.position = std::clamp(c.startPosition, 0.0, static_cast<double>(std::max(0, c.clip->frames() - 1)));
    c.startPosition = 0;
    c.state = Channel::State::Playing;
    // Started under the global pause, the channel counts as playing but waits in silence, and
    // glides up once the pause ends. Otherwise it begins at full target gain, keeping the attack
    // of the sound.
    c.held = globalPause_ && !c.ignorePause;
    c.gain = c.held ? 0.0f : targetGain(c);
}

void Mixer::stop(ChannelId ch) {
    std::lock_guard lock(mutex_);
    if (!valid(ch)) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    cut(c);
    c.state = Channel::State::Stopped;
    c.position = c.startPosition = 0;
}

void Mixer::pause(ChannelId ch) {
    std::lock_guard lock(mutex_);
    if (!valid(ch)) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    // Only the state changes here; mix() makes the fade at its next block. An unpause before that
    // block leaves the sound uninterrupted.
    if (c.state == Channel::State::Playing) c.state = Channel::State::Paused;
}

void Mixer::unpause(ChannelId ch) {
    std::lock_guard lock(mutex_);
    if (!valid(ch)) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.state == Channel::State::Paused) c.state = Channel::State::Playing;
}

bool Mixer::isPlaying(ChannelId ch) const {
    std::lock_guard lock(mutex_);
    return valid(ch) && channels_[static_cast<size_t>(ch)].state == Channel::State::Playing;
}

bool Mixer::isPaused(ChannelId ch) const {
    std::lock_guard lock(mutex_);
    return valid(ch) && channels_[static_cast<size_t>(ch)].state == Channel::State::Paused;
}

float Mixer::position(ChannelId ch) const {
    std::lock_guard lock(mutex_);
    if (!valid(ch)) return 0;
    const Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.clip || c.clip->sampleRate <= 0) return 0;
    // A stopped channel reports where the next play() will begin. Dividing by the clip's own rate
    // gives seconds of clip, whatever the pitch.
    double frames = c.state == Channel::State::Stopped ? c.startPosition : c.position;
    return static_cast<float>(frames / c.clip->sampleRate);
}

void Mixer::setPosition(ChannelId ch, float seconds) {
    std::lock_guard lock(mutex_);
    if (!valid(ch)) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.clip) return;
    // Limited to the last frame, so a time past the end still lands on a readable sample, and a
    // negative one on the start.
    double frames = std::clamp(static_cast<double>(seconds) * c.clip->sampleRate, 0.0,
                               static_cast<double>(std::max(0, c.clip->frames() - 1)));
    if (c.state == Channel::State::Stopped) {
        c.startPosition = frames;
        return;
    }
    // A jump is a cut: fade out where it was, start where it goes.
    cut(c);
    c.position = frames;
    // The new place glides up from silence while the tail fades the old one out. A held channel is
    // left alone, since its gain is already zero.
    if (c.state == Channel::State::Playing && !c.held) c.gain = 0;
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Channel& c : channels_) {
        cut(c);
        c.state = Channel::State::Stopped;
        c.position = c.startPosition = 0;
    }
}

void Mixer::setGlobalPause(bool paused) {
    std::lock_guard lock(mutex_);
    // Channels react at the next mixed block, where each compares this flag with its own held
    // state.
    globalPause_ = paused;
}

bool Mixer::globalPause() const {
    std::lock_guard lock(mutex_);
    return globalPause_;
}

int Mixer::audibleChannels() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Channel& c : channels_)
        if ((c.state == Channel::State::Playing && !c.held) || c.tailActive) ++n;
    return n;
}

// Called once per block. A 441-frame transition takes seven blocks: six make 384 frames, and the
// seventh is capped at 441 so that t ends at exactly 1.
void Mixer::advanceTransition(int frames) {
    if (transitionFrames_ <= 0) return;
    transitionDone_ = std::min(transitionFrames_, transitionDone_ + frames);
    float t = static_cast<float>(transitionDone_) / static_cast<float>(transitionFrames_);
    // Groups added during the transition have equal ends and are unaffected.
    for (Group& g : groups_) g.volume = g.from + (g.to - g.from) * t;
    if (transitionDone_ >= transitionFrames_) transitionFrames_ = 0;
}

namespace {

// One interpolated sample frame of a clip at a fractional position.
inline void sampleAt(const Clip& clip, double position, bool loop, float& left, float& right) {
    // The position must lie in [0, frames), which stepOn keeps true between calls. At 2.25 the
    // result is frame 2 plus a quarter of the way to frame 3.
    const int frames = clip.frames();
    const int i0 = static_cast<int>(position);
    const float frac = static_cast<float>(position - i0);
    int i1 = i0 + 1;
    // After the last frame a loop blends into its first, while a one-shot blends into silence.
    if (i1 >= frames) i1 = loop ? 0 : -1;
    const float* s = clip.samples.data();
    if (clip.channels == 1) {
        float a = s[i0], b = i1 >= 0 ? s[i1] : 0.0f;
        left = right = a + (b - a) * frac;
    } else {
        float al = s[i0 * 2], ar = s[i0 * 2 + 1];
        float bl = i1 >= 0 ? s[i1 * 2] : 0.0f, br = i1 >= 0 ? s[i1 * 2 + 1] : 0.0f;
        left = al + (bl - al) * frac;
        right = ar + (br - ar) * frac;
    }
}

// Moves a position on by `frames` steps; false when a one-shot ran off its end.
inline bool stepOn(double& position, double step, double frames, bool loop, double count) {
    // Here `frames` is the clip's length and `count` the number of steps to take.
    position += step * count;
    if (position < frames) return true;
    if (!loop || frames <= 0) return false;
    // A remainder, because one large step may pass the end several times: with 100 frames,
    // position 90 plus 64 steps of 2 is 218, which wraps to 18.
    position = std::fmod(position, frames);
    return true;
}

}  // namespace

// Adds to `out` without clearing it, so callers zero the buffer first. The lock must be held.
void Mixer::mix(float* out, int frames) {
    const float ramp = 1.0f / static_cast<float>(FADE_FRAMES);
    for (int done = 0; done < frames;) {
        // Transitions and pauses are looked at once per block, so they take effect within 64
        // frames.
        const int n = std::min(BLOCK, frames - done);
        advanceTransition(n);
        float* o = out ? out + done * 2 : nullptr;
        for (Channel& c : channels_) {
            const bool hold = c.state == Channel::State::Paused || (globalPause_ && !c.ignorePause);
            if (c.state == Channel::State::Playing || c.state == Channel::State::Paused) {
                // Only the change into or out of a hold matters. The held flag remembers the last
                // block, so the tail is cut once and not again for each block of the pause.
                if (hold && !c.held) {
                    cut(c);  // fade out where it stopped; the position waits
                    c.gain = 0;
                } else if (!hold && c.held) {
                    c.gain = 0;  // resume from silence and glide up
                }
                c.held = hold;
            }

            // The tail comes before the state check below, so a stopped or held channel still
            // finishes its fade.
            if (c.tailActive) {
                Voice& t = c.tail;
                const double tframes = t.clip->frames();
                if (!o) {
                    // Without output the whole block is stepped at once. The tail ends when its
                    // fade or its one-shot clip runs out, as it does when heard.
                    t.fadeLeft -= n;
                    c.tailActive = t.fadeLeft > 0 && stepOn(t.position, t.step, tframes, t.loop, n);
                } else {
                    for (int i = 0; i < n && c.tailActive; ++i) {
                        float l, r;
                        sampleAt(*t.clip, t.position, t.loop, l, r);
                        // A straight line down: the first tail frame has the full old gain
                        // (256/256) and the last 1/256 of it.
                        float g = t.gain * static_cast<float>(t.fadeLeft) * ramp;
                        o[i * 2] += l * g;
                        o[i * 2 + 1] += r * g;
                        if (--t.fadeLeft <= 0 || !stepOn(t.position, t.step, tframes, t.loop, 1)) c.tailActive = false;
                    }
                }
            }

            if (c.state != Channel::State::Playing || c.held || !c.clip || c.clip->frames() == 0) continue;
            const double cframes = c.clip->frames();
            const double step = stepOf(c);
            const float target = targetGain(c);
            if (!o) {
                // Nobody hears the glide in this mode, so the gain goes straight to its target.
                c.gain = target;
                if (!stepOn(c.position, step, cframes, c.loop, n)) {
                    c.state = Channel::State::Stopped;
                    c.position = 0;
                }
                continue;
            }
            for (int i = 0; i < n; ++i) {
                // Moves at most 1/256 per frame, so going from 0 to 0.5 takes 128 frames. The
                // clamp also makes the last step land on the target without overshooting.
                if (c.gain != target) c.gain += std::clamp(target - c.gain, -ramp, ramp);
                float l, r;
                sampleAt(*c.clip, c.position, c.loop, l, r);
                o[i * 2] += l * c.gain;
                o[i * 2 + 1] += r * c.gain;
                if (!stepOn(c.position, step, cframes, c.loop, 1)) {
                    // A one-shot that ends returns to stopped at position 0, so the next play()
                    // starts over. No tail is needed, since the last frame already blended into
                    // silence.
                    c.state = Channel::State::Stopped;
                    c.position = 0;
                    break;
                }
            }
        }
        done += n;
    }
}

void Mixer::render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    mix(out, frames);
    // Limiting is applied to the finished sum; clipping single channels would not bound their
    // total.
    for (int i = 0; i < frames * 2; ++i) out[i] = softClip(out[i]);
}

void Mixer::render(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    // The lock is held for all pieces: it guards scratch_ as well and keeps other calls from
    // changing channels between them.
    std::lock_guard lock(mutex_);
    for (int done = 0; done < frames;) {
        const int n = std::min(SCRATCH_FRAMES, frames - done);
        std::fill(scratch_.begin(), scratch_.begin() + n * 2, 0.0f);
        mix(scratch_.data(), n);
        // softClip keeps values within -1 to 1, so scaling by 32767 cannot overflow 16 bits.
        for (int i = 0; i < n * 2; ++i)
            out[done * 2 + i] = static_cast<int16_t>(std::lround(softClip(scratch_[static_cast<size_t>(i)]) * 32767.0f));
        done += n;
    }
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    // Runs the same mix() as a real render, so positions, endings and transitions move on in the
    // same 64-frame blocks.
    mix(nullptr, frames);
}

}  // namespace audio
