#include <gtest/gtest.h>

#include "course/level.h"
#include "course/set_looks.h"
#include "platform/engine/world.h"

namespace slopes::testing {
namespace {

// The look changes when the skier reaches the first piece of a new set, not when the
// course lays it 25 units ahead, and it blends there instead of jumping.
TEST(SetLooks, TheLookChangesWhereTheSkierReachesANewSetAndBlends) {
    engine::World::reset();
    engine::Vec3 skier(0);
    LevelHooks::characterPosition = [&] { return skier; };
    int applied = 0;
    CourseLook last;
    CourseLookHooks::apply = [&](const CourseLook& l) {
        ++applied;
        last = l;
    };
    auto* looks = engine::world().createObject("Course")->addComponent<SetLooks>();
    looks->resetTo(3);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(last.fogColor, courseLookOfSet(3).fogColor);
    looks->pieceLaid(3, -60);  // same set: nothing to do
    looks->pieceLaid(4, -300);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine::world().step(0.1f, 0.1f);
    };
    skier.z = -290;
    step(5);
    EXPECT_EQ(looks->shownSet(), 3);
    skier.z = -301;
    step(1);
    EXPECT_EQ(looks->shownSet(), 4);
    // Half-way through the blend the fog is neither the old nor the new.
    step(11);
    EXPECT_NE(last.fogColor, courseLookOfSet(3).fogColor);
    EXPECT_NE(last.fogColor, courseLookOfSet(4).fogColor);
    step(20);
    EXPECT_EQ(last.fogColor, courseLookOfSet(4).fogColor);
    const int settled = applied;
    step(10);
    EXPECT_EQ(applied, settled) << "a settled look is not applied again every frame";
    CourseLookHooks::apply = nullptr;
    LevelHooks::characterPosition = nullptr;
    engine::World::reset();
}

// Every set has a look of its own.
TEST(SetLooks, EverySetLooksDifferent) {
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            const CourseLook &la = courseLookOfSet(a), &lb = courseLookOfSet(b);
            EXPECT_FALSE(la.fogColor == lb.fogColor && la.snowTint == lb.snowTint && la.sunColor == lb.sunColor) << a << " and " << b;
        }
}

}  // namespace
}  // namespace slopes::testing
