// The interchangeable pieces of an assembled character. Each piece loads one resource
// named after the character ("Heads/Panda_head") as its child and owns what it loaded.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/object.h"

namespace slopes {

class CharacterPiece : public engine::Component {
public:
    virtual void loadPiece(std::string_view /*character*/) {}
    // Destroys the object loaded last (at the end of the frame).
    virtual void clearLoaded();

    engine::GameObject* loadedObject = nullptr;
};

class StringPiece : public CharacterPiece {
public:
    // Falls back to the "Default" resource; keeps what it had when that is missing too.
    void loadPiece(std::string_view character) override;
    // Loads a copy the caller owns; loadedObject is left alone. Null when nothing exists.
    engine::GameObject* loadPieceAndReturn(std::string_view character);
    void setFolderAndPostFix(std::string folder_, std::string postFix_) {
        folder = std::move(folder_);
        postFix = std::move(postFix_);
    }
    // "<folder>/<piece><postFix>", or "<piece><postFix>" without a folder.
    std::string createString(std::string_view piece) const;

    std::string folder;
    std::string postFix;

protected:
    // The resource for the character, else "Default", else empty.
    std::string resolve(std::string_view character) const;
    engine::GameObject* instantiateHere(const std::string& path);
    void adopt(engine::GameObject* loaded);
};

// A body: shows the template's built-in default instead of a "Default" resource.
class BodyPiece : public StringPiece {
public:
    void loadPiece(std::string_view character) override;
    engine::GameObject* defaultPiece = nullptr;
};

// Holds the character's abilities.
class AbilityPiece : public StringPiece {
public:
    AbilityPiece() {
        folder = "Abilities";
        postFix = "_abilities";
    }
};

}  // namespace slopes
