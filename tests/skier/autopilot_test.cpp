#include <cmath>

#include "platform/engine/physics.h"
#include "skier/autopilot.h"
#include "skier_fixture.h"

namespace slopes::testing {
namespace {

using engine::Vec3;

class AutopilotTest : public SkierScene {
protected:
    void place(int layer, Vec3 at, float radius = 0.6f) {
        engine::GameObject* o = engine::world().createObject("thing");
        o->layer = layer;
        o->addComponent<engine::SphereCollider>()->radius = radius;
        o->transform().setPosition(at);
    }
    Autopilot pilot{42};
};

TEST_F(AutopilotTest, SteersAroundWhatLiesAheadAndTowardsCoins) {
    struct Case {
        const char* what;
        int layer;
        Vec3 at;
        bool avoid;  // else: go for it
    };
    const Case cases[] = {
        {"tree straight ahead", engine::kLayerStaticObstacles, Vec3(0, 0.5f, -8), true},
        {"groomer ahead", engine::kLayerMovingObstacles, Vec3(0.5f, 0.5f, -5), true},
        {"coin to the side", engine::kLayerCollectables, Vec3(2.5f, 0.5f, -6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        place(c.layer, c.at);
        step();  // colliders join the physics when enabled
        const float x = pilot.chooseTarget(engine::world(), Vec3(0), 0);
        if (c.avoid)
            EXPECT_GT(std::abs(x - c.at.x), 1.2f);
        else
            EXPECT_NEAR(x, c.at.x, 0.6f);
        TearDown();
    }
}

TEST_F(AutopilotTest, AnEmptySlopeKeepsItsTarget) {
    EXPECT_FLOAT_EQ(pilot.chooseTarget(engine::world(), Vec3(1, 0, 0), 1), 0);
}

}  // namespace
}  // namespace slopes::testing
