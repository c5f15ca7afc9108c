// Text in the stream is UTF-8; invalid sequences are replaced by U+FFFD, as the
// reference runtime's decoder does, so no malformed text reaches the game.
#pragma once

#include <string>

namespace slopes::nrbf {

void sanitizeUtf8(std::string& text);

}  // namespace slopes::nrbf
