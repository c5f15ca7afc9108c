// --record FILE: writes the session as a script that --script plays back (see script.h):
// the seed, each frame's step whenever it changes (every frame on the real clock), and
// every input with the time of the frame it landed in (finger 0, keys, scripted presses
// and events, suspend and resume). The autopilot's input is not written: a session
// recorded with --bot replays with --bot. Lines go out as they happen, so a session that
// crashed still leaves its replay up to the last frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class Input;
}

namespace app {

struct ScriptLine;

class Recorder {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder();

    // Opens the file and writes the header: how to replay it, and the seed.
    bool open(const std::string& path, uint64_t seed, const std::string& replayFlags, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // A frame starts at unscaled time `startSeconds` and will step by `stepSeconds`.
    void frameStep(double startSeconds, double stepSeconds);
    // This frame's touches and keys as they stand after the window and the script fed
    // them; `atSeconds` is the frame's end time, as the script player is given it.
    void frameInput(double atSeconds, const engine::Input& input);
    // A scripted press, event, suspend or resume, or the window's suspend and resume.
    void action(double atSeconds, const ScriptLine& line);
    void action(double atSeconds, const char* word);
    // The last frame: a quit there ends the replay after the same frame. Closes the file;
    // false when anything could not be written.
    bool finish(double atSeconds);

private:
    std::FILE* file_ = nullptr;
    double step_ = -1;
    bool failed_ = false;
};

}  // namespace app
