// What the app driver hands to the rest of the program: named presses and flow events
// for scripted input (the widget kit and the flow register how to perform them), the
// app-lifecycle notifications, and the launch settings taken from the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/event.h"

namespace engine::automation {

// Performs a named action; true when something answered to the name.
using NamedAction = std::function<bool(std::string_view name)>;

// A press that may say why it could not happen (the widget is covered by a dialog).
using ExplainedAction = std::function<bool(std::string_view name, std::string& whyNot)>;

// The widget kit registers a handler that clicks the active widget of that name.
// Handlers are asked in the order added until one returns true. Returns an id for removal.
int addPressHandler(NamedAction handler);
int addPressHandler(ExplainedAction handler);
void removePressHandler(int id);
// False when no handler knows the widget (or none is registered); `whyNot`, when given,
// then holds the first reason a handler gave (empty: nobody knows the name).
bool press(std::string_view widgetName, std::string* whyNot = nullptr);

// The flow registers a handler that raises the named flow event on its bus, as a button would.
int addEventHandler(NamedAction handler);
void removeEventHandler(int id);
bool raiseEvent(std::string_view eventName);

// App lifecycle, raised by the frame driver: the window was minimised or lost focus (or
// a script said `suspend`), it came back, and the app is about to quit (once, before
// the world is torn down, so state can be saved).
Event<>& appSuspended();
Event<>& appResumed();
Event<>& appQuitting();

// Settings from the command line that the engine's services take up when they start.
// (The save folder, preference file, resource root and random seed are set on their
// own services: SaveFolder, Preferences, Resources, Random.)
struct LaunchSettings {
    uint64_t seed = 0;      // what the shared random source was seeded with
    bool headless = false;  // no window, no GL, no audio device
    bool fixedStep = false; // frames step by a fixed time (--dt), not by the clock
};
const LaunchSettings& launchSettings();
void setLaunchSettings(LaunchSettings settings);

// Drops every handler; for tests.
void resetForTests();

}  // namespace engine::automation
