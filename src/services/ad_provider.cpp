/*
 * showAndTell announces the ad, then runs the provider's own show; signalClose ends the round.
 * Both events are static, so a listener hears whichever provider raised them.
 */
#include "services/ad_provider.h"

#include "platform/engine/trace.h"

namespace slopes {

void AdProvider::showAndTell() {
    engine::trace::event("adOpened", {{"provider", serviceName}});
    adOpenedEvent.invoke();
    show();
}

void AdProvider::signalClose() {
    engine::trace::event("adClosed", {{"provider", serviceName}});
    adClosedEvent.invoke();
}

engine::GameObject* AdProvider::rootObject(engine::World& w) {
    // A root that was destroyed meanwhile is replaced, so new providers never hang under a dead
    // object.
    if (parent && !parent->destroyed()) return parent;
    parent = w.createObject("AdServiceRoot");
    w.keepAlive(parent);
    return parent;
}

void AdProvider::onDestroy() {
    if (parent && &gameObject() == parent) parent = nullptr;
}

float AdProvider::unscaledDelta() const { return world().time().unscaledDeltaTime; }

void AdProvider::resetForTests() {
    adOpenedEvent.clear();
    adClosedEvent.clear();
    parent = nullptr;
}

}  // namespace slopes
