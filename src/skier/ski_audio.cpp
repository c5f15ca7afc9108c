/*
 * Drives the looping ski sound from game events and the skier's heading. Start and resume events
 * set playing_, while death, pause and game end clear it. In between, update derives a target
 * volume from the turn angle and moves the source towards it a little each frame.
 */
#include "skier/ski_audio.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "course/level.h"
#include "flow/game_controller.h"
#include "platform/engine/world.h"
#include "skier/controller.h"

namespace slopes {

void SkiAudio::awake() {
    if (source && source->channel < 0 && AudioSource::backend) AudioSource::backend->attach(*source);
    // Each handler is removed before it is added, so a repeated awake leaves one subscription, not
    // two.
    Level::levelStart.remove(this, &SkiAudio::startPlaying);
    Level::levelStart.add(this, &SkiAudio::startPlaying);
    GameController::gameResumedEvent.remove(this, &SkiAudio::startPlaying);
    GameController::gameResumedEvent.add(this, &SkiAudio::startPlaying);
    Controller::playerDead.remove(this, &SkiAudio::stopPlaying);
    Controller::playerDead.add(this, &SkiAudio::stopPlaying);
    GameController::gamePausedEvent.remove(this, &SkiAudio::stopPlaying);
    GameController::gamePausedEvent.add(this, &SkiAudio::stopPlaying);
    GameController::gameEndedEvent.remove(this, &SkiAudio::stopPlaying);
    GameController::gameEndedEvent.add(this, &SkiAudio::stopPlaying);
}

void SkiAudio::onDestroy() { unsubscribe(); }

void SkiAudio::unsubscribe() {
    Level::levelStart.remove(this, &SkiAudio::startPlaying);
    GameController::gameResumedEvent.remove(this, &SkiAudio::startPlaying);
    Controller::playerDead.remove(this, &SkiAudio::stopPlaying);
    GameController::gamePausedEvent.remove(this, &SkiAudio::stopPlaying);
    GameController::gameEndedEvent.remove(this, &SkiAudio::stopPlaying);
}

void SkiAudio::startPlaying() {
    // Mute is checked only here: a muted start leaves playing_ as it was, and unmuting has no
    // effect until the next start or resume event.
    if (AudioManager::soundMuted()) return;
    playing_ = true;
    if (source) {
        source->setVolume(minVolume);
        source->play();
    }
}

void SkiAudio::stopPlaying() {
    playing_ = false;
    if (source) source->stop();
}

void SkiAudio::update() {
    if (!playing_) return;
    if (Controller::headstarting) {
        // The source keeps playing at a falling volume, so the hiss can swell again after the head
        // start without a restart.
        targetVolume = 0;
    } else {
        // A yaw of 180 is straight down the slope. At 212.5 the turn is 32.5, half of maxAngle, so
        // the target is 0.05 + 0.4 * 0.5 = 0.25; beyond 65 degrees it stays at 0.45.
        const float turn = std::abs(engine::deltaAngle(180.0f, target ? target->eulerAngles().y : 180.0f));
        targetVolume = minVolume + (maxVolume - minVolume) * std::clamp(turn / maxAngle, 0.0f, 1.0f);
    }
    // Scaling by deltaTime makes the fade independent of frame rate; the full 0.4 range takes 0.16
    // seconds.
    if (source) source->setVolume(engine::moveTowards(source->volume, targetVolume, volumeChangeSpeed * world().time().deltaTime));
}

}  // namespace slopes
