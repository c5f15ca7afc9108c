/*
 * Gathers the names of enabled buttons below an object into JSON array text. The text is a
 * complete array after each insertion, so the names of several roots can be added to the same
 * string in turn.
 */
#include "platform/ui/pressable_names.h"

#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/button.h"

namespace ui {

namespace {
void appendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, not escaped. The cast keeps UTF-8 bytes, which would be
        // negative where char is signed.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    out += '"';
}
}  // namespace

void appendPressableNames(const engine::GameObject& root, bool includeInactive, std::string& json) {
    if (json.empty()) json = "[]";
    std::vector<Button*> buttons;
    root.getComponentsInChildren<Button>(buttons, includeInactive);
    for (const Button* b : buttons) {
        if (!b->enabled()) continue;
        std::string quoted;
        appendQuoted(quoted, b->gameObject().name);
        // Once each: a name twice would still press the first one found.
        if (json.find(quoted) != std::string::npos) continue;
        // Inserted before the closing bracket; more than two characters means the array already
        // holds a name, so ["A"] becomes ["A","B"].
        json.insert(json.size() - 1, (json.size() > 2 ? "," : "") + quoted);
    }
}

std::string pressableNamesJson(const engine::GameObject& root, bool includeInactive) {
    std::string json = "[]";
    appendPressableNames(root, includeInactive, json);
    return json;
}

}  // namespace ui
