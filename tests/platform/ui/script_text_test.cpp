// Text beyond Latin: the supplementary faces give Thai and Chinese glyphs, Arabic is drawn
// joined and right to left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/kit.h"
#include "platform/ui/text_layout.h"

namespace {

std::vector<uint32_t> codepoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(ui::decodeUtf8(s, i));
    return out;
}

class ScriptText : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Kit::resetForTests();
        ASSERT_TRUE(ui::Kit::get().init());
    }
    void TearDown() override { ui::Kit::resetForTests(); }
};

}  // namespace

TEST_F(ScriptText, TheLeaderboardsNamesDrawAsGlyphsInBothWeights) {
    const int question = ui::Kit::get().font().glyphIndex('?');
    for (bool bold : {false, true}) {
        const ui::Font& font = ui::Kit::get().font(bold);
        for (const char* name : {"Mika", "ليلى", "สมชาย", "王小龙", "Søren", "يوسف", "陈静"}) {
            std::string scratch;
            for (uint32_t cp : codepoints(ui::toVisualOrder(name, scratch))) {
                const int g = font.glyphIndex(cp);
                EXPECT_NE(g, font.glyphIndex('?')) << name << " U+" << std::hex << cp << (bold ? " bold" : "");
                ASSERT_GE(g, 0);
                // The supplementary faces are scaled to the main face's em.
                EXPECT_GT(font.glyph(g).advance, 0.2f) << name;
                EXPECT_LT(font.glyph(g).advance, 1.3f) << name;
            }
        }
    }
    (void)question;
}

TEST(VisualOrder, ArabicJoinsAndRunsRightToLeftWhileTheRestKeepsItsPlace) {
    struct Case {
        const char* text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        // lam (initial), yeh (medial), lam (medial), alef maksura (final); drawn last to first
        {"ليلى", {0xFEF0, 0xFEE0, 0xFEF4, 0xFEDF}},
        // waw joins only backwards, so seen starts a new joined group
        {"يوسف", {0xFED2, 0xFEB3, 0xFEEE, 0xFEF3}},
        // lam-alef becomes one ligature; meem after alef stands alone
        {"سلام", {0xFEE1, 0xFEFC, 0xFEB3}},
        {"لا", {0xFEFB}},
        // Latin and digits keep their order around a right-to-left run with its space
        {"Al يوسف ليلى 42", {'A', 'l', ' ', 0xFEF0, 0xFEE0, 0xFEF4, 0xFEDF, ' ', 0xFED2, 0xFEB3, 0xFEEE, 0xFEF3, ' ', '4', '2'}},
        // each line on its own
        {"لا\nلا", {0xFEFB, '\n', 0xFEFB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string scratch;
        EXPECT_EQ(codepoints(ui::toVisualOrder(c.text, scratch)), c.expected);
    }
    // Colour tags stay whole and in place around the name.
    std::string scratch;
    EXPECT_EQ(std::string(ui::toVisualOrder("[FFCD03FF]لا[-]", scratch)), "[FFCD03FF]\xEF\xBB\xBB[-]");
    // Text without right-to-left letters is passed through as it is, no copy made.
    const std::string latin = "Søren 王小龙 สมชาย";
    EXPECT_EQ(ui::toVisualOrder(latin, scratch).data(), latin.data());
}
