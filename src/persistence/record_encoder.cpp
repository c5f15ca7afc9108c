// Writes a record as the reference runtime writes the equivalent C# object: the root class
// with its members inline (primitives, texts, enumerations as nested value classes), then
// each referenced object (lists, their arrays, maps) in the order it was first referred to.
#include <vector>

#include "persistence/nrbf/stream_writer.h"
#include "persistence/record_codec.h"
#include "persistence/stored_type_names.h"

namespace slopes {
namespace {

using nrbf::BinaryType;
using nrbf::MemberShape;
using nrbf::PrimitiveType;
using nrbf::StreamWriter;

// The root's members as the record visits them; pointers to the record's own fields.
struct Slot {
    enum class Kind { Bool, Int32, Int64, Text, Path, TextList, LongList, Abilities, Enumeration };
    const char* name;
    Kind kind;
    // Type-erased address of the member; `kind` is what tells value() which type to cast it back
    // to, so the two must be set as a matching pair. Null for an enumeration.
    const void* field;
    const char* enumType = nullptr;
};

// Records where each member lives instead of writing it at once, because the class header needs
// all names and types before the first value. The record must stay alive and unchanged until run()
// has finished with these addresses.
class SlotCollector final : public FieldVisitor {
public:
    std::vector<Slot> slots;

    void field(const char* n, bool& v) override { slots.push_back({n, Slot::Kind::Bool, &v}); }
    void field(const char* n, std::int32_t& v) override { slots.push_back({n, Slot::Kind::Int32, &v}); }
    void field(const char* n, std::int64_t& v) override { slots.push_back({n, Slot::Kind::Int64, &v}); }
    void field(const char* n, Text& v) override { slots.push_back({n, Slot::Kind::Text, &v}); }
    // This overload serves std::string members that cannot be null; they are written like Text,
    // with an empty one as an empty string object.
    void field(const char* n, std::string& v) override { slots.push_back({n, Slot::Kind::Path, &v}); }
    void field(const char* n, std::optional<TextList>& v) override { slots.push_back({n, Slot::Kind::TextList, &v}); }
    void field(const char* n, std::vector<std::int64_t>& v) override { slots.push_back({n, Slot::Kind::LongList, &v}); }
    void field(const char* n, std::optional<AbilityLevels>& v) override {
        slots.push_back({n, Slot::Kind::Abilities, &v});
    }
    // The enumeration's value is copied by the visitor's template; keep it by value here.
    void enumeration(const char* n, const char* typeName, std::int32_t& v) override {
        // `v` refers to a local variable in FieldVisitor's template, gone once that call returns,
        // so keeping its address as the other overloads do would leave a dangling pointer.
        enumValues.push_back(v);
        slots.push_back({n, Slot::Kind::Enumeration, nullptr, typeName});
    }
    std::vector<std::int32_t> enumValues;  // in the order of their slots
};

// Bucket count the reference's map has after its entries were added one by one.
std::int32_t hashSize(std::size_t entries) {
    const auto isPrime = [](std::size_t n) {
        if (n < 2) return false;
        for (std::size_t d = 2; d * d <= n; ++d)
            if (n % d == 0) return false;
        return true;
    };
    const auto primeAtLeast = [&](std::size_t n) {
        while (!isPrime(n)) ++n;
        return n;
    };
    // Starts at 3 and, when the entries no longer fit, moves to the first prime at or above twice
    // the size: 3, 7, 17, 37. So 3 entries stay at 3, 4 entries give 7 (from 6), and 8 give 17
    // (from 14). The size must equal the entry count or exceed it, so a full table does not grow
    // yet.
    std::size_t size = 3;
    while (entries > size) size = primeAtLeast(2 * size);
    return static_cast<std::int32_t>(size);
}

// Encodes one record per run() in two stages. The root's members are written in place, with lists
// and maps left as references; then the queue of those references is worked through, each object
// being written under the id its reference already used. The lists are members so that their room
// carries over to the next run.
class Encoder {
public:
    Encoder() {
        collector.slots.reserve(32);  // room for every record's fields at once
        collector.enumValues.reserve(16);
        shapes_.reserve(32);
        pending_.reserve(16);
    }

    // The record's bytes, valid until the next run; every list keeps its room.
    const std::vector<std::uint8_t>& run(DataContainer& record) {
        out_.restart();
        collector.slots.clear();
        collector.enumValues.clear();
        shapes_.clear();
        pending_.clear();
        // Comes before the shapes and the root class, since both use this id, and the library's
        // record has to precede the class that refers to it. As the first id drawn after the
        // root's, it is 2.
        library_ = out_.library(stored::kLibrary);
        // The visit leaves the record's values as they were: the collector only notes addresses,
        // and the enumeration template assigns back the number it read.
        record.visitFields(collector);

        for (const Slot& s : collector.slots) shapes_.push_back(shapeOf(s));
        out_.beginClass(out_.rootId(), record.storedTypeName(), library_, shapes_);

        // Enumeration slots carry no address, so their values are matched by position: the n-th
        // enumeration slot takes the n-th collected value. The counter must advance only on those
        // slots.
        std::size_t nextEnum = 0;
        for (const Slot& s : collector.slots) {
            if (s.kind == Slot::Kind::Enumeration)
                enumeration(s.enumType, collector.enumValues[nextEnum++]);
            else
                value(s);
        }
        // First in, first out; a deferred object may defer more.
        for (std::size_t next = 0; next < pending_.size(); ++next) {
            // A copy, not a reference: deferred() can append to pending_ and move its storage. The
            // loop uses an index and rereads the size for the same reason.
            const Pending p = pending_[next];
            deferred(p);
        }
        return out_.end();
    }

private:
    // Lists and maps are split into parts because the container object and its contents are
    // separate objects in the stream. A list and its items share one data pointer, as do a map and
    // its pairs; the comparer has no data and gets null.
    enum class Deferred { TextList, TextItems, LongList, LongItems, Abilities, Comparer, Pairs };
    struct Pending {
        std::int32_t id;
        Deferred kind;
        const void* data;
    };

    // The type declared here must agree with what value() or enumeration() writes for the same
    // kind, because primitives are stored as bare bytes that can only be read back by the declared
    // type.
    MemberShape shapeOf(const Slot& s) const {
        switch (s.kind) {
            case Slot::Kind::Bool: return {s.name, BinaryType::Primitive, PrimitiveType::Boolean};
            case Slot::Kind::Int32: return {s.name, BinaryType::Primitive, PrimitiveType::Int32};
            case Slot::Kind::Int64: return {s.name, BinaryType::Primitive, PrimitiveType::Int64};
            case Slot::Kind::Text:
            case Slot::Kind::Path: return {s.name, BinaryType::String};
            case Slot::Kind::TextList: return {s.name, BinaryType::SystemClass, PrimitiveType::None, stored::stringList()};
            case Slot::Kind::LongList: return {s.name, BinaryType::SystemClass, PrimitiveType::None, stored::longList()};
            case Slot::Kind::Abilities:
                return {s.name, BinaryType::SystemClass, PrimitiveType::None, stored::abilityDictionary()};
            // Enumerations belong to the game's library, so they need its id here; library_ must
            // be set before the shapes are built.
            case Slot::Kind::Enumeration: return {s.name, BinaryType::Class, PrimitiveType::None, s.enumType, library_};
        }
        return {s.name, BinaryType::Object};
    }

    std::int32_t defer(Deferred kind, const void* data) {
        // The id is drawn when the reference is written, and the object later appears under that
        // same id. For a record with one text list followed by `path`, the library is 2, the list
        // 3 and the path text 4; the list's item array gets 5 only when the list itself is
        // written.
        const std::int32_t id = out_.newId();
        out_.reference(id);
        pending_.push_back({id, kind, data});
        return id;
    }

    void value(const Slot& s) {
        switch (s.kind) {
            case Slot::Kind::Bool: out_.boolean(*static_cast<const bool*>(s.field)); break;
            case Slot::Kind::Int32: out_.int32(*static_cast<const std::int32_t*>(s.field)); break;
            case Slot::Kind::Int64: out_.int64(*static_cast<const std::int64_t*>(s.field)); break;
            case Slot::Kind::Text: out_.text(*static_cast<const Text*>(s.field)); break;
            case Slot::Kind::Path: out_.text(std::string_view(*static_cast<const std::string*>(s.field))); break;
            case Slot::Kind::TextList: {
                const auto& list = *static_cast<const std::optional<TextList>*>(s.field);
                // An absent list becomes a null in the member's place. An empty one is still a
                // real object with a zero-length item array, so the two stay distinct in the file.
                if (list) defer(Deferred::TextList, &*list);
                else out_.null();
                break;
            }
            // No null case: the vector always exists, so even an empty one is written as an
            // object.
            case Slot::Kind::LongList: defer(Deferred::LongList, s.field); break;
            case Slot::Kind::Abilities: {
                const auto& map = *static_cast<const std::optional<AbilityLevels>*>(s.field);
                if (map) defer(Deferred::Abilities, &*map);
                else out_.null();
                break;
            }
            // run() sends enumerations to enumeration() itself, as their slot has no address to
            // read.
            case Slot::Kind::Enumeration: break;
        }
    }

    // An enumeration is a value type: written in place as a class with one `value__`.
    void enumeration(std::string_view typeName, std::int32_t v) {
        const MemberShape member{"value__", BinaryType::Primitive, PrimitiveType::Int32};
        // Value types take negative ids from the shared counter: straight after library 2, the
        // first enumeration is -3 and the next -4. A second enumeration of the same type repeats
        // only the metadata's id, not the member description.
        out_.beginClass(out_.newValueId(), typeName, library_, {&member, 1});
        out_.int32(v);
    }

    void list(std::int32_t id, const std::string& className, MemberShape items, std::size_t size, Deferred itemsKind,
              const void* data) {
        // A local array is enough, since beginClass() writes the member descriptions out at once.
        // The writer does keep a view of the class name, so className must outlive the run.
        const MemberShape members[] = {
            items,
            {"_size", BinaryType::Primitive, PrimitiveType::Int32},
            {"_version", BinaryType::Primitive, PrimitiveType::Int32},
        };
        out_.beginClass(id, className, 0, members);
        // The three values must follow the order of `members`: reference to the items, size,
        // version. A list of 3 gives a reference, 3, 3.
        defer(itemsKind, data);
        out_.int32(static_cast<std::int32_t>(size));
        // As if each element had been added once.
        out_.int32(static_cast<std::int32_t>(size));
    }

    void deferred(const Pending& p) {
        switch (p.kind) {
            case Deferred::TextList: {
                const auto& items = *static_cast<const TextList*>(p.data);
                list(p.id, stored::stringList(), {"_items", BinaryType::StringArray}, items.size(), Deferred::TextItems,
                     p.data);
                break;
            }
            case Deferred::TextItems: {
                const auto& items = *static_cast<const TextList*>(p.data);
                // The array is exactly as long as the list, with no spare capacity, so the length
                // here and `_size` agree.
                out_.stringArray(p.id, items.size());
                // Nulls are counted and written as one run when the next text or the end comes.
                // For a, null, null, b the output is a, one record standing for two nulls, then b.
                std::size_t nullRun = 0;
                for (const Text& t : items) {
                    if (!t) {
                        ++nullRun;
                        continue;
                    }
                    out_.nulls(nullRun);
                    nullRun = 0;
                    out_.text(std::string_view(*t));
                }
                // Flushes nulls at the end of the list; without this the array would hold fewer
                // elements than its header announced.
                out_.nulls(nullRun);
                break;
            }
            case Deferred::LongList: {
                const auto& items = *static_cast<const std::vector<std::int64_t>*>(p.data);
                list(p.id, stored::longList(), {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int64},
                     items.size(), Deferred::LongItems, p.data);
                break;
            }
            case Deferred::LongItems:
                // Numbers sit directly in the array record, so no further objects are deferred.
                out_.int64Array(p.id, *static_cast<const std::vector<std::int64_t>*>(p.data));
                break;
            case Deferred::Abilities: abilities(p.id, *static_cast<const AbilityLevels*>(p.data)); break;
            // The comparer has no members, so its class record is the whole object.
            case Deferred::Comparer: out_.beginClass(p.id, stored::abilityComparer(), 0, {}); break;
            case Deferred::Pairs: pairs(p.id, *static_cast<const AbilityLevels*>(p.data)); break;
        }
    }

    // An empty map is written as a new one (no buckets, no pairs), like the reference's.
    void abilities(std::int32_t id, const AbilityLevels& map) {
        const MemberShape members[] = {
            {"Version", BinaryType::Primitive, PrimitiveType::Int32},
            {"Comparer", BinaryType::SystemClass, PrimitiveType::None, stored::abilityComparer()},
            {"HashSize", BinaryType::Primitive, PrimitiveType::Int32},
            {"KeyValuePairs", BinaryType::SystemClass, PrimitiveType::None, stored::abilityPairArray()},
        };
        const bool empty = map.empty();
        // An empty map drops the last member, KeyValuePairs, which is why it must stay at the end
        // of `members`. The same `empty` test decides below whether its value is written; the two
        // must agree or the reader would lose its place.
        out_.beginClass(id, stored::abilityDictionary(), 0, std::span(members, empty ? 3 : 4));
        // The entry count serves as the version, as if each entry had been added once. A map of 4
        // gives 4, the comparer's reference, hash size 7 and the pairs' reference; an empty one
        // gives 0, the comparer's reference and 0.
        out_.int32(static_cast<std::int32_t>(map.size()));
        defer(Deferred::Comparer, nullptr);
        out_.int32(empty ? 0 : hashSize(map.size()));
        if (!empty) defer(Deferred::Pairs, &map);
    }

    void pairs(std::int32_t id, const AbilityLevels& map) {
        const MemberShape members[] = {
            {"key", BinaryType::Class, PrimitiveType::None, "CharacterAbility", library_},
            {"value", BinaryType::Primitive, PrimitiveType::Int32},
        };
        out_.classArray(id, map.size(), stored::abilityPair());
        // Pairs are value types, so they stand in the array itself instead of being referenced.
        // The map iterates by ascending ability, which makes the output independent of the order
        // in which entries were added.
        for (const auto& [ability, level] : map) {
            // The first pair writes the member description and later pairs point back at it. The
            // key is itself a nested class record, and the level follows as four bare bytes.
            out_.beginClass(out_.newValueId(), stored::abilityPair(), 0, members);
            enumeration("CharacterAbility", static_cast<std::int32_t>(ability));
            out_.int32(level);
        }
    }

    SlotCollector collector;
    std::vector<MemberShape> shapes_;
    StreamWriter out_;
    // Set anew by each run and read by shapeOf(), enumeration() and pairs().
    std::int32_t library_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace

// run() returns a reference into the temporary encoder; returning by value copies the bytes before
// that encoder is destroyed.
std::vector<std::uint8_t> encodeRecord(DataContainer& record) { return Encoder().run(record); }

std::span<const std::uint8_t> encodeRecordKept(DataContainer& record) {
    // Saves are made on the game's thread; never destroyed, as a record may be saved
    // while the world is torn down at exit.
    static auto* kept = new Encoder;
    return kept->run(record);
}

}  // namespace slopes
