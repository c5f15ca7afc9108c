/*
 * Keeps the chain as two lists: combinedFollowers in marching order with the yeti target at the
 * end, and followerObjects with the skiers that can die, be counted or lose their abilities.
 * Members join through AddFollower, which slips them in ahead of the yeti target, and leave
 * through onReadyToCleanup, which closes the gap behind them. Events report pickups, cleanups, the
 * end of a game and a continue, while the frame update comes in through UpdateFollow. awake has to
 * run before the chain is used, because it fills m_transform and paht.
 */
#include "buddies/target_to_follow.h"

#include <algorithm>

#include "buddies/buddies_picked_up_counter.h"
#include "buddies/buddy_events.h"
#include "characters/character_managment.h"
#include "course/level.h"
#include "flow/game_controller.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

// The cached pointer is shared by every TargetToFollow and is replaced once its object has been
// destroyed. SkierState gets the transform at the same moment, so both always name the same
// object; forgetYetiTarget clears them together for the same reason.
CombinedFollow* TargetToFollow::yetiTarget() {
    if (yetiTarget_ && !yetiTarget_->gameObject().destroyed()) return yetiTarget_;
    engine::World& w = engine::world();
    engine::GameObject* o = w.hasTemplate(YETI_TARGET_TEMPLATE) ? w.instantiate(YETI_TARGET_TEMPLATE)
                                                                : w.createObject(YETI_TARGET_TEMPLATE);
    // A registered template may still yield no object; a bare one then takes its place, so the
    // caller never gets null.
    if (!o) o = w.createObject(YETI_TARGET_TEMPLATE);
    w.keepAlive(o);
    yetiTarget_ = o->getComponent<CombinedFollow>();
    if (!yetiTarget_) yetiTarget_ = o->addComponent<CombinedFollow>();
    SkierState::yetiFollowTarget = &o->transform();
    return yetiTarget_;
}

void TargetToFollow::forgetYetiTarget() {
    yetiTarget_ = nullptr;
    SkierState::yetiFollowTarget = nullptr;
}

void TargetToFollow::awake() {
    m_transform = &transform();
    // Room for a long chain, made now: a buddy joining in play does not grow the lists.
    combinedFollowers.reserve(32);
    followerObjects.reserve(32);
    if (!paht) paht = gameObject().getComponent<FollowPath>();
    if (!paht) paht = gameObject().addComponent<FollowPath>();

    // Each handler is removed before it is added, so running awake again cannot subscribe it twice
    // and append a collected buddy two times.
    CombinedFollow::combinedFollowReadyToCleanup.remove(this, &TargetToFollow::onReadyToCleanup);
    CombinedFollow::combinedFollowReadyToCleanup.add(this, &TargetToFollow::onReadyToCleanup);
    BuddyEvents::characterCollectionTriggeEvent.remove(this, &TargetToFollow::onCharacterCollected);
    BuddyEvents::characterCollectionTriggeEvent.add(this, &TargetToFollow::onCharacterCollected);
    GameController::gameEndedEvent.remove(this, &TargetToFollow::onGameEnded);
    GameController::gameEndedEvent.add(this, &TargetToFollow::onGameEnded);
    Level::levelContinue.remove(this, &TargetToFollow::softResetFollowers);
    Level::levelContinue.add(this, &TargetToFollow::softResetFollowers);

    paht->initalizeDummy();
    CharacterManagment::Initialize();
}

void TargetToFollow::onDestroy() {
    CombinedFollow::combinedFollowReadyToCleanup.remove(this, &TargetToFollow::onReadyToCleanup);
    BuddyEvents::characterCollectionTriggeEvent.remove(this, &TargetToFollow::onCharacterCollected);
    GameController::gameEndedEvent.remove(this, &TargetToFollow::onGameEnded);
    Level::levelContinue.remove(this, &TargetToFollow::softResetFollowers);
}

void TargetToFollow::UpdateFollow() {
    // The path takes in this frame's position before anyone is placed along it; the other way
    // round the chain would be placed from last frame's path.
    paht->record();
    for (CombinedFollow* member : combinedFollowers) member->updatePosition(false);
}

void TargetToFollow::AddFollower(CombinedFollow* member, bool setFollower, bool isCharacter) {
    if (!member) return;
    // The first member of an empty chain brings the yeti target in with it. From here on the list
    // is never empty, which the size() - 1 and end() - 1 below depend on.
    if (followerObjects.empty() && std::find(combinedFollowers.begin(), combinedFollowers.end(), yetiTarget()) ==
                                       combinedFollowers.end()) {
        CombinedFollow* yeti = yetiTarget();
        yeti->setPath(paht);
        yeti->weight = 0;
        yeti->setPrevious(m_transform, magnitude);
        yeti->reset();
        tail = yeti;
        combinedFollowers.push_back(yeti);
    }
    // The yeti target is in the count but not ahead of the new member, hence the minus one. With
    // the default values the first skier gets 0.7 and the yeti target 0.75; a second skier then
    // gets 0.75 and the yeti target moves on to 0.8.
    member->weight = weightAt(combinedFollowers.size() - 1);
    member->setPath(paht);
    // What the yeti target follows is the last real skier, so the newcomer takes over that link.
    // With only the yeti target listed, the newcomer follows the skier object itself.
    if (combinedFollowers.size() == 1 || !tail->previous)
        member->setPrevious(m_transform, magnitude);
    else
        member->setPrevious(tail->previous, magnitude);
    member->reset();
    member->updatePosition(true);

    // Inserting before the last element keeps the yeti target at the end; it is then hooked to the
    // newcomer and takes the next weight.
    combinedFollowers.insert(combinedFollowers.end() - 1, member);
    tail->updatePrevious(member);
    tail->weight = weightAt(combinedFollowers.size() - 1);

    // A member added without setFollower moves with the chain but stays out of followerObjects, so
    // killSequence and the player count pass it by.
    if (setFollower && member->follower) {
        Follower* f = member->follower;
        f->isCharacter = isCharacter;
        f->character = &character;
        f->reset();
        followerObjects.push_back(f);
    }
}

void TargetToFollow::clearFollowers() {
    // Disposing may raise events that touch the lists; work on a copy.
    std::vector<Follower*> present = followerObjects;
    for (Follower* f : present)
        if (f && !f->gameObject().destroyed()) f->destroyFollower();
    // The yeti target is only dropped from the list here, not destroyed; the next AddFollower puts
    // it back.
    followerObjects.clear();
    combinedFollowers.clear();
    tail = nullptr;
}

void TargetToFollow::setFollowers() {
    // Emptying both lists first is what makes AddFollower set up the yeti target again. If the
    // character cannot be loaded, the chain stays empty.
    clearFollowers();
    engine::GameObject* character = CharacterManagment::loadCharacter(CharacterManagment::selectedCharacter());
    if (!character) return;
    AddFollower(character->getComponent<CombinedFollow>(), true, true);
}

void TargetToFollow::resetFollowers() {
    // A kill sequence still waiting would carry on by index into the new list and kill the
    // character that has just been made.
    if (killRoutine_) {
        stopRoutine(killRoutine_);
        killRoutine_ = 0;
    }
    paht->initalizeDummy();
    setFollowers();
}

void TargetToFollow::resetPositions() {
    const Vec3 origin = m_transform->position();
    // Links, positions and weights are all rebuilt from the list order, so gaps left by removed
    // members disappear. With a magnitude of 1.2 the members stand at z offsets 0, 1.2, 2.4 and so
    // on from the skier object, weighted 0.7, 0.75, 0.8.
    for (size_t i = 0; i < combinedFollowers.size(); ++i) {
        CombinedFollow* m = combinedFollowers[i];
        if (i == 0)
            m->setPrevious(m_transform, magnitude);
        else
            m->setPrevious(combinedFollowers[i - 1], magnitude);
        m->reset();
        m->transform().setPosition(origin + Vec3(0, 0, magnitude * static_cast<float>(i)));
        m->smoothingVelocity = Vec3(0);
        m->weight = weightAt(i);
        m->updatePosition(false);
    }
    for (Follower* f : followerObjects) f->reset();
}

void TargetToFollow::softResetFollowers() {
    // Walking backwards lets an entry be erased without shifting those still to be checked. Dead
    // entries must go before resetPositions, which dereferences every member.
    for (size_t i = combinedFollowers.size(); i-- > 0;)
        if (!combinedFollowers[i] || combinedFollowers[i]->gameObject().destroyed())
            combinedFollowers.erase(combinedFollowers.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t i = followerObjects.size(); i-- > 0;)
        if (!followerObjects[i] || followerObjects[i]->gameObject().destroyed())
            followerObjects.erase(followerObjects.begin() + static_cast<std::ptrdiff_t>(i));

    Vec3 p = m_transform->position();
    // The skier object moves to the middle first, because resetPositions lines the chain up from
    // its position.
    m_transform->setPosition(Vec3(0, p.y, p.z));
    m_transform->setRotation(engine::lookRotation(Vec3(0, 0, -100)));

    paht->initalizeDummy();
    resetPositions();
    // Everyone listed skis again: not one of them is a new find.
    BuddiesPickedUpCounter::resync(static_cast<int>(followerObjects.size()));
    if (character.setPlayers) character.setPlayers(static_cast<int>(followerObjects.size()));
    // Raised last, so listeners find the chain, the path and the player count already rebuilt.
    softResetEvent.invoke();
}

void TargetToFollow::onPlayerDead() {
    // A second death report restarts the sequence instead of letting two run over the same list.
    if (killRoutine_) stopRoutine(killRoutine_);
    killRoutine_ = startRoutine(killSequence());
}

engine::Routine TargetToFollow::killSequence() {
    // By index: the list may shrink while the sequence waits.
    for (size_t i = 0; i < followerObjects.size(); ++i) {
        // The skiers fall one after another: three living ones go at about 0, 0.03 and 0.06
        // seconds. A buddy that is already dead is destroyed instead, while a dead player
        // character is left as it is, with no wait.
        Follower* f = followerObjects[i];
        if (f->alive) {
            f->die();
            co_await engine::WaitSeconds{destroyCharactersDelay};
        } else if (!f->isCharacter) {
            f->destroyFollower();
            co_await engine::WaitFrame{};
        }
    }
    killRoutine_ = 0;
}

void TargetToFollow::onGameEnded() {
    for (Follower* f : followerObjects)
        if (f->alive) f->clearAbilities();
}

void TargetToFollow::onCharacterCollected(int index) {
    if (!takeBuddy) return;
    // The hook may have no buddy to give, in which case neither the chain nor the player count
    // changes.
    CombinedFollow* member = takeBuddy(index);
    if (!member) return;
    AddFollower(member, true, false);
    if (character.addPlayer) character.addPlayer();
}

void TargetToFollow::onReadyToCleanup(CombinedFollow* member) {
    auto it = std::find(combinedFollowers.begin(), combinedFollowers.end(), member);
    // The event is shared by all members, so one that is not in this chain is ignored.
    if (it == combinedFollowers.end()) return;
    size_t index = static_cast<size_t>(it - combinedFollowers.begin());
    combinedFollowers.erase(it);
    if (member->follower) std::erase(followerObjects, member->follower);
    // After the erase, index names the member that stood behind the removed one. If B leaves A, B,
    // yeti target, index is 1 and the yeti target is hooked to A.
    if (index < combinedFollowers.size() && index > 0) combinedFollowers[index]->updatePrevious(combinedFollowers[index - 1]);
    member->gameObject().setActive(false);
}

}  // namespace slopes
