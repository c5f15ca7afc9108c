#include "app/audio_output.h"

#include "platform/audio/device.h"
#include "platform/audio/mixer.h"

namespace app {

namespace {

#ifdef __EMSCRIPTEN__
// The page's Web Audio: nothing to start ahead, and nothing opens beside (no threads).
class SystemSource : public DeviceSource {
public:
    std::unique_ptr<audio::Device> open(std::string& error) override {
        return audio::openSystemDevice(audio::Mixer::get(), error);
    }
};
#else
// SDL's device, on any thread: its driver starts alone. One that finds no device stops on
// a thread of its own, since stopping waits on SDL's device watcher (up to 0.1 s).
class SystemSource : public DeviceSource {
public:
    ~SystemSource() override { release(); }
    std::unique_ptr<audio::Device> open(std::string& error) override {
        auto device = std::make_unique<audio::SdlDevice>(audio::Mixer::get());
        device->startDriverAlone(true);
        device->keepStartedOnFailure(true);
        if (device->open()) return device;
        error = device->lastError();
        stopping_ = std::async(std::launch::async, [failed = std::move(device)]() mutable { failed.reset(); });
        return nullptr;
    }
    void release() override {
        if (stopping_.valid()) stopping_.get();
    }

private:
    std::future<void> stopping_;
};
#endif

}  // namespace

std::unique_ptr<DeviceSource> systemDeviceSource() { return std::make_unique<SystemSource>(); }

AudioOutput::AudioOutput() : AudioOutput(systemDeviceSource()) {}
AudioOutput::AudioOutput(std::unique_ptr<DeviceSource> source) : source_(std::move(source)) {}
AudioOutput::~AudioOutput() { close(); }

std::string AudioOutput::open(bool useDevice) {
    begin(useDevice, false);
    return finishOpening();
}

AudioOutput::Opened AudioOutput::openNow() {
    Opened o;
    o.device = source_->open(o.error);
    return o;
}

void AudioOutput::begin(bool useDevice, bool beside) {
    close();
    if (!useDevice) {
        null_ = std::make_unique<audio::NullDevice>(audio::Mixer::get());
        return;
    }
#ifdef __EMSCRIPTEN__
    beside = false;  // a page has no thread to lend
#endif
    if (beside) {
        opening_ = std::async(std::launch::async, [this] {
            engine::log::Held held;
            Opened o = openNow();
            o.said = held.take();
            return o;
        });
        return;
    }
    // In line, the device opens when it is waited for: the same place in the log.
    openingInLine_ = true;
}

std::string AudioOutput::finishOpening() {
    if (opening_.valid()) {
        Opened o = opening_.get();
        engine::log::replay(o.said);
        return settle(std::move(o));
    }
    if (!openingInLine_) return {};
    openingInLine_ = false;
    return settle(openNow());
}

std::string AudioOutput::settle(Opened opened) {
    device_ = std::move(opened.device);
    if (device_) return {};
    null_ = std::make_unique<audio::NullDevice>(audio::Mixer::get());
    return "no audio device (" + opened.error + "); playing silently";
}

void AudioOutput::advance(double unscaledSeconds) {
    // The device pulls samples on its own; only the stand-in needs moving on.
    if (null_) null_->advance(unscaledSeconds);
}

void AudioOutput::close() {
    // An opening still under way ends first; what it said is dropped with it.
    if (opening_.valid()) {
        Opened dropped = opening_.get();
        device_ = std::move(dropped.device);
    }
    openingInLine_ = false;
    if (device_) device_->close();
    device_.reset();
    null_.reset();
    source_->release();
}

bool AudioOutput::playingOnDevice() const { return device_ != nullptr; }

}  // namespace app
