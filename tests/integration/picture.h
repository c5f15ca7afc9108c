// A screenshot's pixels, as the whole-game tests read them (RGBA, rows from the top).
#pragma once

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace integ {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    bool load(const std::filesystem::path& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &n, 4);
        if (!data) return false;
        rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
        stbi_image_free(data);
        return true;
    }
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // One colour all over (nothing drawn, or a flat fill).
    bool blank() const {
        for (size_t i = 4; i < rgba.size(); i += 4)
            if (std::abs(rgba[i] - rgba[0]) + std::abs(rgba[i + 1] - rgba[1]) + std::abs(rgba[i + 2] - rgba[2]) > 30)
                return false;
        return true;
    }
    // The share of dark (ink) pixels in a square of `side` design units centred on a
    // point given in design units from the screen's centre (y up).
    double inkShare(double dx, double dy, double side) const {
        const double scale = width / 1080.0;
        const int cx = static_cast<int>(width / 2 + dx * scale), cy = static_cast<int>(height / 2 - dy * scale);
        const int half = static_cast<int>(side * scale / 2);
        int dark = 0, n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x, ++n) {
                const unsigned char* p = at(x, y);
                if (p[0] < 90 && p[1] < 110 && p[2] < 140) ++dark;
            }
        return n ? static_cast<double>(dark) / n : 0;
    }
};

}  // namespace integ
