// Names the reference runtime gives the library and the collection types that records
// hold, as written into save files.
#pragma once

#include <string>
#include <string_view>

namespace slopes::stored {

// Library part of the qualified names built below. It goes with the game's own types such as
// CharacterAbility, while kSystemLibrary goes with the runtime's types such as System.String.
inline constexpr std::string_view kLibrary = "Slopes, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The digit after the backtick is the number of type arguments: one for a list, two for a
// dictionary or a pair. The bracketed arguments appended below must match it.
inline constexpr std::string_view kList = "System.Collections.Generic.List`1";
inline constexpr std::string_view kDictionary = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view kKeyValuePair = "System.Collections.Generic.KeyValuePair`2";
inline constexpr std::string_view kEnumComparer = "System.Collections.Generic.EnumEqualityComparer`1";
inline constexpr std::string_view kString = "System.String";
inline constexpr std::string_view kInt32 = "System.Int32";
inline constexpr std::string_view kInt64 = "System.Int64";

inline std::string argument(std::string_view type, std::string_view library) {
    return "[" + std::string(type) + ", " + std::string(library) + "]";
}

// Built on the first call and kept in a function static, so the returned reference stays good for
// later calls.
inline const std::string& stringList() {
    static const std::string name = std::string(kList) + "[" + argument(kString, kSystemLibrary) + "]";
    return name;
}
inline const std::string& longList() {
    static const std::string name = std::string(kList) + "[" + argument(kInt64, kSystemLibrary) + "]";
    return name;
}
// Shared by the dictionary and its pair type, which take the same key and value types. The
// arguments are joined by a comma without a space, unlike the ", " inside each one.
inline std::string pairArguments() {
    return "[" + argument("CharacterAbility", kLibrary) + "," + argument(kInt32, kSystemLibrary) + "]";
}
inline const std::string& abilityDictionary() {
    static const std::string name = std::string(kDictionary) + pairArguments();
    return name;
}
inline const std::string& abilityPair() {
    static const std::string name = std::string(kKeyValuePair) + pairArguments();
    return name;
}
// An array's name is the complete element name, arguments included, followed by "[]".
inline const std::string& abilityPairArray() {
    static const std::string name = abilityPair() + "[]";
    return name;
}
inline const std::string& abilityComparer() {
    static const std::string name = std::string(kEnumComparer) + "[" + argument("CharacterAbility", kLibrary) + "]";
    return name;
}

}  // namespace slopes::stored
