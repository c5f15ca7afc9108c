/*
 * Plays the mixer through SDL, whose audio thread calls back for each buffer and has the mixer
 * render straight into it. open() starts SDL's audio and then the device, noting in flags what it
 * started. close() undoes just that, device first, and also runs at the start of open() and in the
 * destructor. The mixer is held by reference, so it must outlive the device.
 */
#include <SDL.h>

#include "platform/audio/device.h"

namespace audio {

SdlDevice::~SdlDevice() { close(); }

void SdlDevice::callback(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlDevice*>(user);
    // A stereo float frame takes 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    self->mixer_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

bool SdlDevice::open(int bufferFrames) {
    close();
    if (!driverAlone_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        subsystem_ = true;
    } else if (!SDL_GetCurrentAudioDriver()) {
        // Restarting a driver someone else runs would close their devices: only our own.
        if (SDL_AudioInit(nullptr) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        driverStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error_ = SDL_GetError();
        // device_ is still 0 here, so this only stops the audio started above; when kept, the
        // flags stay set for a later close().
        if (!keepOnFailure_) close();
        return false;
    }
    device_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "sdl";
    // SDL opens devices paused, so the callback does not run before this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlDevice::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlDevice::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    if (driverStarted_) {
        SDL_AudioQuit();
        driverStarted_ = false;
    }
}

std::unique_ptr<Device> openSystemDevice(Mixer& mixer, std::string& error) {
    auto device = std::make_unique<SdlDevice>(mixer);
    if (device->open()) return device;
    error = device->lastError();
    return nullptr;
}

}  // namespace audio
