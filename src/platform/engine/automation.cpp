#include "platform/engine/automation.h"

#include <utility>
#include <vector>

namespace engine::automation {

namespace {

struct Registry {
    struct Entry {
        int id;
        NamedAction action;
    };
    std::vector<Entry> entries;
    int nextId = 1;

    int add(NamedAction action) {
        if (!action) return 0;
        entries.push_back({nextId, std::move(action)});
        return nextId++;
    }
    void remove(int id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    bool perform(std::string_view name) const {
        // A handler may unregister itself while it runs; ask a copy.
        std::vector<Entry> snapshot = entries;
        for (const Entry& e : snapshot)
            if (e.action(name)) return true;
        return false;
    }
};

// Everything here is built on first use and never destroyed: components unsubscribe in
// their destructors, and the world's objects are destroyed at exit, after ordinary
// statics made later than the world would already be gone.
Registry& pressRegistry() {
    static Registry* r = new Registry();
    return *r;
}

Registry& eventRegistry() {
    static Registry* r = new Registry();
    return *r;
}

LaunchSettings& settings() {
    static LaunchSettings* s = new LaunchSettings();
    return *s;
}

}  // namespace

int addPressHandler(NamedAction handler) { return pressRegistry().add(std::move(handler)); }
void removePressHandler(int id) { pressRegistry().remove(id); }
bool press(std::string_view widgetName) { return pressRegistry().perform(widgetName); }

int addEventHandler(NamedAction handler) { return eventRegistry().add(std::move(handler)); }
void removeEventHandler(int id) { eventRegistry().remove(id); }
bool raiseEvent(std::string_view eventName) { return eventRegistry().perform(eventName); }

Event<>& appSuspended() {
    static Event<>* e = new Event<>();
    return *e;
}

Event<>& appResumed() {
    static Event<>* e = new Event<>();
    return *e;
}

Event<>& appQuitting() {
    static Event<>* e = new Event<>();
    return *e;
}

const LaunchSettings& launchSettings() { return settings(); }
void setLaunchSettings(LaunchSettings s) { settings() = std::move(s); }

void resetForTests() {
    pressRegistry().entries.clear();
    eventRegistry().entries.clear();
    appSuspended().clear();
    appResumed().clear();
    appQuitting().clear();
    settings() = LaunchSettings{};
}

}  // namespace engine::automation
