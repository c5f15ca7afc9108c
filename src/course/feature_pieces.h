// Builders of the special piece kinds (head start, groomers, yeti, enemy skiers) from
// their descriptions, with the schema checks that name file and field.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "course/level_piece.h"

namespace slopes {

std::vector<std::pair<std::string_view, LevelPieceKinds::Builder>> featurePieceBuilders();

}  // namespace slopes
