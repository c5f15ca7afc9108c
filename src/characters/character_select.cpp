/*
 * Runs the character select screen's carousel, its buying and its previews, with the selection
 * kept by name in CharacterManagment as the shared state. A click or a purchase selects a
 * character there, and the change event makes the buttons recolour, the preview rebuild and the
 * turntable return to its starting pose. The newly selected button also announces its transform,
 * so the list can be put back on it when it is next enabled. A purchase goes through the wallet
 * hooks first, then unlocks, selects and fires the bought event that starts the pop and the
 * confetti.
 */
#include "characters/character_select.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "characters/animal_looks.h"
#include "characters/body_outfit.h"
#include "characters/character.h"
#include "characters/character_hooks.h"
#include "characters/character_managment.h"
#include "characters/unlocked_characters.h"
#include "flow/flow_hooks.h"
#include "flow/states.h"
#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/render/model_views.h"
#include "platform/services/analytics.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"

namespace slopes {

using ::ui::Color;
using ::ui::Vec2;
using engine::Vec3;

// ---- price label ----

void PriceLabelColors::setPrice(int price) {
    price_ = price;
    if (label) label->setText(price == MAX_PRICE ? std::string("MAX") : std::to_string(price));
    refresh();
}

// With no wallet hook installed nothing counts as affordable, so the label shows the cannot-afford
// colour. MAX_PRICE is ruled out before the wallet is asked, however many coins there are.
bool PriceLabelColors::affordable() const {
    if (price_ == MAX_PRICE) return false;
    return FlowHooks::walletHasCoins && FlowHooks::walletHasCoins(price_);
}

void PriceLabelColors::refresh() {
    if (label) label->color = affordable() ? CAN_AFFORD : CANNOT_AFFORD;
}

void PriceLabelColors::onEnable() {
    // Removing before adding keeps a repeated enable from registering twice. The refresh that
    // follows catches coin changes that happened while the label was disabled and not listening.
    CharacterHooks::coinsChanged.remove(this, &PriceLabelColors::refresh);
    CharacterHooks::coinsChanged.add(this, &PriceLabelColors::refresh);
    refresh();
}

void PriceLabelColors::onDisable() { CharacterHooks::coinsChanged.remove(this, &PriceLabelColors::refresh); }

// ---- centring ----

static void springToEntry(engine::GameObject& entry, float strength) {
    // The search for the list starts at the entry's parent. An entry without a parent, or with no
    // enabled list above it, is left where it is.
    auto* list = entry.transform().parent() ? entry.transform().parent()->gameObject().getComponentInParent<::ui::ScrollList>()
                                            : nullptr;
    if (!list || !list->enabled()) return;
    list->centerOn(entry, strength);
}

void CenterSelected::center() { springToEntry(gameObject(), SPRING); }
void CenterOnCall::centerOnThis() { springToEntry(gameObject(), CenterSelected::SPRING); }

void CenterOnChildImmediate::CenterOn(engine::Transform& target) {
    if (list && !target.gameObject().destroyed()) list->centerOnImmediate(target.gameObject());
}

// Snaps to the entry the list reports as nearest and returns it, or null when there is no list or
// no such entry.
engine::GameObject* CenterOnChildImmediate::Recenter() {
    if (!list) return nullptr;
    engine::GameObject* nearest = list->nearestChild(true);
    if (nearest) list->centerOnImmediate(*nearest);
    return nearest;
}

void CenterImmediate::awake() {
    // Subscribed from awake until destruction rather than per enable, so a selection made while
    // this is disabled still updates the target that onEnable jumps to.
    CharacterSelectButton::selectionTransformChanged.remove(this, &CenterImmediate::onSelectionTransform);
    CharacterSelectButton::selectionTransformChanged.add(this, &CenterImmediate::onSelectionTransform);
}

void CenterImmediate::onEnable() {
    // Nothing has been remembered until a button announces itself as selected, so an enable before
    // that moves nothing.
    if (!target_ || !recenterOnEnable || !centerer) return;
    centerer->CenterOn(*target_);
}

void CenterImmediate::onDestroy() {
    CharacterSelectButton::selectionTransformChanged.remove(this, &CenterImmediate::onSelectionTransform);
}

// ---- one carousel button ----

bool CharacterSelectButton::selected() const {
    return character && CharacterManagment::selectedCharacter() == character->characterName;
}

// Can be called again with another character: the old subscriptions and the old head go first. The
// button keeps a pointer to c and uses it again when unsubscribing, so c must outlive the button
// or its next load.
void CharacterSelectButton::load(Character& c) {
    unsubscribe();
    character = &c;
    if (nameLabel) nameLabel->setText(c.characterName);
    if (priceLabel) priceLabel->setPrice(c.price());
    if (headObject_) {
        engine::world().destroy(headObject_);
        headObject_ = nullptr;
    }
    headObject_ = piece ? piece->loadPieceAndReturn(c.characterName) : nullptr;
    if (headObject_ && head) {
        head->adopt(*headObject_);
        // Three quarters on: snouts, beaks and muzzles read in profile as well as the face.
        headObject_->transform().setLocalEulerAngles(Vec3(0, HEAD_YAW_DEGREES, 0));
        head->frameContent(0.06f, 8);
    } else {
        // The button stays usable: a plain face stands in for the head.
        engine::log::warning("characters: no head for \"" + c.characterName + "\"; showing a placeholder");
    }
    // Exactly one of the two is meant to show: the head view when a model was loaded, the
    // placeholder otherwise.
    if (head) head->gameObject().setActive(headObject_ != nullptr);
    if (placeholder) placeholder->gameObject().setActive(headObject_ == nullptr);

    subscribed_ = &c;
    c.characterUnlockedEvent.add(this, &CharacterSelectButton::refreshOwned);
    CharacterManagment::characterSelectionChanged.remove(this, &CharacterSelectButton::refreshSelection);
    CharacterManagment::characterSelectionChanged.add(this, &CharacterSelectButton::refreshSelection);
    wasSelected_ = !selected();  // the first look is always applied
    // For the selected character this also announces the transform and springs the list to it, so
    // loading the buttons is enough to give a listening CenterImmediate its target.
    refreshSelection();
    refreshOwned();
}

void CharacterSelectButton::unsubscribe() {
    if (subscribed_) subscribed_->characterUnlockedEvent.remove(this, &CharacterSelectButton::refreshOwned);
    subscribed_ = nullptr;
    CharacterManagment::characterSelectionChanged.remove(this, &CharacterSelectButton::refreshSelection);
}

void CharacterSelectButton::onDestroy() { unsubscribe(); }

void CharacterSelectButton::refreshSelection() {
    const bool now = selected();
    // Every loaded button hears each selection change. Without this return the selected one would
    // announce itself and pull the list back even when nothing had changed for it.
    if (now == wasSelected_) return;  // only the old and the new selection change
    wasSelected_ = now;
    if (background) background->color = now ? colorSelected : colorUnselected;
    if (now) {
        selectionTransformChanged.invoke(&transform());
        if (centerSelected) centerSelected->center();
    }
}

void CharacterSelectButton::refreshOwned() {
    const bool owned = character && character->unlocked;
    // The locked look: the head greyed and dimmed, the buy button showing the price.
    if (head) {
        head->grey = owned ? 0 : 0.85f;
        head->color = owned ? Color(1, 1, 1, 1) : Color(0.62f, 0.66f, 0.76f, 1);
    }
    if (buyButton) buyButton->gameObject().setActive(!owned);
    if (ownedMark) ownedMark->gameObject().setActive(owned);
}

void CharacterSelectButton::UI_Click() {
    if (!character) return;
    // The developer switch lets a locked character be selected without unlocking it, so the buy
    // button and the greyed head stay as they are.
    if (character->unlocked || DevOptionsState::isAllCharactersSelectable) {
        if (!selected()) {
            CharacterManagment::selectCharacter(character->characterName);
            engine::trace::event("characterSelected", {{"name", character->characterName}});
        }
        return;
    }
    AudioManager::playEffect(AudioID::ButtonLocked);
}

// Returns true only after the coins were taken and the character unlocked. The order matters:
// ownership, then balance, then payment, and only then the unlock, so each early return leaves the
// character ungranted.
bool CharacterSelectButton::UI_BuyCharacter() {
    if (!character) return false;
    // An owned character is never charged again.
    if (character->unlocked || UnlockedCharacters::isUnlocked(character->characterName)) {
        // A press on an owned character acts as a plain selection and reports false, since nothing
        // was bought.
        UI_Click();
        return false;
    }
    const int price = character->price();
    // A missing wallet hook is treated like an empty purse: the player gets the price message, or
    // the log does when no notification hook is set.
    if (!FlowHooks::walletHasCoins || !FlowHooks::walletHasCoins(price)) {
        if (CharacterHooks::outOfCoinsNotification) CharacterHooks::outOfCoinsNotification(buyMessage(price));
        else engine::log::info(buyMessage(price));
        return false;
    }
    // Coins that could not be saved were not spent: nothing is granted.
    if (!FlowHooks::walletUseCoins || !FlowHooks::walletUseCoins(price)) return false;
    character->unlock();
    CharacterManagment::selectCharacter(character->characterName);
    AudioManager::playEffect(AudioID::buyNewCharacter);
    services::Analytics::customEvent("buy:" + character->characterName);
    engine::trace::event("characterBought", {{"name", character->characterName}, {"price", price}});
    // Fired last, when the character is already unlocked and selected, so the pop and the confetti
    // play over the new character's preview.
    boughtCharacterEvent.invoke();
    return true;
}

// ---- the screen ----

void CharacterSelect::awake() { Instance = this; }

void CharacterSelect::onDestroy() {
    // Cleared only if it still points here, so destroying an old screen does not wipe out a newer
    // one that has already taken the slot.
    if (Instance == this) Instance = nullptr;
}

CharacterSelectButton* CharacterSelect::buttonFor(std::string_view name) const {
    for (CharacterSelectButton* b : buttons)
        if (b->character && b->character->characterName == name) return b;
    return nullptr;
}

void CharacterSelect::start() {
    if (!m_scrollView) return;
    // The carousel spans 0.8 of the window's width, whatever its shape.
    if (scrollPanel) {
        if (::ui::UIRoot* root = scrollPanel->root()) scrollPanel->size.x = root->rootRect().width * 0.8f;
    }
    // Reset first, then jump: if no button matches the selected name, the list stays at its reset
    // position.
    m_scrollView->resetPosition();
    if (CharacterSelectButton* b = buttonFor(CharacterManagment::selectedCharacter()))
        m_scrollView->centerOnImmediate(b->gameObject());
}

// ---- the selected character ----

engine::GameObject* buildCharacterPreview(engine::World& w, std::string_view name, bool withBody) {
    // The root is created without a parent and handed to the caller, who places it and destroys it
    // when done.
    engine::GameObject* root = w.createObject("Preview-" + std::string(name));
    // Built asleep: a body drawing its outfit from the shared random source would make the
    // runs depend on how often the menus were opened.
    root->setActive(false);
    engine::Transform* rt = &root->transform();
    engine::GameObject* headAt = root;
    if (withBody) {
        engine::GameObject* skis = w.createObject("Skis", rt);
        skis->addComponent<engine::MeshRenderer>()->mesh = engine::MeshLibrary::get().find("skis");
        if (engine::GameObject* body = w.instantiate("Bodies/" + std::string(name) + "_body", rt)) {
            // Each character always wears the same jacket in the menus.
            const auto names = CharacterManagment::allNames();
            // The place in the roster picks the jacket: index 7 with 3 alternatives shows outfit
            // 1. A name not in the roster gets the index one past the end, and std::max keeps the
            // remainder from dividing by zero.
            const int index = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
            std::vector<CharacterOutfitSelector*> selectors;
            body->getComponentsInChildren<CharacterOutfitSelector>(selectors, true);
            for (CharacterOutfitSelector* s : selectors) {
                s->setEnabled(false);
                s->showOutfit(index % std::max(s->alternativesCount, 1));
            }
        }
        // With a body the head sits on its own anchor, raised and slightly forward. Without one it
        // hangs directly from the root, at the origin.
        headAt = w.createObject("Head", rt);
        headAt->transform().setLocalPosition(Vec3(0, HEAD_ANCHOR_HEIGHT, 0.08f));
    }
    w.instantiate(CharacterManagment::headPath(name), &headAt->transform());
    root->setActive(true);
    return root;
}

void SelectedCharacterUI::awake() {
    CharacterManagment::characterSelectionChanged.remove(this, &SelectedCharacterUI::refresh);
    CharacterManagment::characterSelectionChanged.add(this, &SelectedCharacterUI::refresh);
    refresh();
}

void SelectedCharacterUI::onDestroy() { CharacterManagment::characterSelectionChanged.remove(this, &SelectedCharacterUI::refresh); }

void SelectedCharacterUI::refresh() {
    if (!view) return;
    // The pivot is made once and outlives the visuals hung under it, so its rotation carries over
    // when the character is replaced.
    if (!pivot) {
        pivot = engine::world().createObject("Turntable");
        view->adopt(*pivot);
    }
    if (currentVisual) engine::world().destroy(currentVisual);
    currentVisual = nullptr;
    const std::string& name = CharacterManagment::selectedCharacter();
    if (nameLabel) nameLabel->setText(name);
    // With nothing selected the old visual is already gone and the label blank, so the view is
    // left empty.
    if (name.empty()) return;
    currentVisual = buildCharacterPreview(engine::world(), name, showBody);
    currentVisual->transform().setParent(&pivot->transform(), false);
    ::ui::setLayerRecursively(*currentVisual, render::kModelViewLayer);
    // Framed standing straight, whatever way it was turned.
    const engine::Quat turned = pivot->transform().localRotation();
    pivot->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    view->frameContent(0.08f, showBody ? 12.0f : 8.0f);
    pivot->transform().setLocalRotation(turned);
}

// ---- turning the preview ----

// Screen pixels to world units, as an orthographic effect camera of size 5 filling the
// screen's height would see them.
static float pixelsToWorld() {
    // World units per pixel: a screen 1000 pixels high gives 5 / 500 = 0.01. A height of zero
    // falls back to 1 instead of dividing by it.
    const float h = engine::world().input().screenSize().y;
    return h > 0 ? 5.0f / (h * 0.5f) : 1.0f;
}

void RotatePlayer::awake() {
    // The pose to return to is taken once, here, so the target must be set before awake. Otherwise
    // the identity rotation is what gets restored.
    if (target) recorded_ = target->transform().localRotation();
    CharacterManagment::characterSelectionChanged.remove(this, &RotatePlayer::restore);
    CharacterManagment::characterSelectionChanged.add(this, &RotatePlayer::restore);
}

void RotatePlayer::onDestroy() { CharacterManagment::characterSelectionChanged.remove(this, &RotatePlayer::restore); }

void RotatePlayer::restore() {
    if (target) target->transform().setLocalRotation(recorded_);
}

void RotatePlayer::drag(Vec2 d) {
    if (!target) return;
    engine::Transform& t = target->transform();
    // On a screen 1000 pixels high with the multiplier at 90, each pixel turns 0.9 degrees, so a
    // 10 pixel drag turns 9.
    const float k = pixelsToWorld() * rotateMultiplier * engine::kDeg2Rad;
    // Sideways movement is multiplied on the right, turning the model about its own upright axis.
    // Vertical movement is multiplied on the left, tilting it about the parent's X axis, so the
    // tilt keeps its direction on screen however far the model has turned.
    t.setLocalRotation(t.localRotation() * glm::angleAxis(-d.x * k, Vec3(0, 1, 0)));
    t.setLocalRotation(glm::angleAxis(d.y * k, Vec3(1, 0, 0)) * t.localRotation());
    if (view) view->markDirty();
}

void RotatePlayer::update() {
    if (!target || dragging || idleDegreesPerSecond == 0) return;
    engine::Transform& t = target->transform();
    // Unscaled time keeps the preview turning when game time is slowed or stopped. At 24 degrees
    // per second a full turn takes 15 seconds.
    const float a = idleDegreesPerSecond * engine::kDeg2Rad * engine::time().unscaledDeltaTime;
    t.setLocalRotation(t.localRotation() * glm::angleAxis(a, Vec3(0, 1, 0)));
}

// ---- buy pop and confetti ----

void ObjectRootScaleIn::awake() {
    CharacterSelectButton::boughtCharacterEvent.remove(this, &ObjectRootScaleIn::play);
    CharacterSelectButton::boughtCharacterEvent.add(this, &ObjectRootScaleIn::play);
}

void ObjectRootScaleIn::onDestroy() { CharacterSelectButton::boughtCharacterEvent.remove(this, &ObjectRootScaleIn::play); }

void ObjectRootScaleIn::play() {
    auto* tween = gameObject().getComponent<::ui::TweenScale>();
    // The tween is added on the first purchase and reused after that. Rewinding before playing
    // lets a second purchase restart a pop that is still running.
    if (!tween) {
        tween = gameObject().addComponent<::ui::TweenScale>();
        tween->durationSeconds = DURATION;
        tween->easing = ::ui::Ease::OutBack;
        tween->from = Vec3(0);
        tween->to = Vec3(1);
    }
    tween->resetToBeginning();
    tween->playForward();
}

void BuyEffectHandler::awake() {
    // Listening lasts until destruction, not just while active, because the effect switches its
    // own object off after a burst and play must still be reached to switch it on again.
    CharacterSelectButton::boughtCharacterEvent.remove(this, &BuyEffectHandler::play);
    CharacterSelectButton::boughtCharacterEvent.add(this, &BuyEffectHandler::play);
    motion_.resize(particles.size());
}

void BuyEffectHandler::onDestroy() { CharacterSelectButton::boughtCharacterEvent.remove(this, &BuyEffectHandler::play); }

void BuyEffectHandler::play() {
    angle = 0;
    gameObject().setActive(true);
    // motion_ runs parallel to particles, so it is sized again here in case sprites were added
    // after awake.
    motion_.resize(particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        // Evenly round the circle with a little spread, so every burst looks full.
        const float a = (static_cast<float>(i) + 0.5f) / static_cast<float>(particles.size()) * 2 * engine::kPi;
        // The factor runs from 0.55 up to just under 1, so at speed 900 the pieces leave at 495 to
        // 900. Piece 1 gets 0.55 + 0.45 * 0.618, about 745.
        const float s = speed * (0.55f + 0.45f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f));
        // The added 0.6 lifts the whole burst upwards. Lives run from 1.1 to just under 1.4
        // seconds, and odd and even pieces spin opposite ways at 400 degrees per second.
        motion_[i] = {Vec2(0), Vec2(std::cos(a), std::sin(a) + 0.6f) * s, 1.1f + 0.3f * std::fmod(static_cast<float>(i) * 0.37f, 1.0f),
                      (i % 2 ? 1.0f : -1.0f) * 400};
        particles[i]->gameObject().setActive(true);
    }
    // Run once straight away so the sprites take their new positions and opacity now, not those
    // left from the end of the last burst. With no particles this also switches the object off
    // again.
    update();
}

bool BuyEffectHandler::alive() const {
    for (const Motion& m : motion_)
        if (m.life > 0) return true;
    return false;
}

void BuyEffectHandler::update() {
    const float dt = engine::time().unscaledDeltaTime;
    // Holds the seconds since the burst began. Multiplied by a piece's spin it gives its rotation
    // in degrees.
    angle += dt;
    for (size_t i = 0; i < particles.size() && i < motion_.size(); ++i) {
        Motion& m = motion_[i];
        if (m.life <= 0) continue;
        m.life -= dt;
        m.velocity.y -= 1600 * dt;
        // Raising to the power dt makes the drag independent of frame rate: about 35% of the speed
        // is left after one second, whether that took 30 steps or 60.
        m.velocity *= std::pow(0.35f, dt);
        m.position += m.velocity * dt;
        ::ui::Sprite* p = particles[i];
        p->setPosition(m.position);
        p->transform().setLocalRotation(glm::angleAxis(m.spin * angle * engine::kDeg2Rad, Vec3(0, 0, 1)));
        // Full opacity until half a second is left, then a straight fade: 0.25 seconds of life
        // gives 0.5.
        p->alpha = std::clamp(m.life * 2, 0.0f, 1.0f);
        if (m.life <= 0) p->gameObject().setActive(false);
    }
    // Switching the object off also ends these updates until the next play.
    if (!alive()) gameObject().setActive(false);
}

}  // namespace slopes
