// The screens of every state, built with the widget kit: a title and the buttons that
// raise the state's flow events, each named so scripts can press it.
#pragma once

#include "platform/engine/object.h"

namespace engine {
class World;
}

namespace slopes::flow {

// The UI root with every state's screen, the dialog root, the toast and the overlay.
void buildScreens(engine::World& world);
// The splash picture on the start-up loader's object.
void buildSplash(engine::GameObject& loader);

}  // namespace slopes::flow
