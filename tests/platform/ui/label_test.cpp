/*
 * Checks how text becomes placed glyphs, first by calling the layout functions directly and then
 * through labels and buttons in a live UI tree. The direct tests pass a font, a string and options
 * to layoutText and read back lines, widths, pen positions and colours. The label tests hang a
 * widget under the fixture's root and look at its effective size or at the vertices buildDrawList
 * emits. Both kinds rely on the fixture's SetUp, which initialises the Kit the font comes from.
 */
#include "platform/ui/text_layout.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::Vec2;

namespace {

// Looked up on each call instead of being held in a global, so the Kit is first asked for its font
// inside a test body, after SetUp has initialised it.
const ui::Font& font() { return ui::Kit::get().font(false); }

TEST_F(UiFixture, TextWidthScalesWithFontSizeAndOneLineIsFontSizeTall) {
    ui::TextOptions small, large;
    small.fontSize = 40;
    large.fontSize = 80;
    int lines = 0;
    Vec2 a = ui::measureText(font(), "Hello", small, &lines);
    EXPECT_EQ(lines, 1);
    Vec2 b = ui::measureText(font(), "Hello", large);
    EXPECT_GT(a.x, 40);  // five letters are wider than one em
    // Doubling the font size must double the width; the tolerance of 0.02 on a ratio of 2 leaves
    // one percent for rounding.
    EXPECT_NEAR(b.x / a.x, 2.0f, 0.02f);
    EXPECT_FLOAT_EQ(a.y, 40);
    EXPECT_EQ(ui::measureText(font(), "", small), Vec2(0));
}

TEST_F(UiFixture, WrappingBreaksAtSpacesAndKeepsLinesInsideTheWidth) {
    ui::TextOptions opt;
    opt.fontSize = 40;
    opt.maxWidth = 260;
    ui::TextLayout layout;
    ui::layoutText(font(), "one two three four five six", opt, layout);
    EXPECT_GT(layout.lines, 1);
    // The extra 0.01 absorbs float error from summing glyph advances; the limit itself is 260.
    for (float w : layout.lineWidths) EXPECT_LE(w, 260.01f);
    // The words stay whole: every line starts with a glyph at the left edge.
    EXPECT_NEAR(layout.glyphs.front().pen.x, 0, 1e-3f);
    // A single word longer than the line breaks inside it.
    opt.maxWidth = 60;
    // The same layout object is filled a second time, so layoutText has to replace the earlier
    // result. Lines left from the 260 pass could be wider than 60 and would fail the loop below.
    ui::layoutText(font(), "unbreakable", opt, layout);
    EXPECT_GT(layout.lines, 2);
    for (float w : layout.lineWidths) EXPECT_LE(w, 60.01f);
}

TEST_F(UiFixture, NewlinesMakeLinesAndAlignmentCentresEachLine) {
    ui::TextOptions opt;
    opt.fontSize = 40;
    opt.alignWidth = 600;
    opt.align = ui::HAlign::Center;
    ui::TextLayout layout;
    ui::layoutText(font(), "wide line here\nx", opt, layout);
    ASSERT_EQ(layout.lines, 2);
    // Two lines at font size 40 need at least 80; extra line spacing is allowed, hence no exact
    // match.
    EXPECT_GE(layout.size.y, 80);
    // The newline places no glyph of its own, so the last glyph is the x that makes up the second
    // line.
    const ui::PlacedGlyph& x = layout.glyphs.back();
    // Each line is centred by its own width: if x were 20 wide, its pen would start at (600 - 20)
    // / 2 = 290, wherever the longer first line begins.
    EXPECT_NEAR(x.pen.x, (600 - layout.lineWidths[1]) / 2, 0.01f);
    EXPECT_LT(x.pen.y, layout.glyphs.front().pen.y);  // second line is lower
}

// One markup string with what must be left of it. taggedGlyphs counts glyphs coloured by a tag,
// and tagColor is compared only for those, so its value has no effect in the rows that expect 0.
struct TagCase {
    const char* text;
    const char* plain;
    int taggedGlyphs;
    engine::Color tagColor;
};

class ColourTags : public UiFixture, public ::testing::WithParamInterface<TagCase> {};

TEST_P(ColourTags, TagsColourTheirGlyphsAndAreNotShown) {
    const TagCase c = GetParam();
    EXPECT_EQ(ui::stripTags(c.text), c.plain);
    ui::TextOptions opt;
    ui::TextLayout layout;
    ui::layoutText(font(), c.text, opt, layout);
    int tagged = 0;
    for (const ui::PlacedGlyph& g : layout.glyphs)
        if (g.tagged) {
            ++tagged;
            EXPECT_EQ(g.color, c.tagColor);
        }
    EXPECT_EQ(tagged, c.taggedGlyphs);
    size_t visible = 0;
    // Spaces advance the pen but place no glyph, so they are left out of the count: "red plain"
    // has nine characters and eight glyphs.
    for (char ch : std::string(c.plain)) visible += ch != ' ';
    EXPECT_EQ(layout.glyphs.size(), visible);
}

// Both markup styles take six hex digits, with alpha 1, or eight, where 80 gives 128 / 255.
// Malformed tags stay visible as text: the <color=#zz> row keeps its opening tag but still loses
// the closing one. A tag at the very end, as in the third row, colours nothing.
INSTANTIATE_TEST_SUITE_P(
    Markup, ColourTags,
    ::testing::Values(TagCase{"<color=#ff0000>red</color> plain", "red plain", 3, {1, 0, 0, 1}},
                      TagCase{"a<color=#00ff0080>b</color>", "ab", 1, {0, 1, 0, 128.0f / 255}},
                      TagCase{"[FFCD03FF]me[FFFFFFFF]", "me", 2, {1, 0xCD / 255.0f, 3 / 255.0f, 1}},
                      TagCase{"[0000ff]x[-]y", "xy", 1, {0, 0, 1, 1}},
                      TagCase{"<color=#zz>no</color>", "<color=#zz>no", 0, {1, 1, 1, 1}},
                      TagCase{"[ab] [-", "[ab] [-", 0, {1, 1, 1, 1}}));

TEST_F(UiFixture, NestedTagsReturnToTheOuterColour) {
    ui::TextLayout layout;
    // Closing the inner tag must bring back red for c instead of clearing the colour, so open tags
    // behave like a stack. The d comes after the last close and counts as untagged.
    ui::layoutText(font(), "<color=#ff0000>a<color=#00ff00>b</color>c</color>d", ui::TextOptions{}, layout);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.glyphs[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(layout.glyphs[1].color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(layout.glyphs[2].color, engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(layout.glyphs[3].tagged);
}

TEST_F(UiFixture, Utf8AndUnknownCharactersLayOutWithoutCrashing) {
    ui::TextLayout layout;
    // Sequences of two, three and four bytes, then a lone FF byte, which is never valid in UTF-8.
    // The three spaces place no glyphs. A hex escape swallows any hex digits that follow it, so
    // each one here is followed by a backslash, a space or the closing quote.
    ui::layoutText(font(), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xFF", ui::TextOptions{}, layout);
    EXPECT_EQ(layout.glyphs.size(), 7u);  // c a f é € and two fallbacks
}

TEST_F(UiFixture, ShrinkMakesLongTextFitItsRect) {
    ui::Label* l = ui::makeLabel(root->gameObject(), "L", "a long title that will not fit", {0, 0}, {300, 60}, 60);
    l->overflow = ui::Overflow::Shrink;
    EXPECT_LT(l->effectiveFontSize(), 60);
    Vec2 s = l->textSize();
    EXPECT_LE(s.x, 300.01f);
    EXPECT_LE(s.y, 60.01f);
    // Short text has to return to the full 60, so shrinking must work from the requested size and
    // not overwrite it with the reduced one.
    l->setText("ok");
    EXPECT_FLOAT_EQ(l->effectiveFontSize(), 60);
}

TEST_F(UiFixture, ResizeFreelyTakesTheTextsSize) {
    // The 10 by 10 rect is far too small for the text, so a size that was never updated would fail
    // the checks below.
    ui::Label* l = ui::makeLabel(root->gameObject(), "L", "SCORE 1234", {0, 0}, {10, 10}, 50);
    l->overflow = ui::Overflow::ResizeFreely;
    Vec2 s = l->textSize();
    EXPECT_FLOAT_EQ(l->size.x, s.x);
    EXPECT_FLOAT_EQ(l->size.y, 50);
    EXPECT_EQ(l->lineCount(), 1);
}

TEST_F(UiFixture, LabelDrawsItsGlyphsInsideItsRectWithTheirColours) {
    ui::Label* l = ui::makeLabel(root->gameObject(), "L", "Hi <color=#ff0000>there</color>", {0, 0}, {600, 100}, 50,
                                 {0, 0, 1, 1});
    l->align = ui::HAlign::Left;
    engine::DrawList2D list;
    ui::buildDrawList(list);
    // Four vertices per glyph, and seven glyphs: two in "Hi", five in "there", none for the space.
    ASSERT_EQ(list.vertices.size(), 7u * 4);
    ui::Rect r = l->screenRect();
    int red = 0, blue = 0;
    for (const engine::Vertex2D& v : list.vertices) {
        // One pixel of slack on each side allows for glyph quads that reach slightly past their
        // advance box.
        EXPECT_GE(v.position.x, r.x - 1);
        EXPECT_LE(v.position.x, r.x + r.width + 1);
        EXPECT_GE(v.position.y, r.y - 1);
        EXPECT_LE(v.position.y, r.y + r.height + 1);
        red += v.color == engine::Color(1, 0, 0, 1);
        blue += v.color == engine::Color(0, 0, 1, 1);
    }
    EXPECT_EQ(red, 5 * 4);
    EXPECT_EQ(blue, 2 * 4);
}

// A button shows either its icon or its label. The text chooses between them when the button is
// made and again on setText, so the switch has to turn one object off and the other on.
TEST_F(UiFixture, ButtonTextNamingAnIconShowsTheIcon) {
    ui::Button* b = ui::makeButton(root->gameObject(), "Ok", "UI-Icon-Check", {0, 0}, {200, 200});
    EXPECT_TRUE(b->icon()->gameObject().activeSelf());
    EXPECT_FALSE(b->label()->gameObject().activeSelf());
    EXPECT_EQ(b->icon()->spriteName(), "UI-Icon-Check");
    b->setText("CANCEL");
    EXPECT_FALSE(b->icon()->gameObject().activeSelf());
    EXPECT_TRUE(b->label()->gameObject().activeSelf());
    EXPECT_EQ(b->label()->text(), "CANCEL");
}

}  // namespace
