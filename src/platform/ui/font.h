// A TrueType face baked into the UI atlas at a few pixel sizes. Metrics are in units of the
// font size (multiply by the size in design units), so text measures the same at every
// window size; only the bitmap chosen for drawing depends on the pixels on screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

class AtlasBuilder;

// Pixel heights the glyphs are rasterised at; drawing picks the smallest at least as large as
// the text on screen.
inline constexpr std::array<int, 2> FONT_BAKE_SIZES = {34, 84};

struct GlyphBitmap {
    Vec2 offset{0};  // bottom-left of the bitmap from the pen on the baseline, bake pixels, y up
    Vec2 size{0};    // bake pixels
    Vec2 uv0{0}, uv1{0};  // atlas uv of the bitmap's bottom-left and top-right corners
};

struct Glyph {
    uint32_t codepoint = 0;
    uint8_t face = 0;   // 0: the main face; else the supplementary face it came from
    float advance = 0;  // per unit of font size
    std::array<GlyphBitmap, FONT_BAKE_SIZES.size()> bitmaps;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the file and queues every supported glyph into `atlas`; false if it cannot be
    // read or is not a whole, sound TrueType font. The reason goes into `whyNot` when given,
    // else to the log.
    bool load(const std::string& path, AtlasBuilder& atlas, std::string* whyNot = nullptr);
    // Adds a supplementary face for the scripts the main one lacks (Thai, Chinese, Arabic):
    // the codepoints of those scripts that it has and the main face does not are queued into
    // `atlas`, scaled to the main face's em. Call after load. False if it cannot be used.
    bool addFallback(const std::string& path, AtlasBuilder& atlas, std::string* whyNot = nullptr);
    // Called once the atlas is packed, to learn where the glyphs went.
    void resolve(const AtlasBuilder& atlas);
    bool loaded() const { return loaded_; }

    // Per unit of font size: ascent above the baseline, descent below (negative), line advance.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineAdvance() const { return lineAdvance_; }

    // Index of the glyph for a codepoint; unknown codepoints fall back to '?'. -1 if none.
    int glyphIndex(uint32_t codepoint) const;
    const Glyph& glyph(int index) const { return glyphs_[static_cast<size_t>(index)]; }
    float kerning(int firstIndex, int secondIndex) const;  // per unit of font size
    static int bakeFor(float pixelHeight);

    // The codepoints baked: printable ASCII, Latin-1, some typographic marks and Arabic's
    // presentation forms (what shaped Arabic text is drawn with).
    static const std::vector<uint32_t>& supportedCodepoints();
    // The scripts a supplementary face is asked for: Arabic's forms, Thai, CJK.
    static bool isSupplementary(uint32_t codepoint);

private:
    void bakeGlyph(int faceIndex, int glyphIndex, uint32_t codepoint, float unitScale, AtlasBuilder& atlas);
    void rebuildLookup();
    struct Impl;
    Impl* impl_ = nullptr;
    bool loaded_ = false;
    float ascent_ = 0.8f, descent_ = -0.2f, lineAdvance_ = 1.15f;
    std::vector<Glyph> glyphs_;
    std::array<int16_t, 256> latin_{};  // codepoint -> glyph index for the first 256
    std::vector<std::pair<uint32_t, int>> extra_;  // sorted, for the rest
    int fallback_ = -1;
};

}  // namespace ui
