// slopes: the game, windowed or headless; see --help.
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/driver.h"
#include "app/options.h"

int main(int argc, char** argv) {
    try {
        app::ParseResult parsed = app::parseCommandLine(argc, argv);
        // No run means either help, with code 0 and its text on stdout, or a bad command line,
        // reported on stderr.
        if (!parsed.run) {
            if (parsed.exitCode == 0)
                std::cout << parsed.message;
            else
                std::cerr << "slopes: " << parsed.message << "\n";
            return parsed.exitCode;
        }
        return app::runApp(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "slopes: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "slopes: internal error\n");
    }
    // Reached only from the two handlers, so an exception ends the process with code 1.
    return 1;
}
