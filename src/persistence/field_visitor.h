// How a record shows its stored members to the serializer: each record type visits its
// own members, then its base's, in the order they are stored (ending with `path`). The
// same walk writes a record (the visitor reads the values) and reads one (it assigns them).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "persistence/stored_enums.h"

namespace slopes {

// A text member: the stored format distinguishes no text (null) from an empty one.
using Text = std::optional<std::string>;
using TextList = std::vector<Text>;
using AbilityLevels = std::map<CharacterAbility, std::int32_t>;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void field(const char* name, bool& value) = 0;
    virtual void field(const char* name, std::int32_t& value) = 0;
    virtual void field(const char* name, std::int64_t& value) = 0;
    virtual void field(const char* name, Text& value) = 0;
    // Text that a record always has (`path`); stored like any text, a stored null reads as empty.
    virtual void field(const char* name, std::string& value) = 0;
    // A list that may be absent (the owner creates it).
    virtual void field(const char* name, std::optional<TextList>& value) = 0;
    // A list that always exists; a stored null reads as empty.
    virtual void field(const char* name, std::vector<std::int64_t>& value) = 0;
    virtual void field(const char* name, std::optional<AbilityLevels>& value) = 0;
    // An enumeration member given by its stored type name and numeric value.
    virtual void enumeration(const char* name, const char* typeName, std::int32_t& value) = 0;

    template <class E>
        requires std::is_enum_v<E>
    void field(const char* name, E& value) {
        std::int32_t raw = static_cast<std::int32_t>(value);
        enumeration(name, storedTypeName(value), raw);
        value = static_cast<E>(raw);
    }
};

}  // namespace slopes
