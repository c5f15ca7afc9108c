/*
 * Reads the stream in one forward pass and fills the graph as records arrive. run checks the
 * header, then hands each object record to object, which calls classRecord or arrayRecord; these
 * read non-primitive values through valueRecord, which calls object again for a nested record.
 * Nested objects are stored flat in graph_.objects, and their place in the parent holds a
 * reference to their id. Steps return false after fail has set the reason, so a failure unwinds to
 * readStream. References are checked only after the end record, since an object may be named
 * before it is read.
 */
#include "persistence/nrbf/stream_reader.h"

#include <cstring>
#include <limits>
#include <utility>

#include "persistence/nrbf/utf8.h"

namespace slopes::nrbf {
namespace {

// Little-endian reads that never pass the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    // pos_ never exceeds the size, since every read checks this first, so the subtraction cannot
    // wrap.
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool u8(std::uint8_t& out) {
        if (remaining() < 1) return false;
        out = bytes_[pos_++];
        return true;
    }
    // The size must be at most 8, the width of out. The bytes 2C 01 with size 2 give 0x2C + (0x01
    // << 8) = 300. On a short read neither the position nor out changes.
    bool fixed(std::size_t size, std::uint64_t& out) {
        if (remaining() < size) return false;
        out = 0;
        for (std::size_t i = 0; i < size; ++i) out |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += size;
        return true;
    }
    bool i32(std::int32_t& out) {
        std::uint64_t raw = 0;
        if (!fixed(4, raw)) return false;
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return true;
    }
    bool skip(std::size_t size) {
        if (remaining() < size) return false;
        pos_ += size;
        return true;
    }
    // The length prefix is 7 bits a byte, low bits first, at most 5 bytes and at most INT32_MAX.
    bool length(std::size_t& out) {
        // The bytes AC 02 give 0x2C = 44, then 2 << 7 = 256 on top, so 300. A clear top bit ends
        // the number; five bytes that all have it set are refused.
        std::uint64_t value = 0;
        for (int i = 0; i < 5; ++i) {
            std::uint8_t b = 0;
            if (!u8(b)) return false;
            value |= static_cast<std::uint64_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) {
                // Five groups carry 35 bits, more than the limit allows: FF FF FF FF 07 is exactly
                // INT32_MAX, while a last byte of 08 fails.
                if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
                out = static_cast<std::size_t>(value);
                return true;
            }
        }
        return false;
    }
    bool bytes(std::size_t size, std::string& out) {
        // Checked before the copy, so a false length cannot cause a large allocation.
        if (remaining() < size) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The smallest number of bytes one value of the kind takes; 0 for kinds not allowed.
std::size_t minimumSize(PrimitiveType type) {
    // For fixed-width kinds this is also the exact size that primitive reads. primitiveElements
    // divides by the result, so a kind must have passed primitiveCode before it gets there; 0
    // would be a division by zero.
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char:     // UTF-8, one to four bytes
        case PrimitiveType::Decimal:  // length-prefixed text
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        case PrimitiveType::None:
            break;
    }
    return 0;
}

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, ObjectGraph& graph, std::string& error, const ReadLimits& limits)
        : in_(bytes), graph_(graph), error_(error), limits_(limits) {}

    // Reads top-level records until MessageEnd; bytes after that record are left unread. Each
    // object starts at depth 0, and its id is not needed here because addObject has already
    // entered it in the graph.
    bool run() {
        if (!header()) return false;
        for (;;) {
            std::uint8_t code = 0;
            if (!in_.u8(code)) return fail("no end record");
            const auto type = static_cast<RecordType>(code);
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                if (!library()) return false;
                continue;
            }
            if (!isObjectRecord(type)) return fail("unexpected record type " + std::to_string(code));
            std::int32_t id = 0;
            if (!object(type, 0, id)) return false;
        }
        return checkReferences();
    }

private:
    // Keeps the first reason only, so error_ must be empty at the start. The offset is where
    // reading stopped, which may lie past the offending bytes. The result is always false so that
    // a caller can return the call itself.
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(in_.offset());
        return false;
    }
    bool truncated() { return fail("truncated"); }

    static bool isObjectRecord(RecordType t) {
        switch (t) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    bool header() {
        std::uint8_t code = 0;
        std::int32_t root = 0, headerId = 0, major = 0, minor = 0;
        if (!in_.u8(code)) return truncated();
        if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return fail("no stream header");
        if (!in_.i32(root) || !in_.i32(headerId) || !in_.i32(major) || !in_.i32(minor)) return truncated();
        // The header id is read only to move past it. The version must be exactly 1.0.
        if (major != 1 || minor != 0) return fail("unsupported format version");
        graph_.rootId = root;
        return true;
    }

    bool text(std::string& out) {
        std::size_t size = 0;
        if (!in_.length(size)) return fail("bad text length");
        if (!in_.bytes(size, out)) return truncated();
        sanitizeUtf8(out);
        return true;
    }

    // Charges members and elements against one budget for the whole stream, before the value
    // vectors are sized. Comparing with what is left avoids an overflowing sum: with 262144
    // allowed and 262140 used, 4 more pass and 5 fail.
    bool spend(std::size_t values) {
        if (values > limits_.maxValues - valuesUsed_) return fail("too many values");
        valuesUsed_ += values;
        return true;
    }

    bool library() {
        std::int32_t id = 0;
        std::string name;
        if (!in_.i32(id)) return truncated();
        if (!text(name)) return false;
        if (!graph_.libraries.emplace(id, std::move(name)).second) return fail("library id used twice");
        return true;
    }

    bool knownLibrary(std::int32_t id) {
        if (graph_.libraries.count(id) == 0) return fail("unknown library " + std::to_string(id));
        return true;
    }

    // Reserves the id for an object; its content is filled in once read.
    bool addObject(std::int32_t id, Object::Kind kind, std::size_t& slot) {
        if (id == 0) return fail("object id 0");
        // The slot is an index because nested objects append to graph_.objects and may move its
        // elements; a pointer or reference held across that would dangle. Reserving first also
        // makes a nested object that reuses the id fail.
        slot = graph_.objects.size();
        if (!graph_.objectIndex.emplace(id, slot).second) return fail("object id " + std::to_string(id) + " used twice");
        graph_.objects.emplace_back().kind = kind;
        return true;
    }

    // Signed kinds narrower than 64 bits are cast through their own width so the sign spreads: the
    // Int16 bytes FE FF become 0xFFFFFFFFFFFFFFFE, which asInt64 reads as -2. Unsigned, floating
    // and 64-bit kinds keep their raw bits.
    bool primitive(PrimitiveType type, Value& out) {
        out.kind = Value::Kind::Primitive;
        out.primitive = type;
        std::uint64_t raw = 0;
        switch (type) {
            case PrimitiveType::Boolean:
                if (!in_.fixed(1, raw)) return truncated();
                out.bits = raw != 0;
                return true;
            case PrimitiveType::Byte:
            case PrimitiveType::UInt16:
            case PrimitiveType::UInt32:
            case PrimitiveType::UInt64:
            case PrimitiveType::Single:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
            case PrimitiveType::Int64:
                if (!in_.fixed(minimumSize(type), raw)) return truncated();
                out.bits = raw;
                return true;
            case PrimitiveType::SByte:
                if (!in_.fixed(1, raw)) return truncated();
                out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(raw)));
                return true;
            case PrimitiveType::Int16:
                if (!in_.fixed(2, raw)) return truncated();
                out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(raw)));
                return true;
            case PrimitiveType::Int32:
                if (!in_.fixed(4, raw)) return truncated();
                out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(raw)));
                return true;
            case PrimitiveType::Char: {
                std::uint8_t lead = 0;
                if (!in_.u8(lead)) return truncated();
                // The lead byte tells how many bytes follow: E2 is at least 0xE0 but below 0xF0,
                // so two more are skipped. The value keeps the lead byte alone.
                const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
                if (!in_.skip(extra)) return truncated();
                out.bits = lead;
                return true;
            }
            case PrimitiveType::Decimal: {
                std::string digits;
                return text(digits);
            }
            case PrimitiveType::None:
                break;
        }
        return fail("bad primitive type");
    }

    bool primitiveCode(PrimitiveType& out) {
        std::uint8_t code = 0;
        if (!in_.u8(code)) return truncated();
        // Refuses codes before the cast, so that minimumSize never gives 0 for the result and
        // primitive finds a case for it.
        if (!isValuePrimitive(code)) return fail("bad primitive type " + std::to_string(code));
        out = static_cast<PrimitiveType>(code);
        return true;
    }

    // The extra description that follows some member type kinds.
    bool typeInfo(BinaryType type, PrimitiveType& primitive, std::string& className) {
        // Must read exactly what the kind carries, or every later field would be read from the
        // wrong place. The library id of a Class member is checked for existence but not stored.
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return primitiveCode(primitive);
            case BinaryType::SystemClass:
                return text(className);
            case BinaryType::Class: {
                std::int32_t library = 0;
                if (!text(className)) return false;
                if (!in_.i32(library)) return truncated();
                return knownLibrary(library);
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return fail("bad member type");
    }

    bool binaryType(BinaryType& out) {
        std::uint8_t code = 0;
        if (!in_.u8(code)) return truncated();
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return fail("bad member type " + std::to_string(code));
        out = static_cast<BinaryType>(code);
        return true;
    }

    // ClassInfo: object id, name, member count, member names.
    bool classInfo(std::int32_t& id, ClassInfo& info) {
        // A count of 1000 with 40 bytes left fails before resize can allocate for it, and a
        // negative one fails before the cast makes it huge.
        std::int32_t count = 0;
        if (!in_.i32(id)) return truncated();
        if (!text(info.name)) return false;
        if (!in_.i32(count)) return truncated();
        // Every member name takes at least one byte.
        if (count < 0 || static_cast<std::size_t>(count) > in_.remaining()) return fail("bad member count");
        info.members.resize(static_cast<std::size_t>(count));
        for (MemberInfo& m : info.members)
            if (!text(m.name)) return false;
        return true;
    }

    bool memberTypes(ClassInfo& info) {
        // The stream holds all the kind bytes first and then all the extra descriptions, so two
        // passes are needed; one combined loop would take the second member's kind for the first
        // one's description.
        for (MemberInfo& m : info.members)
            if (!binaryType(m.type)) return false;
        for (MemberInfo& m : info.members)
            if (!typeInfo(m.type, m.primitive, m.className)) return false;
        return true;
    }

    // Two forms lead to the same infoIndex: a repeat looks up the class by the id of an earlier
    // object, and the others read a new description. From there on the object's id is reserved and
    // its values are read in member order.
    bool classRecord(RecordType type, int depth, std::int32_t& id) {
        std::size_t infoIndex = 0;
        if (type == RecordType::ClassWithId) {
            std::int32_t metadataId = 0;
            if (!in_.i32(id) || !in_.i32(metadataId)) return truncated();
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) return fail("class metadata " + std::to_string(metadataId) + " not defined");
            infoIndex = it->second;
            // A later repeat may name this one instead of the first.
            metadata_.emplace(id, infoIndex);
        } else {
            ClassInfo info;
            if (!classInfo(id, info)) return false;
            const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                               type == RecordType::ClassWithMembersAndTypes;
            // Without types the members keep the default kind Object, so each value below is read
            // as a record.
            if (typed && !memberTypes(info)) return false;
            if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
                if (!in_.i32(info.libraryId)) return truncated();
                if (!knownLibrary(info.libraryId)) return false;
            }
            if (!spend(info.members.size())) return false;
            infoIndex = graph_.classes.size();
            graph_.classes.push_back(std::move(info));
            // Metadata can be shared before this object's values are read (a member of the
            // same class nested inside it).
            metadata_[id] = infoIndex;
        }
        std::size_t slot = 0;
        if (!addObject(id, Object::Kind::Class, slot)) return false;
        graph_.objects[slot].classInfo = infoIndex;

        const std::size_t memberCount = graph_.classes[infoIndex].members.size();
        // The full forms paid for their members above. A repeat is charged here, since a few bytes
        // could otherwise ask for a copy of a very large member list.
        if (type == RecordType::ClassWithId && !spend(memberCount)) return false;
        // Filled locally and moved in at the end, because reading a member can add objects and
        // move the entries of graph_.objects.
        std::vector<Value> values(memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            // Looked up again on each pass, since a nested class can grow graph_.classes and move
            // its entries.
            const MemberInfo& m = graph_.classes[infoIndex].members[i];
            if (m.type == BinaryType::Primitive) {
                if (!primitive(m.primitive, values[i])) return false;
            } else {
                std::int32_t nulls = 0;
                if (!valueRecord(depth, values[i], false, nulls)) return false;
            }
        }
        graph_.objects[slot].values = std::move(values);
        return true;
    }

    // Elements of a non-primitive array: records, with runs of nulls.
    bool elementRecords(int depth, std::size_t length, std::vector<Value>& out) {
        // All elements start as null, so a run of nulls only moves i forward. With length 5, a
        // string, a run of 3 and a reference take i to 1, 4 and 5; a run of 4 at i = 2 fails
        // because only 3 places are left.
        out.assign(length, Value{});
        for (std::size_t i = 0; i < length;) {
            std::int32_t nulls = 0;
            Value v;
            if (!valueRecord(depth, v, true, nulls)) return false;
            if (nulls > 0) {
                if (static_cast<std::size_t>(nulls) > length - i) return fail("null run past the array's end");
                i += static_cast<std::size_t>(nulls);
            } else {
                out[i++] = v;
            }
        }
        return true;
    }

    bool primitiveElements(PrimitiveType type, std::size_t length, std::vector<Value>& out) {
        // Dividing the bytes left avoids an overflowing product. With 20 bytes left, Int64 allows
        // 20 / 8 = 2 elements, so a length of 3 is refused before resize allocates.
        if (length > in_.remaining() / minimumSize(type)) return truncated();
        out.resize(length);
        for (Value& v : out)
            if (!primitive(type, v)) return false;
        return true;
    }

    bool arrayLength(std::int32_t length, std::size_t& out) {
        if (length < 0) return fail("negative array length");
        out = static_cast<std::size_t>(length);
        // The budget is what bounds arrays of records: null runs let a few bytes stand for many
        // elements, so the bytes left say nothing about the length.
        return spend(out);
    }

    bool arrayRecord(RecordType type, int depth, std::int32_t& id) {
        std::int32_t rawLength = 0;
        std::size_t length = 0;
        std::vector<Value> elements;
        if (type == RecordType::BinaryArray) {
            std::uint8_t shape = 0;
            std::int32_t rank = 0;
            if (!in_.i32(id) || !in_.u8(shape) || !in_.i32(rank)) return truncated();
            // Only plain one-dimensional arrays (and arrays of arrays) hold save data.
            if ((shape != static_cast<std::uint8_t>(BinaryArrayType::Single) &&
                 shape != static_cast<std::uint8_t>(BinaryArrayType::Jagged)) || rank != 1)
                return fail("unsupported array shape");
            if (!in_.i32(rawLength)) return truncated();
            BinaryType elementType = BinaryType::Object;
            PrimitiveType primitiveType = PrimitiveType::None;
            std::string className;
            if (!binaryType(elementType) || !typeInfo(elementType, primitiveType, className)) return false;
            if (!arrayLength(rawLength, length)) return false;
            std::size_t slot = 0;
            if (!addObject(id, Object::Kind::Array, slot)) return false;
            const bool ok = elementType == BinaryType::Primitive ? primitiveElements(primitiveType, length, elements)
                                                                 : elementRecords(depth, length, elements);
            if (!ok) return false;
            graph_.objects[slot].values = std::move(elements);
            return true;
        }
        if (!in_.i32(id) || !in_.i32(rawLength)) return truncated();
        PrimitiveType primitiveType = PrimitiveType::None;
        if (type == RecordType::ArraySinglePrimitive && !primitiveCode(primitiveType)) return false;
        if (!arrayLength(rawLength, length)) return false;
        std::size_t slot = 0;
        if (!addObject(id, Object::Kind::Array, slot)) return false;
        const bool ok = type == RecordType::ArraySinglePrimitive ? primitiveElements(primitiveType, length, elements)
                                                                 : elementRecords(depth, length, elements);
        if (!ok) return false;
        graph_.objects[slot].values = std::move(elements);
        return true;
    }

    bool object(RecordType type, int depth, std::int32_t& id) {
        // Each nesting level passes through here once, so this bounds the recursion and the stack
        // it uses. With the default limit of 32, a top-level object at depth 0 passes and one at
        // depth 33 fails.
        if (depth > limits_.maxDepth) return fail("nested too deep");
        switch (type) {
            case RecordType::BinaryObjectString: {
                std::string value;
                if (!in_.i32(id)) return truncated();
                if (!text(value)) return false;
                std::size_t slot = 0;
                if (!addObject(id, Object::Kind::String, slot)) return false;
                graph_.objects[slot].text = std::move(value);
                return true;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return classRecord(type, depth, id);
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return arrayRecord(type, depth, id);
            default:
                return fail("unexpected record type " + std::to_string(static_cast<int>(type)));
        }
    }

    // A value given as a record (a member that is not a primitive, or an array element).
    // Null runs are allowed only inside arrays and come back in `nulls` (a single null too).
    bool valueRecord(int depth, Value& out, bool inArray, std::int32_t& nulls) {
        // Loops only because library records may stand in front of a value; each one uses up
        // bytes, so the loop ends.
        for (;;) {
            std::uint8_t code = 0;
            if (!in_.u8(code)) return truncated();
            const auto type = static_cast<RecordType>(code);
            switch (type) {
                case RecordType::BinaryLibrary:
                    if (!library()) return false;
                    continue;
                case RecordType::ObjectNull:
                    out = Value{};
                    // An array counts a single null as a run of one; for a member, out alone says
                    // it.
                    if (inArray) nulls = 1;
                    return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) return fail("null run outside an array");
                    if (type == RecordType::ObjectNullMultiple256) {
                        std::uint8_t count = 0;
                        if (!in_.u8(count)) return truncated();
                        nulls = count;
                    } else if (!in_.i32(nulls)) {
                        return truncated();
                    }
                    // A count of 0 would make elementRecords take the run for a value, and a
                    // negative one has no meaning.
                    if (nulls <= 0) return fail("empty null run");
                    return true;
                }
                case RecordType::MemberReference:
                    out = Value{};
                    out.kind = Value::Kind::Reference;
                    if (!in_.i32(out.reference)) return truncated();
                    if (out.reference == 0) return fail("reference to id 0");
                    return true;
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType p = PrimitiveType::None;
                    return primitiveCode(p) && primitive(p, out);
                }
                default:
                    if (!isObjectRecord(type)) return fail("unexpected record type " + std::to_string(code));
                    // The nested object goes into the graph, and out becomes a reference to the id
                    // that object writes into it. out must not live in graph_.objects, which can
                    // grow during this call.
                    out = Value{};
                    out.kind = Value::Kind::Reference;
                    return object(type, depth + 1, out.reference);
            }
        }
    }

    bool checkReferences() {
        // Checks that each referenced object exists, not what kind it is; the root too may be a
        // string or an array as far as this goes.
        for (const Object& o : graph_.objects)
            for (const Value& v : o.values)
                if (v.kind == Value::Kind::Reference && graph_.find(v.reference) == nullptr)
                    return fail("reference to missing object " + std::to_string(v.reference));
        if (graph_.find(graph_.rootId) == nullptr) return fail("no root object");
        return true;
    }

    ByteReader in_;
    ObjectGraph& graph_;
    std::string& error_;
    const ReadLimits& limits_;
    std::size_t valuesUsed_ = 0;
    // A repeat is entered with the same index as the class it copies, so several ids can share one
    // description.
    std::unordered_map<std::int32_t, std::size_t> metadata_;  // class object id -> classes
};

}  // namespace

bool readStream(std::span<const std::uint8_t> bytes, ObjectGraph& graph, std::string& error, const ReadLimits& limits) {
    // Both outputs are cleared, so nothing from an earlier call is mixed in and fail starts with
    // an empty reason.
    graph = ObjectGraph{};
    error.clear();
    Parser parser(bytes, graph, error, limits);
    return parser.run();
}

}  // namespace slopes::nrbf
