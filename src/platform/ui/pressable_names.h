// The names a script can `press` under a widget: every button, for the trace to list when
// a screen is entered or a dialog opens.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace ui {

// Appends to `json` (a JSON array's text, "[" to "]") the names of the enabled buttons under
// `root`, each once. With `includeInactive`, also those of a screen that is about to show.
void appendPressableNames(const engine::GameObject& root, bool includeInactive, std::string& json);
// The same names as a whole JSON array.
std::string pressableNamesJson(const engine::GameObject& root, bool includeInactive);

}  // namespace ui
