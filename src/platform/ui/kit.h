// The widget kit's shared resources, made once at start: the DejaVu fonts and the UI atlas
// (sprites and glyphs in one texture, registered with the engine's TextureLibrary).
#pragma once

#include <string>

#include "platform/ui/atlas.h"
#include "platform/ui/font.h"

namespace ui {

class Kit {
public:
    static Kit& get();
    static constexpr const char* TEXTURE_NAME = "ui.atlas";

    // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are looked for first (default: "fonts" in
    // the engine's resource root; then the system's DejaVu folder); set before init.
    static void setFontDirectory(std::string dir);
    // The system's DejaVu folder, tried when ours fails (empty: none); set before init.
    static void setSystemFontDirectory(std::string dir);

    // Builds fonts and atlas once; later calls do nothing. False if no font could be read
    // (labels then measure and draw nothing; sprites still work).
    bool init();
    bool ready() const { return ready_; }
    // Why the regular face could not be loaded from anywhere, once init returned false.
    const std::string& fontProblem() const { return problem_; }

    // Forgets the fonts and the atlas, so the next init builds them again (tests).
    static void resetForTests();

    const Atlas& atlas() const { return atlas_; }
    const Font& font(bool bold = false) const { return bold && bold_.loaded() ? bold_ : regular_; }

private:
    Kit() = default;
    bool ready_ = false;
    bool fontsOk_ = false;
    std::string problem_;
    Atlas atlas_;
    Font regular_;
    Font bold_;
};

}  // namespace ui
