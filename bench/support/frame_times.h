// The cost of each measured frame, and the figures the benchmarks print from them.
#pragma once

#include <algorithm>
#include <vector>

namespace benchsupport {

struct FrameTimes {
    std::vector<double> micros;

    void add(double us) { micros.push_back(us); }
    double mean() const {
        double s = 0;
        for (double m : micros) s += m;
        return micros.empty() ? 0 : s / static_cast<double>(micros.size());
    }
    // p in 0..1: the frame cost that share of the frames stay at or under.
    double percentile(double p) const {
        if (micros.empty()) return 0;
        std::vector<double> v = micros;
        const size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
        return v[k];
    }
    double max() const { return micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end()); }
};

}  // namespace benchsupport
