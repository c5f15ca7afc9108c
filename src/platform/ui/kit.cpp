/*
 * Builds the one atlas texture that holds the sprites and the glyphs of both faces, and keeps the
 * fonts that draw from it. init() queues the sprite images and then the fonts into a local
 * AtlasBuilder, packs it, and only then asks where each image landed, as positions are unknown
 * before packing. The font directories are read while init() runs, so a change made after it
 * counts only once resetForTests() has let it run again.
 */
#include "platform/ui/kit.h"

#include <filesystem>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/ui/sprite_art.h"

namespace ui {

namespace {
// Empty: the "fonts" folder of the engine's resource root.
std::string& fontDirectory() {
    static std::string dir;
    return dir;
}

std::string& systemFontDirectory() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

// Loads the first usable copy of the face: ours, else the system's. A copy that is there
// but damaged is said once the other one took its place; when none serves, `problem`
// names the first one that failed.
bool loadFace(Font& font, const std::string& file, AtlasBuilder& atlas, std::string& problem) {
    const std::string ours = fontDirectory().empty() ? engine::Resources::root() + "/fonts" : fontDirectory();
    std::string firstFailure;
    for (const std::string& dir : {ours, systemFontDirectory()}) {
        if (dir.empty()) continue;
        const std::string path = dir + "/" + file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            if (firstFailure.empty()) firstFailure = path + ": not found";
            continue;
        }
        std::string why;
        if (font.load(path, atlas, &why)) {
            // Only true for the system copy, and by then firstFailure says why ours was passed
            // over.
            if (path != ours + "/" + file)
                engine::log::warning("ui: using " + path + " (" + firstFailure + ")");
            return true;
        }
        // A damaged file tells more than a missing one, so its reason replaces a "not found": with
        // ours missing and the system copy damaged, `problem` names the system copy.
        if (firstFailure.empty() || firstFailure.ends_with("not found")) firstFailure = path + ": " + why;
    }
    problem = firstFailure;
    return false;
}
// A supplementary face from our fonts folder; a missing one only costs its scripts.
void addSupplement(Font& font, const std::string& file, AtlasBuilder& atlas) {
    const std::string dir = fontDirectory().empty() ? engine::Resources::root() + "/fonts" : fontDirectory();
    const std::string path = dir + "/" + file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::log::warning("ui: no " + path + "; its scripts draw as '?'");
        return;
    }
    std::string why;
    if (!font.addFallback(path, atlas, &why)) engine::log::warning("ui: " + path + ": " + why);
}
}  // namespace

// Clears what makes init() return early. The Font objects and atlas_ stay in place, and the next
// init() loads into them again.
void Kit::resetForTests() {
    Kit& kit = get();
    kit.ready_ = false;
    kit.fontsOk_ = false;
    kit.problem_.clear();
}

void Kit::setSystemFontDirectory(std::string dir) { systemFontDirectory() = std::move(dir); }

Kit& Kit::get() {
    static Kit kit;
    return kit;
}

void Kit::setFontDirectory(std::string dir) { fontDirectory() = std::move(dir); }

bool Kit::init() {
    // A failed font load is remembered too: later calls return the same false without trying the
    // files again.
    if (ready_) return fontsOk_;
    AtlasBuilder builder;
    std::vector<SpriteArt> art = drawSpriteArt();
    std::vector<int> handles;
    handles.reserve(art.size());
    for (SpriteArt& a : art) handles.push_back(builder.add(a.image));

    bool regularOk = loadFace(regular_, "DejaVuSans.ttf", builder, problem_);
    std::string boldProblem;
    bool boldOk = loadFace(bold_, "DejaVuSans-Bold.ttf", builder, boldProblem);
    // With the bold face not loaded, font(true) hands out the regular one. When both fail, only
    // the regular face's reason is kept, in problem_.
    if (!boldOk && regularOk) engine::log::warning("ui: no usable bold font (" + boldProblem + "); using the regular face");
    fontsOk_ = regularOk;
    // The scripts DejaVu lacks (Thai, Chinese) come from cut-down supplementary faces.
    if (regularOk) {
        addSupplement(regular_, "SlopesThai.ttf", builder);
        addSupplement(regular_, "SlopesCJK.ttf", builder);
    }
    if (boldOk) {
        addSupplement(bold_, "SlopesThai-Bold.ttf", builder);
        addSupplement(bold_, "SlopesCJK.ttf", builder);
    }

    builder.pack(2048);
    // Must follow pack(): the glyphs were queued without a place, and resolve() reads the places
    // back.
    if (regularOk) regular_.resolve(builder);
    if (boldOk) bold_.resolve(builder);

    atlas_.sprites.clear();
    // handles[i] belongs to art[i], so both lists must keep the same order.
    for (size_t i = 0; i < art.size(); ++i) {
        SpriteInfo info;
        info.name = art[i].name;
        builder.uvOf(handles[i], info.uv0, info.uv1);
        info.pixelSize = Vec2(static_cast<float>(art[i].image.width), static_cast<float>(art[i].image.height));
        for (int k = 0; k < 4; ++k) info.border[k] = art[i].border[k];
        atlas_.sprites.push_back(std::move(info));
    }
    // The middle of the white sprite, away from its edges, where filtering could mix in
    // neighbouring pixels.
    if (const SpriteInfo* white = atlas_.find("UI-White")) atlas_.whiteUv = (white->uv0 + white->uv1) * 0.5f;
    atlas_.width = builder.width();
    atlas_.height = builder.height();
    atlas_.texture = engine::TextureLibrary::get().add(TEXTURE_NAME, builder.build());
    ready_ = true;
    return fontsOk_;
}

}  // namespace ui
