#include "platform/engine/automation.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine::automation {

namespace {

struct Registry {
    struct Entry {
        int id;
        ExplainedAction action;
    };
    // Shared, so a press can hold on to the handlers it asks while one unregisters itself.
    std::vector<std::shared_ptr<const Entry>> entries;
    int nextId = 1;
    // One list of the handlers being asked per nesting depth, kept between presses, so a
    // press does not allocate.
    mutable std::vector<std::vector<std::shared_ptr<const Entry>>> asking;
    mutable size_t depth = 0;

    int add(ExplainedAction action) {
        if (!action) return 0;
        entries.push_back(std::make_shared<const Entry>(Entry{nextId, std::move(action)}));
        return nextId++;
    }
    int add(NamedAction action) {
        if (!action) return 0;
        return add([a = std::move(action)](std::string_view name, std::string&) { return a(name); });
    }
    void remove(int id) {
        std::erase_if(entries, [id](const std::shared_ptr<const Entry>& e) { return e->id == id; });
    }
    bool perform(std::string_view name, std::string* whyNot) const {
        // A handler may unregister itself while it runs; ask the ones there when the press
        // began. Indexes, not references: a deeper press may grow the lists.
        const size_t mine = depth++;
        if (asking.size() <= mine) asking.emplace_back();
        asking[mine].assign(entries.begin(), entries.end());
        struct Done {
            const Registry& r;
            size_t at;
            ~Done() {
                r.asking[at].clear();
                --r.depth;
            }
        } done{*this, mine};
        std::string first;
        for (size_t i = 0; i < asking[mine].size(); ++i) {
            const std::shared_ptr<const Entry> e = asking[mine][i];
            std::string why;
            if (e->action(name, why)) return true;
            if (first.empty()) first = std::move(why);
        }
        if (whyNot) *whyNot = std::move(first);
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
int addPressHandler(ExplainedAction handler) { return pressRegistry().add(std::move(handler)); }
void removePressHandler(int id) { pressRegistry().remove(id); }
bool press(std::string_view widgetName, std::string* whyNot) { return pressRegistry().perform(widgetName, whyNot); }

int addEventHandler(NamedAction handler) { return eventRegistry().add(std::move(handler)); }
void removeEventHandler(int id) { eventRegistry().remove(id); }
bool raiseEvent(std::string_view eventName) { return eventRegistry().perform(eventName, nullptr); }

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
    // nextId keeps counting, so an id held from before the reset cannot remove a handler added
    // after it.
    pressRegistry().entries.clear();
    eventRegistry().entries.clear();
    appSuspended().clear();
    appResumed().clear();
    appQuitting().clear();
    settings() = LaunchSettings{};
}

}  // namespace engine::automation
