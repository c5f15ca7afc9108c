// The attention effect after a refused purchase: lights run along and back, a label blinks.
#include "scoring/more_coins_effects.h"

#include "scoring_fixture.h"

using namespace slopes;
using scoringtest::ScoringTest;

namespace {

class MoreCoinsTest : public ScoringTest {
protected:
    MoreCoinsEffects* fx = nullptr;
    std::vector<engine::GameObject*> lights;
    engine::GameObject* label = nullptr;

    void SetUp() override {
        ScoringTest::SetUp();
        engine::World& w = engine::world();
        engine::GameObject* o = w.createObject("MoreCoins");
        fx = o->addComponent<MoreCoinsEffects>();
        for (int i = 0; i < 4; ++i) lights.push_back(w.createObject("Light"));
        label = w.createObject("Blink");
        fx->effects = lights;
        fx->blinkingLabel = label;
    }
    int lit() const {
        int n = 0;
        for (engine::GameObject* l : lights) n += l->activeSelf() ? 1 : 0;
        return n;
    }
    // Steps `seconds` in frames of 10 ms, noting the most lights lit at once.
    int stepFor(float seconds) {
        int most = 0;
        for (int i = 0; i < static_cast<int>(seconds / 0.01f + 0.5f); ++i) {
            engine::world().step(0.01f, 0.01f);
            most = std::max(most, lit());
        }
        return most;
    }
};

TEST_F(MoreCoinsTest, LightsSweepTwiceAndTheLabelBlinksFourTimes) {
    engine::world().step(0.01f, 0.01f);
    fx->playEffects();
    // First sweep: one more light every 0.05 s until all four are lit.
    EXPECT_EQ(stepFor(0.17f), 4);
    // Switched off from the first, the last stays lit.
    stepFor(0.15f);
    EXPECT_EQ(lit(), 1);
    EXPECT_TRUE(lights.back()->activeSelf());
    // The label: on for 0.5 s, off for a third of a second, four times.
    int blinks = 0;
    bool was = label->activeSelf();
    for (int i = 0; i < 400; ++i) {
        engine::world().step(0.01f, 0.01f);
        if (label->activeSelf() && !was) ++blinks;
        was = label->activeSelf();
    }
    EXPECT_EQ(blinks + 1, 4) << "the first blink began at once";
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(MoreCoinsTest, NothingPlaysWhileHidden) {
    fx->gameObject().setActive(false);
    fx->playEffects();
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(label->activeSelf());
}

}  // namespace
