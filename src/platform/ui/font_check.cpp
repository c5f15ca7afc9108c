/*
 * Walks a font file table by table and stops at the first offset or count that leads outside its
 * bounds. checkTrueType builds a Face over the caller's bytes, readDirectory fills its table
 * views, and checkMetrics adds the glyph count and the 'loca' format that the glyph walk depends
 * on, so those steps must run in that order. The character map, the glyph outlines and the
 * optional kerning tables are checked after that. Each check bounds a range with need() before
 * reading it, and a failure throws a Fault that checkTrueType turns into its false result and
 * message.
 */
#include "platform/ui/font_check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace ui {

namespace {

// A byte range of the file; reads are only made after has() said they fit.
struct View {
    // Borrowed, not owned: the caller's buffer must outlive every View cut from it.
    const std::uint8_t* p = nullptr;
    std::size_t n = 0;

    // Testing offset first keeps n - offset from wrapping. With n = 10 and offset = 12 the
    // subtraction would give a huge number and let almost any length pass.
    bool has(std::size_t offset, std::size_t length) const { return offset <= n && length <= n - offset; }
    // Font files are big-endian, so values are put together byte by byte; this also works at odd
    // addresses and on any host.
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(p[at] << 8 | p[at + 1]); }
    std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(p[at]) << 24 | static_cast<std::uint32_t>(p[at + 1]) << 16 |
               static_cast<std::uint32_t>(p[at + 2]) << 8 | p[at + 3];
    }
    // Does not check the range itself; callers call has() or need() first, or rely on ranges
    // tested earlier.
    View slice(std::size_t offset, std::size_t length) const { return {p + offset, length}; }
};

// Thrown by the checks below and caught in checkTrueType, so it does not leave this translation
// unit.
struct Fault {
    std::string why;
};

[[noreturn]] void fault(std::string why) { throw Fault{std::move(why)}; }

// The offset is relative to the view passed in, so a table's contents are held to that table's end
// and not merely to the end of the file.
void need(const View& v, std::size_t offset, std::size_t length, std::string_view what) {
    if (!v.has(offset, length)) fault(std::string(what) + " runs past the end of its table");
}

// What the checks share about one face. A table that is absent stays nullopt; readDirectory
// refuses a face without the required ones, which is why later code dereferences those untested,
// while maxp, kern and gpos must be tested first.
struct Face {
    View file;
    std::optional<View> cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
    int numGlyphs = 0;
    bool longLoca = false;
};

// Tags in a damaged file can hold any bytes, so whatever is not printable ASCII becomes '?' before
// it reaches a message.
std::string tagName(std::uint32_t tag) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xff);
        s += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return s;
}

// Packs four characters in the order u32 reads them, so the two compare directly. It is constexpr
// because the results serve as case labels; the array of 5 is four characters plus the terminator.
constexpr std::uint32_t tag(const char (&t)[5]) {
    return static_cast<std::uint32_t>(t[0]) << 24 | static_cast<std::uint32_t>(t[1]) << 16 |
           static_cast<std::uint32_t>(t[2]) << 8 | static_cast<std::uint32_t>(t[3]);
}

void readDirectory(Face& face, std::size_t start) {
    const View& f = face.file;
    if (!f.has(start, 12)) fault("the table directory runs past the end of the file");
    const std::uint32_t version = f.u32(start);
    if (version == tag("OTTO")) fault("outlines in CFF are not supported");
    if (version != 0x00010000 && version != tag("true")) fault("not a TrueType font");
    const std::size_t count = f.u16(start + 4);
    // A count of 16 bits times 16 bytes stays near one megabyte, so the product cannot overflow.
    if (!f.has(start + 12, count * 16)) fault("the table directory runs past the end of the file");
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = start + 12 + i * 16;
        const std::uint32_t t = f.u32(entry);
        // Offsets count from the start of the file even for a face inside a collection, hence the
        // slices are cut from face.file and not from start.
        const std::size_t offset = f.u32(entry + 8), length = f.u32(entry + 12);
        std::optional<View>* slot = nullptr;
        switch (t) {
            case tag("cmap"): slot = &face.cmap; break;
            case tag("head"): slot = &face.head; break;
            case tag("hhea"): slot = &face.hhea; break;
            case tag("hmtx"): slot = &face.hmtx; break;
            case tag("maxp"): slot = &face.maxp; break;
            case tag("loca"): slot = &face.loca; break;
            case tag("glyf"): slot = &face.glyf; break;
            case tag("kern"): slot = &face.kern; break;
            case tag("GPOS"): slot = &face.gpos; break;
            default: break;
        }
        // Every table must be whole, read here or not: a cut file is a damaged font.
        if (!f.has(offset, length)) fault("table '" + tagName(t) + "' runs past the end of the file");
        // An unlisted tag gets no slot, but only after its range was checked above.
        if (!slot) continue;
        // The reader takes the first table of a tag.
        if (!*slot) *slot = f.slice(offset, length);
    }
    for (auto [table, name] : {std::pair{&face.cmap, "cmap"}, {&face.head, "head"}, {&face.hhea, "hhea"},
                               {&face.hmtx, "hmtx"}, {&face.loca, "loca"}, {&face.glyf, "glyf"}})
        if (!*table) fault(std::string("no '") + name + "' table");
}

void checkMetrics(Face& face) {
    need(*face.head, 0, 54, "'head'");
    // Selects the width of 'loca' entries: 0 for 16-bit, 1 for 32-bit. glyphRanges reads the table
    // through this flag.
    const std::uint16_t locFormat = face.head->u16(50);
    if (locFormat > 1) fault("'head' names an unknown 'loca' format");
    face.longLoca = locFormat == 1;
    // Without 'maxp' the reader takes 65535 glyphs.
    if (face.maxp) need(*face.maxp, 0, 6, "'maxp'");
    face.numGlyphs = face.maxp ? face.maxp->u16(4) : 0xffff;
    need(*face.hhea, 0, 36, "'hhea'");
    const std::size_t longMetrics = face.hhea->u16(34);
    if (longMetrics == 0) fault("'hhea' has no horizontal metrics");
    const std::size_t glyphs = static_cast<std::size_t>(face.numGlyphs);
    // The first longMetrics glyphs take 4 bytes each and the rest 2. With 5 glyphs and 3 long
    // entries that is 12 + 4 = 16 bytes. The comparison avoids a wrapped subtraction when there
    // are more long entries than glyphs.
    need(*face.hmtx, 0, 4 * longMetrics + 2 * (glyphs > longMetrics ? glyphs - longMetrics : 0), "'hmtx'");
}

// Each format is checked in two steps: the fixed header first, then the full size worked out from
// a count inside that header.
void checkCmapSubtable(const View& cmap, std::size_t at) {
    need(cmap, at, 2, "a 'cmap' subtable");
    const std::uint16_t format = cmap.u16(at);
    switch (format) {
        case 0: need(cmap, at, 262, "a 'cmap' subtable"); break;
        case 6:
            need(cmap, at, 10, "a 'cmap' subtable");
            need(cmap, at, 10 + 2 * std::size_t(cmap.u16(at + 8)), "a 'cmap' subtable");
            break;
        case 4: {
            need(cmap, at, 14, "a 'cmap' subtable");
            // The header stores twice the segment count, hence the halving.
            const std::size_t segments = cmap.u16(at + 6) / 2;
            if (segments == 0) fault("a 'cmap' subtable has no segments");
            // Fixed fields take 16 bytes, including 2 of padding, and four parallel arrays take 2
            // bytes per segment each.
            need(cmap, at, 16 + 8 * segments, "a 'cmap' subtable");
            // The reader's binary search steps by the header's own figures: they must be
            // the ones the segment count implies.
            std::size_t power = 1, log2 = 0;
            while (power * 2 <= segments) power *= 2, ++log2;
            // For 5 segments the loop ends with power = 4 and log2 = 2, so the header must hold 8,
            // 2 and 2.
            if (cmap.u16(at + 8) != 2 * power || cmap.u16(at + 10) != log2 || cmap.u16(at + 12) != 2 * (segments - power))
                fault("a 'cmap' subtable has a broken search header");
            // The 2 extra bytes before starts are the padding after the end codes. The delta array
            // lies between starts and rangeOffsets, which is why the last step is 4 bytes per
            // segment and not 2.
            const std::size_t ends = at + 14, starts = ends + 2 * segments + 2, rangeOffsets = starts + 4 * segments;
            for (std::size_t i = 0; i < segments; ++i) {
                const std::size_t end = cmap.u16(ends + 2 * i), start = cmap.u16(starts + 2 * i);
                const std::size_t rangeOffset = cmap.u16(rangeOffsets + 2 * i);
                // A zero range offset means the glyph comes from the delta alone, with no array to
                // read. An inverted segment is skipped because end - start would wrap.
                if (rangeOffset == 0 || start > end) continue;
                // The offset counts from the position of its own entry, not from the subtable. A
                // segment from 65 to 90 needs 2 * 25 + 2 = 52 bytes there.
                need(cmap, rangeOffsets + 2 * i + rangeOffset, 2 * (end - start) + 2, "a 'cmap' glyph array");
            }
            break;
        }
        case 12:
        case 13:
            need(cmap, at, 16, "a 'cmap' subtable");
            // The 32-bit group count is widened before multiplying, so the product is not cut to
            // 32 bits where size_t is 64 bits wide.
            need(cmap, at + 16, 12 * std::size_t(cmap.u32(at + 12)), "a 'cmap' subtable");
            break;
        default: break;  // never read: the reader maps nothing through other formats
    }
}

void checkCmap(const Face& face) {
    const View& cmap = *face.cmap;
    need(cmap, 0, 4, "'cmap'");
    const std::size_t count = cmap.u16(2);
    need(cmap, 4, 8 * count, "'cmap'");
    // Every listed subtable is checked, whatever platform or encoding its record names. Each
    // 8-byte record holds the subtable's offset in its last 4 bytes.
    for (std::size_t i = 0; i < count; ++i) checkCmapSubtable(cmap, cmap.u32(4 + 8 * i + 4));
}

// Where each glyph lies in 'glyf', from 'loca'.
std::vector<std::pair<std::size_t, std::size_t>> glyphRanges(const Face& face) {
    // One entry more than there are glyphs is needed, because glyph g ends where g + 1 begins.
    const std::size_t glyphs = static_cast<std::size_t>(face.numGlyphs);
    const std::size_t entry = face.longLoca ? 4 : 2;
    need(*face.loca, 0, (glyphs + 1) * entry, "'loca'");
    auto at = [&](std::size_t i) -> std::size_t {
        // Short entries store half the offset: 50 stands for byte 100.
        return face.longLoca ? face.loca->u32(i * 4) : std::size_t(face.loca->u16(i * 2)) * 2;
    };
    std::vector<std::pair<std::size_t, std::size_t>> ranges(glyphs);
    for (std::size_t g = 0; g < glyphs; ++g) {
        const std::size_t begin = at(g), end = at(g + 1);
        // Both tests together also bound begin, so GlyphWalk can slice 'glyf' with these ranges
        // without testing them again.
        if (begin > end || end > face.glyf->n) fault("glyph " + std::to_string(g) + " lies outside 'glyf'");
        ranges[g] = {begin, end - begin};
    }
    return ranges;
}

// Sizes the variable part of an outline without decoding it. Expects contours to be at least 1 and
// the 10-byte glyph header to be checked already.
void checkSimpleGlyph(const View& g, std::size_t contours) {
    need(g, 10, 2 * contours + 2, "a glyph");
    // The last contour's end point is the highest point index, so the number of points is one
    // more.
    const std::size_t points = std::size_t(g.u16(10 + 2 * contours - 2)) + 1;
    std::size_t at = 10 + 2 * contours;
    // Skips the instructions: 2 bytes for their length, then that many bytes. If this lands past
    // the end, the next need() reports it.
    at += 2 + g.u16(at);
    // Flags, with repeats; then the coordinates they say are there.
    std::size_t xBytes = 0, yBytes = 0;
    for (std::size_t read = 0; read < points;) {
        need(g, at, 1, "a glyph");
        const std::uint8_t flags = g.p[at++];
        std::size_t times = 1;
        if (flags & 8) {
            need(g, at, 1, "a glyph");
            times += g.p[at++];
        }
        // A repeat count may promise more than is left: with 3 points to go and a run of 10, only
        // 3 count towards the coordinate bytes.
        times = std::min(times, points - read);
        // Per point, x takes 1 byte if it is short, none if it repeats the previous value, else 2;
        // the next line does the same for y with its own bits.
        xBytes += times * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
        yBytes += times * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
        read += times;
    }
    need(g, at, xBytes + yBytes, "a glyph's points");
}

// Depth-first walk over all glyphs. state_ remembers finished glyphs, so a part shared by many
// composites is checked once.
class GlyphWalk {
public:
    // state_ is sized from ranges_, so ranges_ must stay declared before it: members are
    // initialised in declaration order. The face is held by reference and must outlive the walk.
    GlyphWalk(const Face& face) : face_(face), ranges_(glyphRanges(face)), state_(ranges_.size(), 0) {}

    void all() {
        for (std::size_t g = 0; g < ranges_.size(); ++g) glyph(g, 0);
    }

private:
    // The reader follows a composite's parts depth first; a loop would never end.
    static constexpr int kMaxDepth = 16;

    void glyph(std::size_t index, int depth) {
        if (state_[index] == 2) return;
        // Meeting a glyph still in state 1 means it contains itself, directly or through its
        // parts. The depth limit also bounds the recursion for chains without a loop.
        if (state_[index] == 1 || depth > kMaxDepth) fault("composite glyphs refer to each other in a loop");
        const auto [offset, length] = ranges_[index];
        // An empty range is legal, as for a space, and has no header to read.
        if (length == 0) {
            state_[index] = 2;
            return;
        }
        // Must be set before composite() recurses, or a loop would go unnoticed until the depth
        // limit.
        state_[index] = 1;
        const View g = face_.glyf->slice(offset, length);
        need(g, 0, 10, "a glyph");
        const std::int16_t contours = g.s16(0);
        if (contours > 0) checkSimpleGlyph(g, static_cast<std::size_t>(contours));
        if (contours == -1) composite(g, depth);
        state_[index] = 2;
    }

    void composite(const View& g, int depth) {
        std::size_t at = 10;
        for (bool more = true; more;) {
            need(g, at, 4, "a composite glyph");
            const std::uint16_t flags = g.u16(at);
            const std::size_t part = g.u16(at + 2);
            at += 4;
            // Parts placed by matching points are not handled by the reader.
            if (!(flags & 2)) fault("a composite glyph places a part by matching points");
            // Arguments take two words or two bytes, then comes an optional transform of 2, 4 or 8
            // bytes. With flags 0x23 the first part has word arguments and no transform, so at
            // goes from 10 to 14 to 18 and another part follows.
            at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            need(g, 0, at, "a composite glyph");
            // Must precede the recursion, which indexes ranges_ and state_ with this number.
            if (part >= ranges_.size()) fault("a composite glyph names a glyph the font does not have");
            glyph(part, depth + 1);
            more = flags & 0x20;
        }
    }

    const Face& face_;
    std::vector<std::pair<std::size_t, std::size_t>> ranges_;
    std::vector<std::uint8_t> state_;  // 0 unseen, 1 being walked, 2 fine
};

void checkKern(const View& kern) {
    // The reader looks at the first subtable's header, and at its pairs when it is a
    // horizontal one.
    need(kern, 0, 4, "'kern'");
    // With no subtables the 4-byte header is all there is to check.
    if (kern.u16(2) < 1) return;
    need(kern, 0, 12, "'kern'");
    if (kern.u16(8) != 1) return;
    // Pairs start at byte 18 and take 6 bytes each.
    need(kern, 18, 6 * std::size_t(kern.u16(10)), "'kern'");
}

// The largest index a coverage table can give, or none.
std::optional<std::size_t> checkCoverage(const View& t, std::size_t at) {
    need(t, at, 4, "a 'GPOS' coverage table");
    const std::size_t count = t.u16(at + 2);
    switch (t.u16(at)) {
        case 1:
            need(t, at + 4, 2 * count, "a 'GPOS' coverage table");
            // count - 1 would wrap here; nullopt tells the caller that no glyph is covered.
            if (count == 0) return std::nullopt;
            return count - 1;
        case 2: {
            need(t, at + 4, 6 * count, "a 'GPOS' coverage table");
            std::optional<std::size_t> most;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t r = at + 4 + 6 * i, first = t.u16(r), last = t.u16(r + 2);
                if (last < first) continue;
                // A range from glyph 10 to 14 whose first index is 5 reaches index 5 + 4 = 9. The
                // ranges are not assumed to be sorted, so the maximum is taken over them all.
                most = std::max(most.value_or(0), std::size_t(t.u16(r + 4)) + (last - first));
            }
            return most;
        }
        default: return std::nullopt;
    }
}

// Format 1 is an array with one class per glyph, 2 bytes each; format 2 lists ranges of 6 bytes.
// Other formats pass unchecked.
void checkClassDef(const View& t, std::size_t at) {
    need(t, at, 2, "a 'GPOS' class table");
    switch (t.u16(at)) {
        case 1:
            need(t, at, 6, "a 'GPOS' class table");
            need(t, at + 6, 2 * std::size_t(t.u16(at + 4)), "a 'GPOS' class table");
            break;
        case 2:
            need(t, at, 4, "a 'GPOS' class table");
            need(t, at + 4, 6 * std::size_t(t.u16(at + 2)), "a 'GPOS' class table");
            break;
        default: break;
    }
}

void checkPairSubtable(const View& gpos, std::size_t table) {
    need(gpos, table, 4, "a 'GPOS' subtable");
    const std::uint16_t format = gpos.u16(table);
    // The coverage offset counts from this subtable. The result bounds how far the pair set
    // offsets below are followed.
    const std::optional<std::size_t> most = checkCoverage(gpos, table + gpos.u16(table + 2));
    if (!most || (format != 1 && format != 2)) return;
    need(gpos, table, 8, "a 'GPOS' subtable");
    // The two value formats fix the record size: one 2-byte value for the first glyph and none for
    // the second. The sizes used below hold only for that case.
    if (gpos.u16(table + 4) != 4 || gpos.u16(table + 6) != 0) return;  // kerning only
    if (format == 1) {
        // The reader looks a pair set up by coverage index before it compares with the count.
        need(gpos, table, 10 + 2 * (*most + 1), "a 'GPOS' pair table");
        const std::size_t sets = gpos.u16(table + 8);
        for (std::size_t i = 0; i <= *most; ++i) {
            const std::size_t set = table + gpos.u16(table + 10 + 2 * i);
            need(gpos, set, 2, "a 'GPOS' pair set");
            // Sets at or past the stated count need just their 2-byte length; the pairs, 4 bytes
            // each, are checked for the others.
            if (i < sets) need(gpos, set + 2, 4 * std::size_t(gpos.u16(set)), "a 'GPOS' pair set");
        }
    } else {
        need(gpos, table, 16, "a 'GPOS' class pair table");
        checkClassDef(gpos, table + gpos.u16(table + 8));
        checkClassDef(gpos, table + gpos.u16(table + 10));
        // The matrix has one 2-byte value per pair of classes: 3 first and 5 second classes take
        // 30 bytes.
        need(gpos, table + 16, 2 * std::size_t(gpos.u16(table + 12)) * gpos.u16(table + 14), "a 'GPOS' class pair table");
    }
}

// Follows the chain of lookup list, lookup and subtable. Each offset counts from the start of the
// structure that holds it, so every step adds to the previous position.
void checkGpos(const View& gpos) {
    need(gpos, 0, 4, "'GPOS'");
    if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return;  // a version the reader skips
    need(gpos, 0, 10, "'GPOS'");
    const std::size_t list = gpos.u16(8);
    need(gpos, list, 2, "'GPOS' lookups");
    const std::size_t lookups = gpos.u16(list);
    need(gpos, list + 2, 2 * lookups, "'GPOS' lookups");
    for (std::size_t i = 0; i < lookups; ++i) {
        const std::size_t lookup = list + gpos.u16(list + 2 + 2 * i);
        need(gpos, lookup, 6, "a 'GPOS' lookup");
        // Type 2 is pair adjustment; other lookup types are passed over after their header check.
        if (gpos.u16(lookup) != 2) continue;
        const std::size_t subtables = gpos.u16(lookup + 4);
        need(gpos, lookup + 6, 2 * subtables, "a 'GPOS' lookup");
        for (std::size_t s = 0; s < subtables; ++s) checkPairSubtable(gpos, lookup + gpos.u16(lookup + 6 + 2 * s));
    }
}

}  // namespace

// Leaves `why` untouched on success. Only Fault is caught, so an allocation failure still reaches
// the caller.
bool checkTrueType(std::span<const std::uint8_t> file, std::string& why) {
    try {
        Face face;
        face.file = View{file.data(), file.size()};
        std::size_t start = 0;
        if (face.file.has(0, 4) && face.file.u32(0) == tag("ttcf")) {
            if (!face.file.has(0, 16)) fault("the collection header runs past the end of the file");
            // Byte 12 of a collection header holds the offset of its first face; readDirectory
            // checks that offset before using it.
            start = face.file.u32(12);
        }
        readDirectory(face, start);
        checkMetrics(face);
        checkCmap(face);
        GlyphWalk(face).all();
        if (face.kern) checkKern(*face.kern);
        if (face.gpos) checkGpos(*face.gpos);
        return true;
    } catch (const Fault& f) {
        why = f.why;
        return false;
    }
}

}  // namespace ui
