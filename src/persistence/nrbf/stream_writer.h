// Writes a binary object stream record by record, the way the reference runtime lays it
// out: one id counter shared by objects (positive) and value types nested in place
// (negative), each library and each class's metadata written once, repeated texts as
// references to the first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/nrbf/format.h"

namespace slopes::nrbf {

struct MemberShape {
    std::string_view name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string_view className = {};                // Class, SystemClass
    std::int32_t libraryId = 0;                     // Class
};

// Names and texts handed to the writer are looked up again for later repeats: they must
// stay valid until finish().
class StreamWriter {
public:
    // Writes the stream header naming the root object, which gets the first id.
    StreamWriter();

    std::int32_t rootId() const { return 1; }
    std::int32_t newId() { return ++lastId_; }
    std::int32_t newValueId() { return -(++lastId_); }
    // The library's id; its record is written the first time it is asked for.
    std::int32_t library(std::string_view name);

    // A class record with its members' names and types; the values follow, one per member.
    // A class already written in this stream is repeated by reference to its metadata.
    // `libraryId` 0 marks a class of the system library.
    void beginClass(std::int32_t id, std::string_view name, std::int32_t libraryId, std::span<const MemberShape> members);

    void boolean(bool v) { out_.push_back(v ? 1 : 0); }
    void int32(std::int32_t v) { fixed(static_cast<std::uint32_t>(v), 4); }
    void int64(std::int64_t v) { fixed(static_cast<std::uint64_t>(v), 8); }
    // Null, a new string object, or a reference to the same text written before.
    void text(const std::optional<std::string>& v);
    void text(std::string_view v);
    void reference(std::int32_t id);
    void null();
    // A run of null array elements in the shortest form.
    void nulls(std::size_t count);

    void int64Array(std::int32_t id, std::span<const std::int64_t> values);
    // Headers of arrays whose elements follow as records.
    void stringArray(std::int32_t id, std::size_t length);
    void classArray(std::int32_t id, std::size_t length, std::string_view elementClass);

    // Ends the stream and hands over its bytes.
    std::vector<std::uint8_t> finish();
    // Ends the stream; its bytes stay here until restart().
    const std::vector<std::uint8_t>& end();
    // Forgets the stream (keeping its room) and begins a new one with its header.
    void restart();

private:
    void record(RecordType t) { out_.push_back(static_cast<std::uint8_t>(t)); }
    void fixed(std::uint64_t v, int size);
    void lengthPrefixed(std::string_view s);

    std::vector<std::uint8_t> out_;
    std::int32_t lastId_ = 1;  // the root's
    // What was written once, by name: the first few in place (a record holds a handful,
    // and a save in play should not allocate for them), the rest in a map.
    class Seen {
    public:
        std::int32_t* find(std::string_view name) {
            for (std::size_t i = 0; i < count_; ++i)
                if (few_[i].first == name) return &few_[i].second;
            if (more_.empty()) return nullptr;
            auto it = more_.find(name);
            return it == more_.end() ? nullptr : &it->second;
        }
        void clear() {
            count_ = 0;
            more_.clear();
        }
        void add(std::string_view name, std::int32_t id) {
            if (count_ < few_.size())
                few_[count_++] = {name, id};
            else
                more_.emplace(name, id);
        }

    private:
        std::array<std::pair<std::string_view, std::int32_t>, 24> few_{};
        std::size_t count_ = 0;
        std::unordered_map<std::string_view, std::int32_t> more_;
    };
    Seen libraries_;
    Seen classes_;  // name -> id of its first object
    Seen texts_;    // text -> id of its string object
};

}  // namespace slopes::nrbf
