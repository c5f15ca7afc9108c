// The process-wide flow event bus. Buttons raise bare events; whichever state is active
// has subscribed and decides what each one means. Listeners are identified by owner and
// handler; a dispatch runs over the listeners as they stood when it began.
//
//   EventManager::StartListening(KavrinEvent::Play, this, &PreGameState::onPlay);
//   EventManager::StopListening(KavrinEvent::Play, this, &PreGameState::onPlay);
//   EventManager::TriggerEvent(KavrinEvent::Play);
//
// The bus object (this component) is placed once in the start-up scene and kept for the
// whole run. Using the bus without it logs an error once and works all the same.
#pragma once

#include <map>

#include "flow/kavrin_event.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class EventManager : public engine::Component {
public:
    template <class T>
    static void StartListening(KavrinEvent event, T* owner, void (T::*fn)()) {
        table(true)[event].add(owner, fn);
    }
    template <class T>
    static void StopListening(KavrinEvent event, T* owner, void (T::*fn)()) {
        if (auto* list = find(event)) list->remove(owner, fn);
    }
    // A small callable (trivially copyable captures) identified by owner and type.
    template <class F>
    static void StartListening(KavrinEvent event, const void* owner, F fn) {
        table(true)[event].add(owner, fn);
    }
    template <class F>
    static void StopListening(KavrinEvent event, const void* owner, F fn) {
        if (auto* list = find(event)) list->remove(owner, fn);
    }
    static void TriggerEvent(KavrinEvent event);
    // Removes every listener of this owner, from every event.
    static void StopListeningAll(const void* owner);

    // Listeners of one event (tests).
    static size_t listenerCount(KavrinEvent event);
    // Drops every listener (tests, restarts).
    static void resetForTests();

    void awake() override;
    void onDestroy() override;
    ~EventManager() override;

private:
    using Table = std::map<KavrinEvent, engine::Event<>>;
    static Table& table(bool checkBusObject);
    static engine::Event<>* find(KavrinEvent event);
};

}  // namespace slopes
