// The sounds every button makes: a press when the finger goes down, a release when it
// lifts, and the locked sound when a disabled button is tapped.
#pragma once

#include "audio/audio_id.h"

namespace ui {
class Button;
}

namespace slopes {

struct ButtonEffect {
    AudioID press = AudioID::ButtonPress;
    AudioID release = AudioID::ButtonRelease;
    AudioID locked = AudioID::ButtonLocked;

    // Binds the three sounds to the button's press, release and disabled-tap callbacks.
    void attach(::ui::Button& button) const;
};

// The default effect on a button.
void addButtonEffect(::ui::Button& button);

}  // namespace slopes
