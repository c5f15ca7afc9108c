/*
 * Listeners subscribe in awake(), take the current value in start(), and after that hear of
 * changes through the events of GameQuality. SetShaders is no QualityListener and does both steps
 * in awake(). Shader swaps are passed on: SetShaders and MaterialsByQuality hold lists of
 * ShaderReplacement components, which change the materials themselves.
 */
#include "quality/quality_listeners.h"

#include "platform/engine/world.h"
#include "quality/game_quality.h"

namespace slopes {

// Removing first prevents a double subscription if this runs again. The method is virtual, so the
// base class pointer still reaches a subclass's override.
void QualityListener::awake() {
    GameQuality::gameQualityChanged.remove(this, &QualityListener::onQualityChanged);
    GameQuality::gameQualityChanged.add(this, &QualityListener::onQualityChanged);
}
void QualityListener::start() { onQualityChanged(GameQuality::isUsingLowQuality()); }
void QualityListener::onDestroy() { GameQuality::gameQualityChanged.removeOwner(this); }
// Covers a component deleted without onDestroy(), which would leave the event with a dangling
// pointer.
QualityListener::~QualityListener() { GameQuality::gameQualityChanged.removeOwner(this); }

void ShadowListener::awake() {
    GameQuality::shadowsChanged.remove(this, &ShadowListener::onShadowsChanged);
    GameQuality::shadowsChanged.add(this, &ShadowListener::onShadowsChanged);
}
void ShadowListener::start() { onShadowsChanged(GameQuality::useShadows()); }
void ShadowListener::onDestroy() { GameQuality::shadowsChanged.removeOwner(this); }
ShadowListener::~ShadowListener() { GameQuality::shadowsChanged.removeOwner(this); }

void DisableByQuality::onQualityChanged(bool low) {
    for (engine::GameObject* o : lowQualityObjects)
        if (o) o->setActive(low);
    for (engine::GameObject* o : highQualityObjects)
        if (o) o->setActive(!low);
}

void DisableComponentOnLowQuality::onQualityChanged(bool low) {
    if (componentToDisable) componentToDisable->setEnabled(!low);
}

// Activation raises no quality event, so the switch is read here; in high quality the object stays
// as it is.
void DisableOnLowQuality::onEnable() {
    if (GameQuality::isUsingLowQuality()) gameObject().setActive(false);
}
void DisableOnLowQuality::onQualityChanged(bool low) { gameObject().setActive(!low); }

// Switching the object off does not unsubscribe it, which is how a later event can switch it on
// again.
void EnableOnLowQuality::onQualityChanged(bool low) { gameObject().setActive(low); }

void ShaderReplacement::setLow() {
    for (engine::Material* m : m_materials)
        if (m && m->shader != replacement) m->shader = replacement;
}
void ShaderReplacement::setOriginal() {
    for (engine::Material* m : m_materials)
        if (m && m->shader != original) m->shader = original;
}

// The texture is set even where the shader already matched, and an id left at -1 is written too.
void ShaderReplacementTexture::setLow() {
    ShaderReplacement::setLow();
    for (engine::Material* m : m_materials)
        if (m) m->mainTexture = lowTex;
}
void ShaderReplacementTexture::setOriginal() {
    ShaderReplacement::setOriginal();
    for (engine::Material* m : m_materials)
        if (m) m->mainTexture = originalTex;
}

// The list has to be filled before the last line applies the current quality to it. A list set
// beforehand is kept.
void SetShaders::awake() {
    world().keepAlive(&gameObject());
    if (replacements.empty()) gameObject().getComponentsInChildren(replacements, true);
    GameQuality::gameQualityChanged.remove(this, &SetShaders::onQualityChanged);
    GameQuality::gameQualityChanged.add(this, &SetShaders::onQualityChanged);
    onQualityChanged(GameQuality::isUsingLowQuality());
}
void SetShaders::onDestroy() { GameQuality::gameQualityChanged.removeOwner(this); }
SetShaders::~SetShaders() { GameQuality::gameQualityChanged.removeOwner(this); }

void SetShaders::onQualityChanged(bool low) {
    for (ShaderReplacement* r : replacements) {
        if (!r) continue;
        if (low)
            r->setLow();
        else
            r->setOriginal();
    }
}

void registerQualityTemplates(engine::World& w) {
    w.registerTemplate("ShaderSetup", [](engine::World& wd) {
        engine::GameObject* root = wd.createObject("ShaderSetup");
        engine::GameObject* shared = wd.createObject("SharedMaterial", &root->transform());
        // The child is complete before SetShaders joins the root, so the search in awake() can
        // find it.
        auto* r = shared->addComponent<ShaderReplacement>();
        r->original = engine::ShaderId::Standard;
        r->replacement = engine::ShaderId::Mobile;
        r->m_materials = {&engine::sharedMaterial()};
        root->addComponent<SetShaders>();
        return root;
    });
}

// Does nothing unless the template is registered, so registerQualityTemplates() has to run first.
void MaterialsByQuality::Initialize() {
    engine::World& w = engine::world();
    if (w.hasTemplate("ShaderSetup")) w.instantiate("ShaderSetup");
}

// The list is rebuilt before subscribing, so no event meets a stale one.
void MaterialsByQuality::awake() {
    replacements.clear();
    gameObject().getComponentsInChildren(replacements, true);
    QualityListener::awake();
}

// A first call with high quality leaves the materials untouched. Starting high, then going low and
// high again, gives nothing, setLow(), setOriginal().
void MaterialsByQuality::onQualityChanged(bool low) {
    for (ShaderReplacement* r : replacements) {
        if (low)
            r->setLow();
        else if (!initialSetup)
            r->setOriginal();
    }
    initialSetup = false;
}

void DisableShadows::onShadowsChanged(bool shadows) { castsShadows = shadows; }

}  // namespace slopes
