// Large text: labels grow, yet stay inside their rects and keep their words whole.
#include "platform/ui/accessibility.h"
#include "platform/ui/label.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

class TextSizeTest : public UiFixture {
protected:
    void TearDown() override {
        ui::Accessibility::largeText = false;
        UiFixture::TearDown();
    }
    ui::Label* label(const char* text, Vec2 size, float fontSize, ui::Overflow overflow) {
        ui::Label* l = ui::makeLabel(root->gameObject(), "L", text, {0, 0}, size, fontSize);
        l->overflow = overflow;
        return l;
    }
};

}  // namespace

TEST_F(TextSizeTest, LabelsGrowAsFarAsTheirRectsAllow) {
    struct Case {
        const char* what;
        const char* text;
        Vec2 size;
        ui::Overflow overflow;
        float normal, large;  // the font sizes used (0: less than the asked-for size)
    };
    const float big = 50 * ui::Accessibility::LARGE_TEXT_SCALE;
    const Case cases[] = {
        {"room to grow", "PLAY", {600, 200}, ui::Overflow::Wrap, 50, big},
        {"room to grow, shrinking", "PLAY", {600, 200}, ui::Overflow::Shrink, 50, big},
        {"a tight wrapping label stops growing at its rect", "CHARACTERS", {330, 60}, ui::Overflow::Wrap, 50, 0},
        {"a tight shrinking label shrinks", "CHARACTERS", {330, 60}, ui::Overflow::Shrink, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Label* l = label(c.text, c.size, 50, c.overflow);
        EXPECT_FLOAT_EQ(l->effectiveFontSize(), c.normal);
        ui::Accessibility::largeText = true;
        if (c.large > 0)
            EXPECT_FLOAT_EQ(l->effectiveFontSize(), c.large);
        else
            EXPECT_LT(l->effectiveFontSize(), big);
        // Larger than at the normal size where there is room, never smaller, and inside.
        EXPECT_GE(l->effectiveFontSize(), c.normal - 0.01f);
        const Vec2 s = l->textSize();
        EXPECT_LE(s.x, c.size.x + 0.01f);
        EXPECT_LE(s.y, c.size.y + 0.01f);
        EXPECT_EQ(l->lineCount(), 1);
        ui::Accessibility::largeText = false;
        world->destroyImmediate(&l->gameObject());
    }
}

TEST_F(TextSizeTest, ShrinkingKeepsALongWordWholeInsteadOfBreakingIt) {
    // Two lines of height would hold the word broken in two; it must shrink instead.
    ui::Label* l = label("CHARACTERS", {300, 130}, 56, ui::Overflow::Shrink);
    EXPECT_EQ(l->lineCount(), 1);
    EXPECT_LT(l->effectiveFontSize(), 56);
    EXPECT_LE(l->textSize().x, 300.01f);
}
