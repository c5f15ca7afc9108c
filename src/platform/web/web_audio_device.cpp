// Sound in the browser: the mixer's output is cut into short buffers that are scheduled
// back to back on a Web Audio context, a little ahead of what is playing. Browsers keep
// a new context suspended until the player first touches or presses a key; it starts
// then, and is suspended again while the page is hidden. While it is not playing the
// mixer still moves on with the clock, so sounds end as they would have.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <vector>

#include "platform/audio/device.h"

namespace audio {

namespace {

constexpr int kBlockFrames = 1024;
constexpr double kAheadSeconds = 0.08;
constexpr int kPumpMilliseconds = 20;

// Returns 0 when the page has no Web Audio.
EM_JS(int, slopes_audio_open, (int sampleRate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({sampleRate : sampleRate});
    } catch (e) {
        return 0;
    }
    var audio = {context : context, next : 0, wanted : true};
    Module["slopesAudio"] = audio;
    var resume = function() {
        if (audio.wanted && !document.hidden && context.state !== "running") context.resume().catch(function() {});
    };
    ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function(type) {
        window.addEventListener(type, resume, {capture : true, passive : true});
    });
    document.addEventListener("visibilitychange", function() {
        if (document.hidden)
            context.suspend().catch(function() {});
        else
            resume();
    });
    resume();
    return 1;
});

// Seconds already scheduled ahead of what plays; -1 while the context is not playing.
EM_JS(double, slopes_audio_ahead, (), {
    var audio = Module["slopesAudio"];
    if (!audio || audio.context.state !== "running") return -1;
    return Math.max(0, audio.next - audio.context.currentTime);
});

EM_JS(void, slopes_audio_queue, (const float* samples, int frames), {
    var audio = Module["slopesAudio"];
    var context = audio.context;
    var buffer = context.createBuffer(2, frames, context.sampleRate);
    var left = buffer.getChannelData(0);
    var right = buffer.getChannelData(1);
    var base = samples >> 2;
    for (var i = 0; i < frames; ++i) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
    }
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    var start = Math.max(audio.next, context.currentTime + 0.01);
    source.start(start);
    audio.next = start + frames / context.sampleRate;
});

EM_JS(void, slopes_audio_close, (), {
    var audio = Module["slopesAudio"];
    if (!audio) return;
    audio.wanted = false;
    audio.context.close().catch(function() {});
    Module["slopesAudio"] = null;
});

class WebAudioDevice : public Device {
public:
    explicit WebAudioDevice(Mixer& mixer) : mixer_(mixer), block_(kBlockFrames * 2) {}
    ~WebAudioDevice() override { close(); }

    bool open() {
        if (!slopes_audio_open(mixer_.sampleRate())) return false;
        open_ = true;
        lastPump_ = emscripten_get_now();
        interval_ = emscripten_set_interval(&WebAudioDevice::pump, kPumpMilliseconds, this);
        return true;
    }

    bool isOpen() const override { return open_; }
    void close() override {
        if (!open_) return;
        open_ = false;
        emscripten_clear_interval(interval_);
        slopes_audio_close();
    }
    std::string name() const override { return "webaudio"; }

private:
    static void pump(void* user) {
        auto* self = static_cast<WebAudioDevice*>(user);
        double now = emscripten_get_now();
        double elapsedSeconds = (now - self->lastPump_) / 1000.0;
        self->lastPump_ = now;
        double ahead = slopes_audio_ahead();
        if (ahead < 0) {
            // Not playing yet (or the page is hidden): keep the mixer in step with the clock.
            self->carry_ += elapsedSeconds * self->mixer_.sampleRate();
            int frames = static_cast<int>(self->carry_);
            self->carry_ -= frames;
            if (frames > 0) self->mixer_.advance(frames);
            return;
        }
        self->carry_ = 0;
        while (ahead < kAheadSeconds) {
            self->mixer_.render(self->block_.data(), kBlockFrames);
            slopes_audio_queue(self->block_.data(), kBlockFrames);
            ahead += static_cast<double>(kBlockFrames) / self->mixer_.sampleRate();
        }
    }

    Mixer& mixer_;
    std::vector<float> block_;
    bool open_ = false;
    long interval_ = 0;
    double lastPump_ = 0;
    double carry_ = 0;
};

}  // namespace

std::unique_ptr<Device> openSystemDevice(Mixer& mixer, std::string& error) {
    auto device = std::make_unique<WebAudioDevice>(mixer);
    if (device->open()) return device;
    error = "this page has no Web Audio";
    return nullptr;
}

}  // namespace audio
