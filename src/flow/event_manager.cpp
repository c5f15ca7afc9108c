/*
 * Keeps one listener list per flow event in a process-wide table. Subscribing creates a list on
 * demand, while find never does. The bus object holds no listeners; its awake and destruction just
 * maintain the flags behind the missing-object error.
 */
#include "flow/event_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {
bool busObjectPresent = false;
bool missingReported = false;
}  // namespace

EventManager::Table& EventManager::table(bool checkBusObject) {
    // Never destroyed: owners may unsubscribe during shutdown in any order.
    static Table* t = new Table();
    if (checkBusObject && !busObjectPresent && !missingReported) {
        missingReported = true;
        engine::log::error("EventManager: no event bus object in the scene");
    }
    return *t;
}

engine::Event<>* EventManager::find(KavrinEvent event) {
    Table& t = table(false);
    auto it = t.find(event);
    return it == t.end() ? nullptr : &it->second;
}

void EventManager::TriggerEvent(KavrinEvent event) {
    engine::trace::event("flow", {{"name", toString(event)}});
    engine::Event<>* list = find(event);
    if (!list) {
        // Nobody ever subscribed to this event; the call is made for its missing-object check
        // alone.
        table(true);
        return;
    }
    list->invoke();
}

void EventManager::StopListeningAll(const void* owner) {
    for (auto& [e, list] : table(false)) list.removeOwner(owner);
}

size_t EventManager::listenerCount(KavrinEvent event) {
    engine::Event<>* list = find(event);
    return list ? list->size() : 0;
}

void EventManager::resetForTests() {
    // The lists are emptied but their map entries stay, so pointers obtained from find remain
    // valid.
    for (auto& [e, list] : table(false)) list.clear();
}

void EventManager::awake() {
    busObjectPresent = true;
    missingReported = false;
}

void EventManager::onDestroy() { busObjectPresent = false; }
EventManager::~EventManager() { busObjectPresent = false; }

}  // namespace slopes
