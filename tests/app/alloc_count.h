// Heap allocations made by this test binary so far (the global operator new is counted).
#pragma once

namespace apptest {
long allocationCount();
}
