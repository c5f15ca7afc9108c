// The folder wipe: placed in a scene, it empties the save folder when created.
#pragma once

#include <string>

#include "platform/engine/object.h"

namespace slopes {

class CleanUpDirectories : public engine::Component {
public:
    // Deletes every file in the save folder, then empties and deletes each sub-folder.
    void awake() override;

    // The same for any folder; nothing happens when it does not exist. Symbolic links are
    // deleted as links, never followed.
    static void clearFolder(const std::string& folder);
};

}  // namespace slopes
