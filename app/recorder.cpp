/*
 * Writes script text through one stdio file, which open sets and finish clears; while there is
 * none, the other calls do nothing. Per frame, frameStep notes a changed step and frameInput turns
 * touches and key changes into lines, while action adds what does not come through Input. A failed
 * flush is remembered and reported only by finish, which ends the script with a quit line.
 */
#include "app/recorder.h"

#include "app/script.h"
#include "platform/engine/input.h"

namespace app {

// Covers a session that never reached finish, which clears file_ and so prevents a second close.
Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

// Empties an existing file. The lines starting with # are skipped by parseScript.
bool Recorder::open(const std::string& path, uint64_t seed, const std::string& replayFlags, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the file";
        return false;
    }
    std::fprintf(file_,
                 "# A replay written by slopes --record. Play it back with the same save folder:\n"
                 "#   slopes --headless --script THIS_FILE%s\n"
                 "0 seed %llu\n",
                 replayFlags.c_str(), static_cast<unsigned long long>(seed));
    return true;
}

// Times and steps in full precision: a replay must add up to the very same frame times.
void Recorder::frameStep(double startSeconds, double stepSeconds) {
    // step_ starts at -1, so the first real step is always written.
    if (!file_ || stepSeconds == step_) return;
    step_ = stepSeconds;
    std::fprintf(file_, "%.17g step %.17g\n", startSeconds, stepSeconds);
}

void Recorder::frameInput(double atSeconds, const engine::Input& input) {
    if (!file_) return;
    const engine::Vec2 screen = input.screenSize();
    // Script coordinates are fractions from the top left; the engine's pixels from the bottom left.
    auto at = [&](engine::Vec2 p, const char* word) {
        std::fprintf(file_, "%.17g %s %.17g %.17g\n", atSeconds, word, static_cast<double>(p.x) / screen.x,
                     1.0 - static_cast<double>(p.y) / screen.y);
    };
    for (const engine::Touch& t : input.touches()) {
        if (t.fingerId != 0) continue;  // the script knows one finger, as a mouse has
        switch (t.phase) {
            case engine::TouchPhase::Began:
                // A touch can land and move within one frame: at x 110 with a delta of 10 it went
                // down at 100, then moved.
                at(t.position - t.deltaPosition, "down");
                if (t.deltaPosition != engine::Vec2(0)) at(t.position, "move");
                break;
            case engine::TouchPhase::Moved: at(t.position, "move"); break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                // An up line carries no position, so the last movement must be written before it.
                if (t.deltaPosition != engine::Vec2(0)) at(t.position, "move");
                std::fprintf(file_, "%.17g up\n", atSeconds);
                break;
            case engine::TouchPhase::Stationary: break;
        }
    }
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        const bool down = input.keyDown(key), up = input.keyUp(key);
        if (!down && !up) continue;
        // Both in one frame: held now means it was let go and pressed again.
        if (down && up && input.key(key)) {
            std::fprintf(file_, "%.17g keyup %s\n%.17g keydown %s\n", atSeconds, keyName(k), atSeconds, keyName(k));
        } else {
            if (down) std::fprintf(file_, "%.17g keydown %s\n", atSeconds, keyName(k));
            if (up) std::fprintf(file_, "%.17g keyup %s\n", atSeconds, keyName(k));
        }
    }
    // Hands the frame's lines to the system, so a crash cannot lose them.
    if (std::fflush(file_) != 0) failed_ = true;
}

// Scripted finger and key lines are left out because frameInput already writes them from Input.
void Recorder::action(double atSeconds, const ScriptLine& line) {
    if (!file_) return;
    switch (line.action) {
        case ScriptAction::Press: std::fprintf(file_, "%.17g press %s\n", atSeconds, line.name.c_str()); break;
        case ScriptAction::Event: std::fprintf(file_, "%.17g event %s\n", atSeconds, line.name.c_str()); break;
        case ScriptAction::Suspend: action(atSeconds, "suspend"); break;
        case ScriptAction::Resume: action(atSeconds, "resume"); break;
        default: break;
    }
}

void Recorder::action(double atSeconds, const char* word) {
    if (file_) std::fprintf(file_, "%.17g %s\n", atSeconds, word);
}

bool Recorder::finish(double atSeconds) {
    if (!file_) return true;
    std::fprintf(file_, "%.17g quit\n", atSeconds);
    // Must be read before fclose, which ends the stream; fclose itself reports a failed last
    // write.
    const bool ok = !failed_ && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok && closed;
}

}  // namespace app
