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

std::string findFont(const std::string& file) {
    const std::string first = fontDirectory().empty() ? engine::Resources::root() + "/fonts" : fontDirectory();
    for (const std::string& dir : {first, std::string("/usr/share/fonts/truetype/dejavu")}) {
        std::string path = dir + "/" + file;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return first + "/" + file;
}
}  // namespace

Kit& Kit::get() {
    static Kit kit;
    return kit;
}

void Kit::setFontDirectory(std::string dir) { fontDirectory() = std::move(dir); }

bool Kit::init() {
    if (ready_) return fontsOk_;
    AtlasBuilder builder;
    std::vector<SpriteArt> art = drawSpriteArt();
    std::vector<int> handles;
    handles.reserve(art.size());
    for (SpriteArt& a : art) handles.push_back(builder.add(a.image));

    bool regularOk = regular_.load(findFont("DejaVuSans.ttf"), builder);
    bool boldOk = bold_.load(findFont("DejaVuSans-Bold.ttf"), builder);
    if (!boldOk && regularOk) engine::log::warning("ui: bold font missing; using the regular face");
    fontsOk_ = regularOk;

    builder.pack(2048);
    if (regularOk) regular_.resolve(builder);
    if (boldOk) bold_.resolve(builder);

    atlas_.sprites.clear();
    for (size_t i = 0; i < art.size(); ++i) {
        SpriteInfo info;
        info.name = art[i].name;
        builder.uvOf(handles[i], info.uv0, info.uv1);
        info.pixelSize = Vec2(static_cast<float>(art[i].image.width), static_cast<float>(art[i].image.height));
        for (int k = 0; k < 4; ++k) info.border[k] = art[i].border[k];
        atlas_.sprites.push_back(std::move(info));
    }
    if (const SpriteInfo* white = atlas_.find("UI-White")) atlas_.whiteUv = (white->uv0 + white->uv1) * 0.5f;
    atlas_.width = builder.width();
    atlas_.height = builder.height();
    atlas_.texture = engine::TextureLibrary::get().add(TEXTURE_NAME, builder.build());
    ready_ = true;
    return fontsOk_;
}

}  // namespace ui
