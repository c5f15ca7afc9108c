// The records of the interop checks, built exactly as the C# reference program builds
// its cases (reference/Slopes.cs, Cases()); each is stored under its name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "persistence/data_container.h"

namespace slopes::test {

struct InteropCase {
    std::string name;
    std::unique_ptr<DataContainer> record;
    // Our writer gives the reference's bytes exactly: nothing the C++ record does not keep
    // (list capacity, a map's change counter) differs.
    bool sameBytes;
};

std::vector<InteropCase> interopCases();

}  // namespace slopes::test
