// The command line: arguments (one a line of the input) either give options within their
// documented ranges, or exit 0 with help or 2 with a one-line message.
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_support.h"

// Turns the input into an argument list, parses it once and checks whichever outcome comes back: a
// refusal by its exit code and message, or options by their ranges. No resources, saves or world
// are involved.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"slopes"};
    std::string current;
    // The cap of 40 counts the program name. Reaching it leaves the current argument empty, so the
    // push after the loop cannot exceed it.
    for (std::size_t i = 0; i < size && args.size() < 40; ++i) {
        if (data[i] == '\n') {
            args.push_back(current);
            current.clear();
        } else if (data[i] != 0) {
            // Zero bytes are dropped because c_str() would end the argument there. For example,
            // "--dt", a newline and "5" give three arguments with the program name.
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    // These pointers borrow from args, so it must not change from here on.
    for (const std::string& a : args) argv.push_back(a.c_str());
    const app::ParseResult r = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (!r.run) {
        if (r.exitCode != 0 && r.exitCode != 2) fuzz::finding("exit code " + std::to_string(r.exitCode));
        if (r.exitCode == 2 && (r.message.empty() || r.message.find('\n') != std::string::npos))
            fuzz::finding("a bad command line needs a one-line message: " + r.message);
        return 0;
    }
    const app::Options& o = r.options;
    if (o.dtSeconds < app::MIN_DT_SECONDS || o.dtSeconds > app::MAX_DT_SECONDS) fuzz::finding("--dt out of range");
    if (o.stopAfterGameSeconds && (*o.stopAfterGameSeconds < 0 || *o.stopAfterGameSeconds > app::MAX_STOP_SECONDS))
        fuzz::finding("--seconds out of range");
    if (o.stopAfterFrames && (*o.stopAfterFrames < 1 || *o.stopAfterFrames > app::MAX_STOP_FRAMES)) fuzz::finding("--frames");
    if (o.stopAfterRuns && (*o.stopAfterRuns < 1 || *o.stopAfterRuns > app::MAX_STOP_RUNS)) fuzz::finding("--runs");
    if (o.width < 100 || o.width > 8192 || o.height < 100 || o.height > 8192) fuzz::finding("--size out of range");
    // Each optional counts 1 when set, so a sum of 2 or 3 means conflicting stop conditions were
    // accepted.
    if ((o.stopAfterGameSeconds ? 1 : 0) + (o.stopAfterFrames ? 1 : 0) + (o.stopAfterRuns ? 1 : 0) > 1)
        fuzz::finding("two stop conditions");
    return 0;
}
