// colour_check [--sheet SCREENSHOT.png SHEET.png]
//
// Reports the contrast of the course colours a player must tell apart (hazards, gates and
// coins on snow, the two gates, coins against gates) with normal vision and simulated
// protanopia, deuteranopia and tritanopia; exits 1 when a pair falls short. With --sheet,
// also writes the screenshot four times over in one picture: normal and the three
// simulations, left to right and top to bottom.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "colour_vision.h"
#include "course/course_meshes.h"

using namespace colourcheck;

namespace {

bool writeSheet(const char* in, const char* out) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(in, &w, &h, &n, 4);
    if (!data) {
        std::fprintf(stderr, "colour_check: cannot read '%s'\n", in);
        return false;
    }
    const std::vector<unsigned char> original(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    const int gap = 8;
    const int sw = 2 * w + gap, sh = 2 * h + gap;
    std::vector<unsigned char> sheet(static_cast<size_t>(sw) * sh * 4, 255);
    for (size_t k = 0; k < kVisions.size(); ++k) {
        std::vector<unsigned char> panel = original;
        simulateImage(panel, kVisions[k]);
        const int ox = static_cast<int>(k % 2) * (w + gap), oy = static_cast<int>(k / 2) * (h + gap);
        for (int y = 0; y < h; ++y)
            std::memcpy(&sheet[(static_cast<size_t>(oy + y) * sw + ox) * 4], &panel[static_cast<size_t>(y) * w * 4],
                        static_cast<size_t>(w) * 4);
    }
    if (!stbi_write_png(out, sw, sh, 4, sheet.data(), sw * 4)) {
        std::fprintf(stderr, "colour_check: cannot write '%s'\n", out);
        return false;
    }
    std::printf("sheet %s: normal | protanopia / deuteranopia | tritanopia\n", out);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 1 && !(argc == 4 && std::strcmp(argv[1], "--sheet") == 0)) {
        std::fprintf(stderr, "usage: colour_check [--sheet SCREENSHOT.png SHEET.png]\n");
        return 2;
    }
    std::vector<Swatch> swatches;
    for (const slopes::LookSwatch& s : slopes::courseLookSwatches())
        swatches.push_back({std::string(s.name), {s.r, s.g, s.b}});
    bool ok = true;
    for (const Result& r : check(swatches, slopePairs())) {
        std::printf("%-4s %-28s %-13s contrast %5.2f:1 (need %.1f)  deltaE %5.1f (need %.0f)\n",
                    r.passes ? "ok" : "FAIL", r.pair.why.c_str(), std::string(visionName(r.vision)).c_str(), r.contrast,
                    r.pair.minContrast, r.deltaE, r.pair.minDeltaE);
        ok = ok && r.passes;
    }
    if (argc == 4 && !writeSheet(argv[2], argv[3])) return 1;
    std::printf(ok ? "the palette passes\n" : "the palette falls short\n");
    return ok ? 0 : 1;
}
