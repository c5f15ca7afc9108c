// Damaged and cut fonts are refused before the rasteriser reads them, and the kit falls
// back to another copy of the face or says why it has none.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "platform/ui/atlas.h"
#include "platform/ui/font.h"
#include "platform/ui/font_check.h"
#include "platform/ui/kit.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string& regularPath() {
    static const std::string path = engine::Resources::root() + "/fonts/DejaVuSans.ttf";
    return path;
}

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Font files are big-endian. There is no bounds check, so at + 3 must lie inside b.
std::uint32_t u32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, std::uint16_t(v >> 16));
    put16(b, at + 2, std::uint16_t(v));
}

// Where the directory entry of a table is, and where the table starts.
std::size_t entryOf(const Bytes& font, const char* tag) {
    // The table count is the 16-bit number at offset 4. Entries of 16 bytes follow the 12-byte
    // header: the tag first, the table's offset at 8 and its length at 12.
    const std::size_t count = std::size_t(font[4]) << 8 | font[5];
    for (std::size_t i = 0; i < count; ++i)
        if (std::string(font.begin() + 12 + 16 * i, font.begin() + 16 + 16 * i) == tag) return 12 + 16 * i;
    ADD_FAILURE() << "no table " << tag;
    // Zero is the font's header, not an entry. The test has already failed by then, but its later
    // reads and writes stay inside the font.
    return 0;
}
std::size_t tableOf(const Bytes& font, const char* tag) { return u32(font, entryOf(font, tag) + 8); }

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "slopes-font-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer, and
        // path can be taken only after the call.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path = pattern;
    }
    ~ScratchDir() {
        // With an error code remove_all reports failure through it instead of throwing a
        // filesystem error, which must not leave a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string write(const std::string& name, const Bytes& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the file is flushed
        // before a caller opens the returned path.
        std::ofstream(path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
        return (path / name).string();
    }
    fs::path path;
};

TEST(FontCheck, CutAndDamagedFontsAreRefusedWholeOnesLoad) {
    const Bytes whole = readAll(regularPath());
    // The cuts below copy up to 300,000 bytes from the start, and a shorter font would send those
    // iterators past its end.
    ASSERT_GT(whole.size(), 400'000u);
    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // 11 bytes end inside the header, and 12 hold the header but no directory entry. The last
    // length loses a single byte, so even a nearly whole file must be refused.
    for (std::size_t length : {std::size_t(0), std::size_t(11), std::size_t(12), std::size_t(100), std::size_t(1024),
                               tableOf(whole, "cmap") + 64, std::size_t(300'000), whole.size() - 1})
        cases.push_back({"cut to " + std::to_string(length) + " bytes", Bytes(whole.begin(), whole.begin() + long(length))});
    // Each change works on a fresh copy of the whole font, so a case carries just one fault and a
    // refusal can be put down to it.
    auto damaged = [&](std::string what, auto change) {
        Bytes b = whole;
        change(b);
        cases.push_back({std::move(what), std::move(b)});
    };
    // Offset plus length wraps in 32 bits for a table longer than 15 bytes: 0xfffffff0 + 0x20 is
    // 0x10, which would pass a plain comparison with the file size.
    damaged("a table said to lie past the end", [](Bytes& b) { put32(b, entryOf(b, "glyf") + 8, 0xfffffff0u); });
    damaged("a table said to be longer than the file", [](Bytes& b) { put32(b, entryOf(b, "hmtx") + 12, 0x7fffffffu); });
    // 65,535 metrics of four bytes each would need 262,140 bytes.
    damaged("more horizontal metrics than 'hmtx' holds", [](Bytes& b) { put16(b, tableOf(b, "hhea") + 34, 0xffff); });
    // 'loca' holds one entry more than there are glyphs, so this count calls for 65,536 of them.
    damaged("more glyphs than 'loca' holds", [](Bytes& b) { put16(b, tableOf(b, "maxp") + 4, 0xffff); });
    damaged("an unknown 'loca' format", [](Bytes& b) { put16(b, tableOf(b, "head") + 50, 7); });
    damaged("a glyph outside 'glyf'", [](Bytes& b) {
        const std::size_t loca = tableOf(b, "loca");
        // The format is a 16-bit number at offset 50 of 'head', and this is its low byte: 1 for
        // 32-bit offsets, 0 for 16-bit ones. Entry 40 is therefore 4 * 40 or 2 * 40 bytes into
        // 'loca'.
        const bool longLoca = b[tableOf(b, "head") + 51] == 1;
        if (longLoca)
            put32(b, loca + 4 * 40, 0x7ffffff0u);
        else
            put16(b, loca + 2 * 40, 0xfff0);
    });
    damaged("a 'cmap' subtable past its table", [](Bytes& b) { put32(b, tableOf(b, "cmap") + 8, 0x00ffffffu); });
    // 65,535 pairs of six bytes each would take 393,210 bytes.
    damaged("a 'kern' table with more pairs than bytes", [](Bytes& b) { put16(b, tableOf(b, "kern") + 10, 0xffff); });
    damaged("'GPOS' lookups past the table", [](Bytes& b) { put16(b, tableOf(b, "GPOS") + 8, 0xfff0); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(ui::checkTrueType(c.bytes, why));
        EXPECT_FALSE(why.empty());
        // Through the font itself: refused, nothing baked, no read past the end.
        ScratchDir dir;
        ui::Font font;
        ui::AtlasBuilder atlas;
        std::string whyNot;
        EXPECT_FALSE(font.load(dir.write("f.ttf", c.bytes), atlas, &whyNot));
        EXPECT_FALSE(font.loaded());
        EXPECT_FALSE(whyNot.empty());
    }
    std::string why;
    EXPECT_TRUE(ui::checkTrueType(whole, why)) << why;
    EXPECT_TRUE(ui::checkTrueType(readAll(engine::Resources::root() + "/fonts/DejaVuSans-Bold.ttf"), why)) << why;
}

class KitFonts : public ::testing::Test {
protected:
    // The font directories and the kit are shared by the whole process, so they are put back here,
    // which happens even when an assertion ends a test early.
    void TearDown() override {
        ui::Kit::setFontDirectory("");
        ui::Kit::setSystemFontDirectory("/usr/share/fonts/truetype/dejavu");
        ui::Kit::resetForTests();
    }
};

TEST_F(KitFonts, ACutFontFallsBackToTheOtherCopyOrSaysWhyThereIsNone) {
    const Bytes whole = readAll(regularPath());
    ScratchDir cut;
    // Both faces are cut, so neither can stand in for the other; the regular one keeps 1024 bytes
    // and the bold one 300,000.
    cut.write("DejaVuSans.ttf", Bytes(whole.begin(), whole.begin() + 1024));
    cut.write("DejaVuSans-Bold.ttf", Bytes(whole.begin(), whole.begin() + 300'000));

    // Our copy is cut; the other copy of the face serves.
    ui::Kit::setFontDirectory(cut.path.string());
    ui::Kit::setSystemFontDirectory(engine::Resources::root() + "/fonts");
    ui::Kit::resetForTests();
    EXPECT_TRUE(ui::Kit::get().init());
    EXPECT_TRUE(ui::Kit::get().font().loaded());

    // No other copy: init fails and names the cut file.
    ui::Kit::setSystemFontDirectory("");
    ui::Kit::resetForTests();
    EXPECT_FALSE(ui::Kit::get().init());
    EXPECT_FALSE(ui::Kit::get().font().loaded());
    EXPECT_NE(ui::Kit::get().fontProblem().find("DejaVuSans.ttf"), std::string::npos) << ui::Kit::get().fontProblem();
}

}  // namespace
