// The options screen's sign-in button: "Sign in" while signed out (dimmed), "Sign out"
// while signed in.
#pragma once

#include "platform/engine/object.h"

namespace ui {
class Button;
class Sprite;
}  // namespace ui

namespace slopes {

class SignInButton : public engine::Component {
public:
    ui::Button* button = nullptr;
    ui::Sprite* dimmer = nullptr;

    // Once the button and dimmer are set: the empty look, and following sign-ins.
    void setUp();
    void onEnable() override;
    void onDestroy() override;
    void UI_authenticate();
    void refresh();

private:
    void setLook(bool signedIn);
};

}  // namespace slopes
