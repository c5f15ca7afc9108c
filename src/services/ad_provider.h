// One ad network behind the game's small ad contract. Each provider lives on its own object
// under the shared "AdServiceRoot", which survives scene loads, and reports when its ad
// opens (showAndTell) and when it has gone away (signalClose).
#pragma once

#include <string>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace slopes {

class AdProvider : public engine::Component {
public:
    // Set by each provider's initialize; the provider's object then takes this name.
    std::string serviceName;

    static inline engine::Event<> adOpenedEvent;
    static inline engine::Event<> adClosedEvent;
    static inline engine::GameObject* parent = nullptr;

    virtual bool hasAdPreloaded() = 0;
    virtual void initialize() {}
    virtual void show() = 0;

    void showAndTell();
    void signalClose();

    template <class T>
    static T* createInstance() {
        engine::World& w = engine::world();
        engine::GameObject* root = rootObject(w);
        engine::GameObject* o = w.createObject("AdProvider", &root->transform());
        w.keepAlive(o);
        T* provider = o->addComponent<T>();
        provider->initialize();
        o->name = provider->serviceName;
        return provider;
    }

    void onDestroy() override;
    static void resetForTests();

protected:
    // Unscaled seconds of this frame: the SDKs run on real time, not on the game's.
    float unscaledDelta() const;

private:
    static engine::GameObject* rootObject(engine::World& w);
};

}  // namespace slopes
