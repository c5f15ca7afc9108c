// Trees the saw blades have cut in this run: one per tree turned into a coin, back to 0
// at each level reset.
#pragma once

namespace slopes {

class TreeCutCounter {
public:
    static int treesCut() { return treesCut_; }
    static void install();
    static void uninstall();

private:
    static inline int treesCut_ = 0;
};

}  // namespace slopes
