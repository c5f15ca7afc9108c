/*
 * Keeps shown notes alive in one list and their titles in a second, matched by index, so each
 * push, erase and clear is made to both.
 */
#include "services/service_dialogs.h"

#include <memory>
#include <vector>

#include "platform/engine/trace.h"
#include "ui/kavrin_dialog.h"

namespace slopes {

namespace {
std::vector<std::unique_ptr<KavrinDialogNote>>& notes() {
    static std::vector<std::unique_ptr<KavrinDialogNote>> n;
    return n;
}
std::vector<std::string>& titles() {
    static std::vector<std::string> t;
    return t;
}
}  // namespace

void showNote(const std::string& buttonText, const std::string& title, const std::string& message) {
    auto& n = notes();
    for (size_t i = 0; i < n.size();) {
        if (!n[i]->isShown()) {
            n.erase(n.begin() + static_cast<std::ptrdiff_t>(i));
            titles().erase(titles().begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // The index moves on only when nothing was erased, because an erase slides the next
            // note into slot i.
            ++i;
        }
    }
    n.push_back(std::make_unique<KavrinDialogNote>(buttonText));
    titles().push_back(title);
    n.back()->show(title, message);
    engine::trace::event("note", {{"title", title}});
}

std::string shownNoteTitle() {
    auto& n = notes();
    // Tests i before lowering it, so an empty list ends at once and the loop body never sees a
    // wrapped index.
    for (size_t i = n.size(); i-- > 0;)
        if (n[i]->isShown()) return titles()[i];
    return {};
}

void clearNotesForTests() {
    notes().clear();
    titles().clear();
}

}  // namespace slopes
