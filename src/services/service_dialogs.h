// Notes the services show on their own ("REWARD", "Login Failed", ...): each note lives
// until it is answered; answered ones are let go the next time a note is shown.
#pragma once

#include <string>

namespace slopes {

void showNote(const std::string& buttonText, const std::string& title, const std::string& message);
// The newest note's title while it is on screen, else empty (tests, trace).
std::string shownNoteTitle();
void clearNotesForTests();

}  // namespace slopes
