/*
 * Covers the path of a buddy pickup: which kinds are offered, the trigger that hands one over, the
 * object that follows a target, and the speech bubble with its texts. The chooser is static and
 * hears about buddies through the ability events, so the tests drive it by invoking those events.
 * The bubble tests build a camera, a canvas and a head in BubbleScene, then compare the bubble's
 * place with the head's place on the same canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "buddies/collectable_characters.h"
#include "buddies/look_follow.h"
#include "buddies/speech_bubble.h"
#include "characters/ability.h"
#include "platform/engine/physics.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/ui_root.h"

using namespace slopes;

namespace {

class BuddyPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        // Cleared before initialize(), which ties the chooser to these events; clearing afterwards
        // would cut it off from them.
        Ability::abilityActivatedEvent.clear();
        Ability::abilityDeActivatedEvent.clear();
        CollectableCharacters::initialize();
    }
    void TearDown() override {
        CollectableCharacters::uninstall();
        BuddyEvents::characterCollectionTriggeEvent.clear();
    }
    // Sorts a copy, so a test can compare the contents without depending on the order of the list
    // or changing it.
    static std::vector<int> sorted() {
        std::vector<int> v = CollectableCharacters::availablePowerups;
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(BuddyPickupTest, AKindSkiingInTheChainIsNotOffered) {
    Ability::abilityActivatedEvent.invoke(CharacterAbility::CoinMagnetRadius);
    Ability::abilityActivatedEvent.invoke(CharacterAbility::None);
    // The five kinds have the indexes 0 to 4, and CoinMagnetRadius is index 2. None takes nothing
    // off the list.
    EXPECT_EQ(sorted(), (std::vector<int>{0, 1, 3, 4}));
    // The choice is random, so it is drawn many times: with five equal chances, 40 draws would
    // miss index 2 about once in 7500 runs.
    for (int i = 0; i < 40; ++i) {
        CollectableCharacters::setNextRandom();
        EXPECT_NE(CollectableCharacters::nextCollectableCharacter, 2);
    }
    Ability::abilityDeActivatedEvent.invoke(CharacterAbility::CoinMagnetRadius);
    Ability::abilityDeActivatedEvent.invoke(CharacterAbility::CoinMagnetRadius);  // never twice
    EXPECT_EQ(sorted(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The values 1 to 5 are all the kinds, so nothing is left to offer.
    for (int k = 1; k <= 5; ++k) Ability::abilityActivatedEvent.invoke(static_cast<CharacterAbility>(k));
    EXPECT_FALSE(CollectableCharacters::powerupsAvailable());
}

TEST_F(BuddyPickupTest, APickupTouchedTwiceGivesOneBuddy) {
    engine::GameObject* o = engine::world().createObject("Spawner");
    auto* trigger = o->addComponent<CollectableCharacterTrigger>();
    trigger->index = 3;
    // Static so that the handler, which captures nothing, can reach it; its address also serves as
    // the owner key of the event.
    static std::vector<int> given;
    given.clear();
    CollectableCharacterTrigger::characterCollectionTriggeEvent.add(&given, [](int i) { given.push_back(i); });
    trigger->resetItem();
    trigger->activate();
    trigger->collect();
    trigger->collect();
    EXPECT_EQ(given, std::vector<int>{3});
}

TEST_F(BuddyPickupTest, LookFollowKeepsItsDistanceFacingTheTarget) {
    engine::GameObject* target = engine::world().createObject("Target");
    target->transform().setPosition(engine::Vec3(1, 0, -5));
    engine::GameObject* o = engine::world().createObject("Follower");
    o->transform().setPosition(engine::Vec3(1, 0, 5));
    auto* look = o->addComponent<LookFollow>();
    look->target = &target->transform();
    look->magnitude = 2;
    engine::world().step(1.0f / 60, 1.0f / 60);
    // The follower starts at z = 5 and the target is at z = -5. A distance of 2, kept on the side
    // it came from, puts it at z = -3.
    EXPECT_NEAR(glm::distance(o->transform().position(), engine::Vec3(1, 0, -3)), 0, 1e-4f);
    const engine::Vec3 forward = o->transform().rotation() * engine::Vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, -1, 1e-4f);
    // On top of its target: no line to keep, and no NaN.
    o->transform().setPosition(target->transform().position());
    engine::world().step(1.0f / 60, 1.0f / 60);
    EXPECT_FALSE(std::isnan(o->transform().position().x));
}

TEST_F(BuddyPickupTest, ABubblesCaptionSaysWhatTheReadoutGains) {
    struct Case {
        const char* what;
        float value, weight;
        const char* text;
    };
    // The number is value times weight: 1.2 by 2 gives 2.4. A whole result has no decimal, so 2.0
    // by 2 reads +4.
    const Case cases[] = {{"COINS", 1.0f, 2, "COINS +2"}, {"COINS", 1.2f, 2, "COINS +2.4"},
                          {"SCORE", 1.0f, 1, "SCORE +1"}, {"SCORE", 2.5f, 1, "SCORE +2.5"},
                          {"COINS", 2.0f, 2, "COINS +4"}};
    for (const Case& c : cases) {
        char buffer[24];
        formatContribution(c.what, c.value, c.weight, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

// A camera at the origin looking down +Z onto a 720x1280 screen, and a bubble over `at`.
struct BubbleScene {
    engine::Camera* camera = nullptr;
    SpeechBubble* bubble = nullptr;
    ui::UIRoot* canvas = nullptr;
    engine::GameObject* head = nullptr;
    BubbleScene() {
        engine::GameObject* cam = engine::world().createObject("camera");
        camera = cam->addComponent<engine::Camera>();
        // Matches the 720 x 1280 canvas below, so that the camera and the canvas agree on where
        // the head is.
        camera->aspect = 720.0f / 1280.0f;
        engine::Camera::setMain(camera);
        bubble = SpeechBubble::create(engine::world());
        // Looked up only after create(), which brings the canvas into the world.
        canvas = engine::world().find("SpeechBubbles")->getComponent<ui::UIRoot>();
        canvas->setScreenSize({720, 1280});
        head = engine::world().createObject("head");
        bubble->anchor = &head->transform();
    }
    // Returns the place straight after playText, with no frame in between, so the bubble must be
    // placed by that call and not by a later update.
    ui::Vec2 show(engine::Vec3 at) {
        head->transform().setPosition(at);
        bubble->playText("1.0X", true, "COINS +2");
        return ui::widgetOf(bubble->gameObject())->position();
    }
    // Goes from world to screen pixels to root units, the units in which the bubble's position is
    // given.
    ui::Vec2 headOnScreen() const {
        const engine::Vec3 p = camera->worldToScreenPoint(head->transform().position(), canvas->screenSize());
        return canvas->screenToRoot(ui::Vec2(p.x, p.y));
    }
};

TEST_F(BuddyPickupTest, ABubbleStaysWholeOnTheScreenWhereverItsSkierIs) {
    BubbleScene scene;
    // Half the root (1080 x 1920) less half the bubble (250 x 140) and its margin.
    const float maxX = 540 - 125 - 16, maxY = 960 - 70 - 16;
    // One head in the middle, then one far out to the left, right, top, bottom and towards a
    // corner.
    const engine::Vec3 heads[] = {{0, 0, 10}, {-40, 0, 10}, {40, 0, 10}, {0, 30, 10}, {0, -30, 10}, {60, 60, 10}};
    for (const engine::Vec3& at : heads) {
        const ui::Vec2 p = scene.show(at);
        EXPECT_LE(std::abs(p.x), maxX + 0.01f) << at.x << "," << at.y;
        EXPECT_LE(std::abs(p.y), maxY + 0.01f) << at.x << "," << at.y;
    }
    // In the middle it hangs beside and above the head, untouched.
    const ui::Vec2 p = scene.show({0, 0, 10});
    const ui::Vec2 h = scene.headOnScreen();
    EXPECT_NEAR(p.x, h.x + 75, 0.01f);
    // The bubble is 140 high and its position is its centre, so 70 up puts its lower edge level
    // with the head.
    EXPECT_NEAR(p.y, h.y + 70, 0.01f);
}

TEST_F(BuddyPickupTest, ABubbleStepsAsideForAPanelItKeepsClearOf) {
    BubbleScene scene;
    ui::UIRoot* hud = ui::makeRoot(engine::world(), "Hud", 0);
    hud->setScreenSize({720, 1280});
    // A panel just where the bubble would hang, right of the head.
    ui::Widget* panel = ui::makeWidget(hud->gameObject(), "Panel", {200, 70}, {260, 200});
    panel->gameObject().addComponent<BubbleKeepOut>();
    hud->layout();
    // The panel spans x 70 to 330 and the head is at 0. On the right the bubble would span -50 to
    // 200 and run into it; on the left it spans -200 to 50 and is clear.
    const ui::Vec2 aside = scene.show({0, 0, 10});
    const ui::Vec2 h = scene.headOnScreen();
    EXPECT_NEAR(aside.x, h.x - 75, 0.01f) << "it should take the head's other side";
    // Gone (disabled), it no longer pushes.
    panel->gameObject().setActive(false);
    EXPECT_NEAR(scene.show({0, 0, 10}).x, h.x + 75, 0.01f);
    // Both sides covered: it drops below the panel.
    panel->gameObject().setActive(true);
    // Now 900 wide about the middle, it covers x -450 to 450, so changing sides no longer helps.
    panel->size = {900, 200};
    panel->setPosition({0, 70});
    hud->layout();
    const ui::Vec2 below = scene.show({0, 0, 10});
    // The panel's lower edge is at 70 - 100 = -30, and the margin of 16 makes it -46. The bubble's
    // upper edge must not be above that, so its centre is at -116 or lower.
    EXPECT_LE(below.y + 70, 70 - 100 - 16 + 0.01f);
}

TEST_F(BuddyPickupTest, MultipliersReadWithOneDecimal) {
    // Unlike the caption, a multiplier keeps its decimal when it is whole.
    const std::pair<float, const char*> cases[] = {{1.5f, "1.5X"}, {1.0f, "1.0X"}, {2.2f, "2.2X"}, {7.0f, "7.0X"}};
    for (auto [value, text] : cases) {
        char buffer[16];
        formatMultiplier(value, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text);
    }
}

}  // namespace
