/*
 * Subscribes one sound-playing lambda to each of a button's three events.
 */
#include "ui/button_effect.h"

#include "audio/audio_manager.h"
#include "platform/ui/button.h"

namespace slopes {

void ButtonEffect::attach(::ui::Button& button) const {
    // The lambdas hold copies of the ids, not this: addButtonEffect attaches from a temporary that
    // is gone before any press.
    const AudioID p = press, r = release, l = locked;
    button.onPress.add([p] { AudioManager::playEffect(p); });
    button.onRelease.add([r] { AudioManager::playEffect(r); });
    button.onDisabledClick.add([l] { AudioManager::playEffect(l); });
}

void addButtonEffect(::ui::Button& button) { ButtonEffect{}.attach(button); }

}  // namespace slopes
