// A parsed stream: every object it holds by id, with the member values as written.
// References are checked (every id exists) but not followed; the reader of a record
// walks the graph along the shape it expects, so a cycle in hostile input cannot loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/nrbf/format.h"

namespace slopes::nrbf {

// One member value or array element.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::int32_t reference = 0;  // object id, for Kind::Reference
    std::uint64_t bits = 0;      // the primitive's value; signed kinds are sign-extended

    std::int32_t asInt32() const { return static_cast<std::int32_t>(bits); }
    std::int64_t asInt64() const { return static_cast<std::int64_t>(bits); }
    bool isPrimitive(PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
};

struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Object;  // Object when the record gave no types
    PrimitiveType primitive = PrimitiveType::None;
    std::string className;  // for Class and SystemClass members
};

// A class's name and members; ClassWithId records share the metadata of an earlier one.
struct ClassInfo {
    std::string name;
    std::int32_t libraryId = 0;  // 0 for classes of the system library
    std::vector<MemberInfo> members;
};

struct Object {
    enum class Kind : std::uint8_t { String, Class, Array };
    Kind kind = Kind::String;
    std::string text;            // String
    std::size_t classInfo = 0;   // Class: index into ObjectGraph::classes
    std::vector<Value> values;   // Class: one per member; Array: the elements
};

struct ObjectGraph {
    std::int32_t rootId = 0;
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    std::unordered_map<std::int32_t, std::size_t> objectIndex;  // id -> objects
    std::unordered_map<std::int32_t, std::string> libraries;    // id -> name

    const Object* find(std::int32_t id) const {
        auto it = objectIndex.find(id);
        return it == objectIndex.end() ? nullptr : &objects[it->second];
    }
    const Object* resolve(const Value& v) const { return v.kind == Value::Kind::Reference ? find(v.reference) : nullptr; }
    const ClassInfo& classOf(const Object& o) const { return classes[o.classInfo]; }
};

}  // namespace slopes::nrbf
