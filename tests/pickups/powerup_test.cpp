/*
 * Follows one powerup from reset to collection: its looks start hidden, choosing an id shows the
 * matching one, and taking it announces that id once. The object is wired by hand from plain game
 * objects, and a listener on the static powerUpTriggered event gathers the ids.
 */
#include <vector>

#include "pickups/powerup_object.h"
#include "pickups_fixture.h"

namespace slopes::testing {
namespace {

using PowerupTest = PickupsTest;

TEST_F(PowerupTest, TakenOnceItAnnouncesItsIdAndShowsOnlyItsLook) {
    engine::GameObject* o = engine::world().createObject("Powerup");
    o->transform().setPosition(engine::Vec3(0, 0, 100));
    auto* p = o->addComponent<PowerupObject>();
    p->meshTransform = &engine::world().createObject("Mesh", &o->transform())->transform();
    // The order matters: the looks are picked by index, and convertToCoins shows the second.
    for (const char* name : {"ScoreLook", "CoinsLook"}) p->visuals.push_back(engine::world().createObject(name, &o->transform()));
    p->resetItem();
    EXPECT_FALSE(p->visuals[0]->activeSelf());
    EXPECT_FALSE(p->visuals[1]->activeSelf());
    EXPECT_NEAR(p->meshTransform->localEulerAngles().y, 180, 1e-2f);
    p->setTargetId(Powerups::PowerupId::convertToCoins);
    EXPECT_FALSE(p->visuals[0]->activeSelf());
    EXPECT_TRUE(p->visuals[1]->activeSelf());

    // Static so that the lambda can use it without a capture; its address doubles as the owner key
    // for removal.
    static std::vector<Powerups::PowerupId> taken;
    taken.clear();
    PowerupObject::powerUpTriggered.add(&taken, [](Powerups::PowerupId id) { taken.push_back(id); });
    p->activate();
    p->collect();
    // A second collect must not announce again.
    p->collect();
    PowerupObject::powerUpTriggered.removeOwner(&taken);
    EXPECT_EQ(taken, std::vector<Powerups::PowerupId>{Powerups::PowerupId::convertToCoins});
    // Taking a powerup adds no coins, even one concerned with coins.
    EXPECT_FLOAT_EQ(CollectedCoins::totalCollected(), 0.0f);
}

}  // namespace
}  // namespace slopes::testing
