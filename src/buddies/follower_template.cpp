/*
 * Builds a skier as a tree of objects in code and registers that builder with the world, next to a
 * much simpler one for the target the yeti follows. buildFollower() creates the root switched off,
 * hangs the live body, the death body, the ability holder and the bubble anchor below it, and then
 * joins the components through plain pointers and two callbacks. Only then does the decorate hook
 * run and the root wake, so waking components find their links already set.
 */
#include "buddies/follower_template.h"

#include "buddies/combined_follow.h"
#include "buddies/follower.h"
#include "buddies/speech_bubble.h"
#include "buddies/target_to_follow.h"
#include "characters/animal_looks.h"
#include "characters/character_loader.h"
#include "characters/character_piece.h"
#include "platform/engine/mesh.h"
#include "platform/engine/physics.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::GameObject;
using engine::Vec3;

namespace {

GameObject* meshObject(engine::World& w, const char* name, engine::Transform* parent, const char* mesh) {
    GameObject* o = w.createObject(name, parent);
    o->addComponent<engine::MeshRenderer>()->mesh = engine::MeshLibrary::get().find(mesh);
    return o;
}

GameObject* buildFollower(engine::World& w, const std::function<void(engine::World&, GameObject&)>& decorate) {
    buildCharacterMeshes();
    GameObject* root = w.createObject("Follower");
    // Built inactive so every field is set before the components wake.
    root->setActive(false);
    engine::Transform* rt = &root->transform();

    auto* member = root->addComponent<CombinedFollow>();
    auto* follower = root->addComponent<Follower>();
    auto* loader = root->addComponent<CharacterLoader>();
    auto* collider = root->addComponent<engine::CapsuleCollider>();
    collider->isTrigger = false;
    collider->isBody = true;
    collider->radius = SKIER_COLLIDER_RADIUS;
    collider->height = SKIER_COLLIDER_HEIGHT;
    // Half the height up, 0.7 for a height of 1.4, so the capsule stands on the root's origin
    // instead of being centred on it.
    collider->center = Vec3(0, SKIER_COLLIDER_HEIGHT * 0.5f, 0);

    GameObject* real = w.createObject("RealBody", rt);
    meshObject(w, "Skis", &real->transform(), "skis");
    GameObject* bodyObject = w.createObject("Body", &real->transform());
    auto* body = bodyObject->addComponent<BodyPiece>();
    body->setFolderAndPostFix("Bodies", "_body");
    GameObject* builtIn = meshObject(w, "DefaultBody", &bodyObject->transform(), "body_default");
    builtIn->setActive(false);
    body->defaultPiece = builtIn;
    GameObject* headObject = w.createObject("Head", &real->transform());
    headObject->transform().setLocalPosition(Vec3(0, HEAD_ANCHOR_HEIGHT, 0.08f));
    headObject->addComponent<StringPiece>()->setFolderAndPostFix("Heads", "_head");

    GameObject* death = w.createObject("DeathBody", rt);
    GameObject* skis = meshObject(w, "Skis", &death->transform(), "skis");
    skis->transform().setLocalEulerAngles(Vec3(0, 35, 0));
    // The body lying on the slope is the animal that fell, in the outfit it wore.
    GameObject* torso = w.createObject("Body", &death->transform());
    torso->transform().setLocalPosition(Vec3(0.1f, 0.25f, 0));
    torso->transform().setLocalEulerAngles(Vec3(-80, 20, 0));
    auto* deathBodyPiece = torso->addComponent<BodyPiece>();
    deathBodyPiece->setFolderAndPostFix("Bodies", "_body");
    GameObject* deathBuiltIn = meshObject(w, "DefaultBody", &torso->transform(), "body_default");
    deathBuiltIn->setActive(false);
    deathBodyPiece->defaultPiece = deathBuiltIn;
    GameObject* deathHead = w.createObject("Head", &death->transform());
    deathHead->transform().setLocalPosition(Vec3(0.25f, 0.3f, 0.85f));
    deathHead->transform().setLocalEulerAngles(Vec3(-70, 0, 25));
    deathHead->addComponent<StringPiece>()->setFolderAndPostFix("Heads", "_head");
    death->setActive(false);

    w.createObject("Abilities", rt)->addComponent<AbilityPiece>();

    GameObject* bubbleRoot = w.createObject("BubbleRoot", rt);
    bubbleRoot->transform().setLocalPosition(Vec3(0, 2.1f, 0));
    auto* speech = root->addComponent<SpeechBubbleController>();
    // These three are set before the controller wakes: its awake() reads bubbleRoot for the
    // bubble's anchor and resting place, and myParent is where the anchor returns after a death
    // has detached it.
    speech->follower = follower;
    speech->bubbleRoot = &bubbleRoot->transform();
    speech->myParent = rt;

    follower->_follower = member;
    follower->mCollider = collider;
    follower->realBody = &real->transform();
    follower->deathBody = &death->transform();
    // Goes through Follower::setAbilities() rather than writing the list, so effects already
    // applied are removed before the swap and the new ones applied in their place.
    loader->setAbilities = [follower](const std::vector<Ability*>& found) { follower->setAbilities(found); };
    // Asked at call time instead of copied, so a flag set on the Follower after the build is still
    // seen.
    loader->isCharacter = [follower] { return follower->isCharacter; };
    // Runs once the pieces of both bodies and the ability piece are in the tree; keep a newly
    // added piece above this call.
    loader->gatherPieces();
    // The default hook is empty, and calling an empty std::function throws, hence the test.
    if (decorate) decorate(w, *root);

    // A spare made ahead stays asleep until it is handed out.
    if (!w.parking()) root->setActive(true);
    return root;
}

// A chain member with no mesh, collider or Follower. It has no fields to fill in, so it needs no
// inactive phase while it is built.
GameObject* buildYetiTarget(engine::World& w) {
    GameObject* o = w.createObject("YetiFollowTarget");
    o->addComponent<CombinedFollow>();
    return o;
}

}  // namespace

// The lambda keeps its own copy of the hook, because the template is built from long after this
// call has returned.
void registerFollowerTemplate(engine::World& world, std::function<void(engine::World&, engine::GameObject&)> decorate) {
    world.registerTemplate("Follower", [decorate](engine::World& w) { return buildFollower(w, decorate); });
    world.registerTemplate(TargetToFollow::YETI_TARGET_TEMPLATE, buildYetiTarget);
}

}  // namespace slopes
