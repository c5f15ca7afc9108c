/*
 * Turns TrueType files into glyphs whose bitmaps sit in a shared atlas and whose metrics are kept
 * per unit of font size, so text can be laid out at any height. The order of calls matters: load()
 * bakes the main face, addFallback() then fills gaps from further faces, and resolve() copies the
 * atlas positions into the glyphs. Baking appends to glyphs_ and to a parallel list of atlas
 * handles, and rebuildLookup() derives the code point tables from glyphs_. After that,
 * glyphIndex(), kerning() and bakeFor() answer layout queries.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/engine/log.h"
#include "platform/ui/atlas.h"
#include "platform/ui/font_check.h"

namespace ui {

// Each stbtt_fontinfo points into the bytes of the vector beside it, so those bytes must stay
// alive and unchanged while the info is in use.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitScale = 0;  // font units -> units of font size (pixel height 1)
    struct Face {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
    };
    std::vector<std::unique_ptr<Face>> fallbacks;
    // Face 0 is the main font; fallbacks count from 1, so face 1 is fallbacks[0].
    const stbtt_fontinfo& face(int index) const {
        return index == 0 ? info : fallbacks[static_cast<size_t>(index - 1)]->info;
    }
    // Atlas handles of each glyph's bitmaps, -1 for empty ones.
    std::vector<std::array<int, FONT_BAKE_SIZES.size()>> handles;
};

namespace {
// Arabic's presentation forms, Thai, CJK punctuation, the unified ideographs, full-width forms.
constexpr std::pair<uint32_t, uint32_t> kSupplementaryRanges[] = {
    {0xFE70, 0xFEFC}, {0x0E01, 0x0E5B}, {0x3000, 0x303F}, {0x4E00, 0x9FFF}, {0xFF01, 0xFF5E}};

// Reads the big-endian 16-bit unitsPerEm field, 18 bytes into the head table: bytes 8 and 0 give
// 2048.
int unitsPerEm(const stbtt_fontinfo& info) {
    const unsigned char* p = info.data + info.head + 18;
    return p[0] * 256 + p[1];
}
}  // namespace

Font::Font() : impl_(new Impl) { latin_.fill(-1); }
Font::~Font() { delete impl_; }

const std::vector<uint32_t>& Font::supportedCodepoints() {
    static const std::vector<uint32_t> cps = [] {
        std::vector<uint32_t> v;
        for (uint32_t c = 32; c < 127; ++c) v.push_back(c);
        for (uint32_t c = 160; c < 256; ++c) v.push_back(c);
        // The search skips characters the loops above already added, such as 0x00D7, which would
        // otherwise be baked twice.
        for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u,
                           0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u, 0x00D7u})
            if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
        for (uint32_t c = 0xFE70; c <= 0xFEFC; ++c) v.push_back(c);
        return v;
    }();
    return cps;
}

// Replaces whatever was loaded, fallbacks included, so they have to be added again afterwards. On
// failure loaded_ stays false, which makes addFallback() refuse and kerning() return 0. The reason
// goes to whyNot when given, otherwise to the log.
bool Font::load(const std::string& path, AtlasBuilder& atlas, std::string* whyNot) {
    loaded_ = false;
    auto refuse = [&](const std::string& why) {
        impl_->data.clear();
        if (whyNot)
            *whyNot = why;
        else
            engine::log::error("ui: font " + path + ": " + why);
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot be opened");
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return refuse("cannot be read");
    // The rasteriser trusts the file's offsets; a cut or damaged font is refused here.
    std::string why;
    if (!checkTrueType(impl_->data, why)) return refuse(why);
    const unsigned char* bytes = impl_->data.data();
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, bytes, offset)) return refuse("not a usable TrueType font");
    const stbtt_fontinfo* info = &impl_->info;
    // This scale makes ascent minus descent equal 1. With an ascent of 1900 and a descent of -500
    // it is 1/2400, so ascent_ is about 0.79 and descent_ about -0.21.
    impl_->unitScale = stbtt_ScaleForPixelHeight(info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * impl_->unitScale;
    descent_ = static_cast<float>(desc) * impl_->unitScale;
    lineAdvance_ = static_cast<float>(asc - desc + gap) * impl_->unitScale;

    glyphs_.clear();
    impl_->handles.clear();
    impl_->fallbacks.clear();
    for (uint32_t cp : supportedCodepoints()) {
        int g = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph shape. Space is let through even then, so that it
        // still has an entry with an advance.
        if (g == 0 && cp != ' ') continue;  // not in this face
        if (g < 0 || g >= info->numGlyphs) continue;  // a map entry past the glyphs: nothing to read
        bakeGlyph(0, g, cp, impl_->unitScale, atlas);
    }
    rebuildLookup();
    // Stays valid when fallback faces are added, since they only append to glyphs_. It is -1 when
    // the face has no question mark.
    fallback_ = latin_['?'];
    loaded_ = true;
    return true;
}

bool Font::isSupplementary(uint32_t cp) {
    for (const auto& [first, last] : kSupplementaryRanges)
        if (cp >= first && cp <= last) return true;
    return false;
}

// Appends one glyph and its handles together, keeping both lists in step. A glyph without ink,
// such as a space, is still stored for its advance, with its handles left at -1.
void Font::bakeGlyph(int faceIndex, int g, uint32_t cp, float unitScale, AtlasBuilder& atlas) {
    const stbtt_fontinfo* info = &impl_->face(faceIndex);
    Glyph glyph;
    glyph.codepoint = cp;
    glyph.face = static_cast<uint8_t>(faceIndex);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, g, &adv, &lsb);
    glyph.advance = static_cast<float>(adv) * unitScale;
    std::array<int, FONT_BAKE_SIZES.size()> handles;
    handles.fill(-1);
    // Kept from glyph to glyph: a font bakes hundreds of them at start.
    thread_local std::vector<unsigned char> bitmap;
    for (size_t b = 0; b < FONT_BAKE_SIZES.size(); ++b) {
        float scale = unitScale * static_cast<float>(FONT_BAKE_SIZES[b]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(info, g, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) continue;
        bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, scale, scale, g);
        handles[b] = atlas.addCoverage(w, h, bitmap.data(), w);
        // stb's boxes are y-down from the baseline; ours are y-up.
        glyph.bitmaps[b].offset = Vec2(static_cast<float>(x0), static_cast<float>(-y1));
        // For a box from y0 = -30 to y1 = 5, the bottom edge lies at -5 and the height is 35, in
        // pixels of this bake size.
        glyph.bitmaps[b].size = Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    glyphs_.push_back(glyph);
    impl_->handles.push_back(handles);
}

// Must run after glyphs_ changes, or lookups miss the new glyphs. extra_ is sorted because it is
// searched by bisection.
void Font::rebuildLookup() {
    latin_.fill(-1);
    extra_.clear();
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        uint32_t cp = glyphs_[i].codepoint;
        if (cp < latin_.size())
            latin_[cp] = static_cast<int16_t>(i);
        else
            extra_.push_back({cp, static_cast<int>(i)});
    }
    std::sort(extra_.begin(), extra_.end());
}

// Adds only supplementary characters that no earlier face supplied, so the order of calls sets the
// priority. A refusal leaves the glyphs and the existing faces as they were.
bool Font::addFallback(const std::string& path, AtlasBuilder& atlas, std::string* whyNot) {
    auto refuse = [&](const std::string& why) {
        if (whyNot)
            *whyNot = why;
        else
            engine::log::warning("ui: font " + path + ": " + why);
        return false;
    };
    if (!loaded_) return refuse("no main face to add to");
    if (impl_->fallbacks.size() >= 8) return refuse("too many supplementary faces");
    auto face = std::make_unique<Impl::Face>();
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot be opened");
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return refuse("cannot be read");
    std::string why;
    if (!checkTrueType(face->data, why)) return refuse(why);
    int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) return refuse("not a usable TrueType font");
    // Scaled so its em matches the main face's: scripts sit at one size side by side.
    const float mainEm = impl_->unitScale * static_cast<float>(unitsPerEm(impl_->info));
    // If the main em is 2048 units at a scale of 1/2400, mainEm is about 0.853, and a fallback
    // with 1000 units per em gets a scale of about 0.000853.
    const float unitScale = stbtt_ScaleForMappingEmToPixels(&face->info, mainEm);
    impl_->fallbacks.push_back(std::move(face));
    // Taken after the push, so the first fallback gets 1; bakeGlyph() finds the face through this
    // number.
    const int faceIndex = static_cast<int>(impl_->fallbacks.size());
    const stbtt_fontinfo* info = &impl_->fallbacks.back()->info;
    rebuildLookup();
    auto have = [this](uint32_t cp) {
        // Stored indices are never negative, so a probe with -1 sorts just before any entry for
        // the same code point.
        auto it = std::lower_bound(extra_.begin(), extra_.end(), std::pair<uint32_t, int>{cp, -1});
        return it != extra_.end() && it->first == cp;
    };
    for (const auto& [first, last] : kSupplementaryRanges)
        for (uint32_t cp = first; cp <= last; ++cp) {
            int g = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
            if (g <= 0 || g >= info->numGlyphs || have(cp)) continue;
            bakeGlyph(faceIndex, g, cp, unitScale, atlas);
        }
    rebuildLookup();
    return true;
}

// Call it once the atlas can give positions and after the last face is added; glyphs baked later
// would keep their initial UVs.
void Font::resolve(const AtlasBuilder& atlas) {
    for (size_t i = 0; i < glyphs_.size(); ++i)
        for (size_t b = 0; b < FONT_BAKE_SIZES.size(); ++b) {
            int h = impl_->handles[i][b];
            if (h >= 0) atlas.uvOf(h, glyphs_[i].bitmaps[b].uv0, glyphs_[i].bitmaps[b].uv1);
        }
}

// Returns an index into glyphs_, or fallback_ for an unknown character. That can be -1, so callers
// must check before indexing.
int Font::glyphIndex(uint32_t cp) const {
    if (cp < latin_.size()) {
        int i = latin_[cp];
        return i >= 0 ? i : fallback_;
    }
    auto it = std::lower_bound(extra_.begin(), extra_.end(), std::pair<uint32_t, int>{cp, -1});
    if (it != extra_.end() && it->first == cp) return it->second;
    return fallback_;
}

float Font::kerning(int a, int b) const {
    if (!loaded_ || a < 0 || b < 0) return 0;
    // Only the main face's pairs are kerned.
    if (glyphs_[static_cast<size_t>(a)].face != 0 || glyphs_[static_cast<size_t>(b)].face != 0) return 0;
    int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(glyphs_[static_cast<size_t>(a)].codepoint),
                                          static_cast<int>(glyphs_[static_cast<size_t>(b)].codepoint));
    // Font units become units of font size, the same measure as the advances.
    return static_cast<float>(k) * impl_->unitScale;
}

// Picks the first bake that needs enlarging by no more than about 11%: a height of 50 accepts a
// bake of 45 or more. This relies on the sizes being in ascending order; taller text uses the last
// one.
int Font::bakeFor(float pixelHeight) {
    for (size_t b = 0; b < FONT_BAKE_SIZES.size(); ++b)
        if (static_cast<float>(FONT_BAKE_SIZES[b]) >= pixelHeight * 0.9f) return static_cast<int>(b);
    return static_cast<int>(FONT_BAKE_SIZES.size() - 1);
}

}  // namespace ui
