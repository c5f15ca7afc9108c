/*
 * Loads a TrueType face, bakes its glyphs at several pixel sizes into the UI atlas, and answers
 * glyph and kerning lookups. Loading and texture coordinates are separate steps: load only adds
 * bitmaps to the builder and keeps their handles, and resolve fills in the uvs once the builder
 * has been packed. Metrics are stored per unit of font size, so text layout scales them by the
 * size it wants.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/log.h"
#include "platform/ui/atlas.h"
#include "platform/ui/font_check.h"

namespace ui {

struct Font::Impl {
    // The font info below points into these bytes, so they must stay unchanged for as long as the
    // info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitScale = 0;  // font units -> units of font size (pixel height 1)
    // Atlas handles of each glyph's bitmaps, -1 for empty ones.
    std::vector<std::array<int, FONT_BAKE_SIZES.size()>> handles;
};

Font::Font() : impl_(new Impl) { latin_.fill(-1); }
Font::~Font() { delete impl_; }

// Built once, on first use. The multiplication sign 0xD7 is already in the 160 to 255 range, and
// the search keeps it from being baked twice; the list ends up with 207 entries.
const std::vector<uint32_t>& Font::supportedCodepoints() {
    static const std::vector<uint32_t> cps = [] {
        std::vector<uint32_t> v;
        for (uint32_t c = 32; c < 127; ++c) v.push_back(c);
        for (uint32_t c = 160; c < 256; ++c) v.push_back(c);
        for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u,
                           0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u, 0x00D7u})
            if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
        return v;
    }();
    return cps;
}

bool Font::load(const std::string& path, AtlasBuilder& atlas, std::string* whyNot) {
    loaded_ = false;
    // Hands the reason to the caller if it asked for one, and logs it otherwise. The bytes are
    // dropped, and loaded_ stays false so kerning does not touch the info.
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
    impl_->unitScale = stbtt_ScaleForPixelHeight(info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * impl_->unitScale;
    descent_ = static_cast<float>(desc) * impl_->unitScale;
    // The descent is negative, so subtracting it adds. With 800, -200 and a gap of 100, unitScale
    // is 0.001 and the results are 0.8, -0.2 and 1.1.
    lineAdvance_ = static_cast<float>(asc - desc + gap) * impl_->unitScale;

    glyphs_.clear();
    impl_->handles.clear();
    std::vector<unsigned char> bitmap;
    for (uint32_t cp : supportedCodepoints()) {
        int g = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph entry. Skipped characters are drawn with the
        // fallback instead.
        if (g == 0 && cp != ' ') continue;  // not in this face
        if (g < 0 || g >= info->numGlyphs) continue;  // a map entry past the glyphs: nothing to read
        Glyph glyph;
        glyph.codepoint = cp;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, g, &adv, &lsb);
        glyph.advance = static_cast<float>(adv) * impl_->unitScale;
        std::array<int, FONT_BAKE_SIZES.size()> handles;
        handles.fill(-1);
        for (size_t b = 0; b < FONT_BAKE_SIZES.size(); ++b) {
            float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(FONT_BAKE_SIZES[b]));
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(info, g, scale, scale, &x0, &y0, &x1, &y1);
            // A box from y0 = -30 to y1 = 5 is 35 high, and its offset becomes -5: the bottom edge
            // lies below the baseline.
            int w = x1 - x0, h = y1 - y0;
            // A glyph without ink, such as a space, keeps handle -1 but still gets its advance.
            if (w <= 0 || h <= 0) continue;
            bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, scale, scale, g);
            handles[b] = atlas.addCoverage(w, h, bitmap.data(), w);
            // stb's boxes are y-down from the baseline; ours are y-up.
            glyph.bitmaps[b].offset = Vec2(static_cast<float>(x0), static_cast<float>(-y1));
            glyph.bitmaps[b].size = Vec2(static_cast<float>(w), static_cast<float>(h));
        }
        glyphs_.push_back(glyph);
        // Kept in step with glyphs_, because resolve pairs the two by index.
        impl_->handles.push_back(handles);
    }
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
    // Stays -1 when the face has no question mark, so glyphIndex can return -1.
    fallback_ = latin_['?'];
    loaded_ = true;
    return true;
}

// Call it after pack, with the same builder that load was given; the handles mean nothing to
// another one.
void Font::resolve(const AtlasBuilder& atlas) {
    for (size_t i = 0; i < glyphs_.size(); ++i)
        for (size_t b = 0; b < FONT_BAKE_SIZES.size(); ++b) {
            int h = impl_->handles[i][b];
            if (h >= 0) atlas.uvOf(h, glyphs_[i].bitmaps[b].uv0, glyphs_[i].bitmaps[b].uv1);
        }
}

int Font::glyphIndex(uint32_t cp) const {
    if (cp < latin_.size()) {
        int i = latin_[cp];
        return i >= 0 ? i : fallback_;
    }
    // Real indices start at 0, so a pair with -1 sorts just before the entry for cp and the search
    // lands on it.
    auto it = std::lower_bound(extra_.begin(), extra_.end(), std::pair<uint32_t, int>{cp, -1});
    if (it != extra_.end() && it->first == cp) return it->second;
    return fallback_;
}

// Takes indices from glyphIndex, not codepoints; a negative one, meaning no glyph, gives no
// kerning.
float Font::kerning(int a, int b) const {
    if (!loaded_ || a < 0 || b < 0) return 0;
    int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(glyphs_[static_cast<size_t>(a)].codepoint),
                                          static_cast<int>(glyphs_[static_cast<size_t>(b)].codepoint));
    return static_cast<float>(k) * impl_->unitScale;
}

// Takes the first bake of at least 90% of the wanted height, so a slight enlargement is accepted:
// a bake of 36 would serve text up to 40 pixels. This relies on the sizes being in ascending
// order. Text too large for all of them gets the last.
int Font::bakeFor(float pixelHeight) {
    for (size_t b = 0; b < FONT_BAKE_SIZES.size(); ++b)
        if (static_cast<float>(FONT_BAKE_SIZES[b]) >= pixelHeight * 0.9f) return static_cast<int>(b);
    return static_cast<int>(FONT_BAKE_SIZES.size() - 1);
}

}  // namespace ui
