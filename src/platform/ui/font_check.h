// Checks a TrueType file before the rasteriser reads it. The rasteriser trusts every offset
// and count in the file, so a cut or damaged font would make it read past the end; here
// every table it will touch, and every offset and count inside them it will follow, must
// lie within the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ui {

// True when the first face of the file (a font or a collection) is safe to read; else
// false with the first fault in `why` ("table 'glyf' runs past the end of the file").
bool checkTrueType(std::span<const std::uint8_t> file, std::string& why);

}  // namespace ui
