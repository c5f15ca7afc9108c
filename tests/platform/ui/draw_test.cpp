/*
 * Tests the UI's drawing from the sprite atlas to the finished draw list. The atlas tests read
 * pixels back to see that named sprites are present, soft-edged and distinct. The draw list tests
 * build widgets under the fixture's root, call buildDrawList and check how the result splits into
 * commands. The last one runs a busy screen twice and expects the second run to allocate nothing.
 */
#include <cstdio>

#include "alloc_counter.h"
#include "platform/ui/sprite_art.h"
#include "platform/ui/tween.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::Vec2;

namespace {

const ui::SpriteInfo& sprite(const char* name) {
    const ui::SpriteInfo* s = ui::Kit::get().atlas().find(name);
    EXPECT_NE(s, nullptr) << name;
    // A failed EXPECT does not stop the test, so a missing name still needs something to refer to;
    // being static, this empty sprite outlives the call.
    static ui::SpriteInfo none;
    return s ? *s : none;
}

TEST_F(UiFixture, EveryNamedSpriteIsInTheAtlasAndAntiAliased) {
    const ui::Atlas& atlas = ui::Kit::get().atlas();
    const engine::Image* img = engine::TextureLibrary::get().image(atlas.texture);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->width, atlas.width);
    for (const char* name :
         {"UI-Icon-Check", "UI-Icon-Cross", "UI-Icon-Coin", "UI-Icon-Shield", "UI-Icon-Magnet", "UI-Icon-Snowflake",
          "UI-Icon-Saw", "UI-Icon-ArrowLeft", "UI-Icon-ArrowRight", "UI-Icon-ArrowUp", "UI-Icon-ArrowDown",
          "UI-Icon-Play", "UI-Icon-Pause", "UI-Icon-Gear", "UI-Icon-Cart", "UI-Icon-Star", "UI-Icon-Lock",
          "UI-Icon-Trophy", "UI-Icon-SoundOn", "UI-Icon-SoundOff", "UI-Panel", "UI-Button", "UI-Circle"}) {
        const ui::SpriteInfo& s = sprite(name);
        // Read the sprite's texels back out of the atlas.
        int x0 = static_cast<int>(std::lround(s.uv0.x * static_cast<float>(img->width)));
        // Texture v grows upwards while image rows count from the top, so the sprite's upper edge
        // uv1.y gives its first row: uv1.y = 1 is row 0, and 0.75 in a 1024-row atlas is row 256.
        int y0 = static_cast<int>(std::lround((1.0f - s.uv1.y) * static_cast<float>(img->height)));
        int w = static_cast<int>(s.pixelSize.x), h = static_cast<int>(s.pixelSize.y);
        int opaque = 0, clear = 0, edge = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // Four bytes to a pixel, with alpha the last of them.
                uint8_t a = img->rgba[(static_cast<size_t>(y) * static_cast<size_t>(img->width) + static_cast<size_t>(x)) * 4 + 3];
                opaque += a == 255;
                clear += a == 0;
                edge += a > 0 && a < 255;
            }
        int total = w * h;
        // For a 100 by 100 sprite this asks for more than 1000 opaque and more than 200 clear
        // pixels. The edge limit below is a fixed count, whatever the size.
        EXPECT_GT(opaque, total / 10) << name;  // a real shape
        EXPECT_GT(clear, total / 50) << name;   // with space around it
        EXPECT_GT(edge, 40) << name;            // and soft edges
    }
    EXPECT_TRUE(sprite("UI-Panel").sliced());
}

TEST_F(UiFixture, IconsDifferFromEachOther) {
    std::vector<ui::SpriteArt> art = ui::drawSpriteArt();
    for (size_t i = 0; i < art.size(); ++i)
        for (size_t j = i + 1; j < art.size(); ++j)
            if (art[i].image.width == art[j].image.width && art[i].image.height == art[j].image.height) {
                EXPECT_NE(art[i].image.rgba, art[j].image.rgba) << art[i].name << " vs " << art[j].name;
            }
}

TEST_F(UiFixture, OneScreenOfSpritesAndTextIsOneDrawCommand) {
    ui::makePanel(root->gameObject(), "Panel", {0, 0}, {800, 600});
    ui::makeButton(root->gameObject(), "Play", "PLAY", {0, -200}, {300, 120});
    ui::makeButton(root->gameObject(), "Ok", "UI-Icon-Check", {0, 200}, {150, 150});
    ui::makeLabel(root->gameObject(), "Title", "SLOPES", {0, 400}, {600, 100}, 80);
    engine::DrawList2D list;
    ui::buildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, ui::Kit::get().atlas().texture);
    EXPECT_EQ(list.commands[0].indexCount, list.indices.size());
    EXPECT_FALSE(list.commands[0].clip);
}

TEST_F(UiFixture, ClippedChildrenGetTheirOwnCommandWithThePanelsPixelRect) {
    setScreen({540, 960});
    ui::Sprite* panel = ui::makePanel(root->gameObject(), "Panel", {0, 0}, {400, 200}, {1, 1, 1, 1}, "UI-Panel", true);
    ui::makeSprite(panel->gameObject(), "Inside", "UI-White", {0, 0}, {100, 100});
    ui::makeSprite(panel->gameObject(), "FarOutside", "UI-White", {900, 0}, {100, 100});
    engine::DrawList2D list;
    ui::buildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_TRUE(list.commands[1].clip);
    const ui::Rect& c = list.commands[1].clipRect;
    // The panel is 400 by 200 units and this screen shows them at half size, so it covers 200 by
    // 100 pixels round the middle, x = 270.
    EXPECT_NEAR(c.x, 270 - 100, 0.01f);
    EXPECT_NEAR(c.width, 200, 0.01f);
    EXPECT_NEAR(c.height, 100, 0.01f);
    // One quad is two triangles, so six indices; twelve would mean both children were drawn.
    EXPECT_EQ(list.commands[1].indexCount, 6u);  // the far one is culled
}

TEST_F(UiFixture, SteadyStateFramesDoNotAllocate) {
    ui::makePanel(root->gameObject(), "Panel", {0, 0}, {800, 600});
    ui::Label* counter = ui::makeLabel(root->gameObject(), "Coins", "0", {0, 500}, {400, 100}, 60);
    ui::Button* play = ui::makeButton(root->gameObject(), "Play", "PLAY", {0, -200}, {300, 120});
    ui::ScrollList* list = ui::makeScrollList(root->gameObject(), "List", {0, -600}, {800, 220}, {200, 200});
    for (int i = 0; i < 8; ++i) ui::makeButton(list->content(), "I" + std::to_string(i), "UI-Icon-Star", {0, 0}, {180, 180});
    ui::Widget* spinner = ui::makeWidget(root->gameObject(), "Spinner", {300, 300}, {50, 50});
    auto* pulse = spinner->gameObject().addComponent<ui::TweenScale>();
    pulse->to = engine::Vec3(1.5f);
    pulse->style = ui::Tween::Style::PingPong;
    pulse->playForward();
    list->centerOn(list->content().transform().child(5)->gameObject(), 4);

    engine::DrawList2D draw;
    char text[16];
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The number runs from 0 to 96 and starts again, so the label changes on every frame,
            // and the measured run shows only texts that the warm-up has already shown.
            std::snprintf(text, sizeof text, "%d", i % 97);
            counter->setText(text);
            // The centre of the Play button, 200 below the middle of the screen. A finger goes
            // down on every 20th frame and lifts ten frames later, which makes six taps in a run
            // of 120.
            Vec2 at{540, 960 - 200};
            frame([&](engine::Input& in) {
                if (i % 20 == 0) in.touchDown(0, at);
                if (i % 20 == 10) in.touchUp(0, at);
            });
            ui::buildDrawList(draw);
        }
    };
    run(120);  // warm up: buffers reach their size
    long made = testsupport::countAllocations([&] { run(120); });
    EXPECT_EQ(made, 0);
    // Guards against a hollow pass: a screen that drew nothing would not allocate either.
    EXPECT_GT(draw.vertices.size(), 0u);
    (void)play;
}

}  // namespace
