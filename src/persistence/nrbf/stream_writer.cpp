/*
 * Appends records to one byte buffer in call order; bytes already written are not patched later.
 * Libraries, classes and texts each pass through a table of what was written before: the first use
 * writes the full form and stores its id, and a repeat writes at most a short record pointing back
 * at that id. A class or array header announces how many values follow, so the caller must write
 * exactly those next, in the same order. The buffer and the tables describe the same stream, which
 * is why restart() resets them together before writing a new header.
 */
#include "persistence/nrbf/stream_writer.h"

namespace slopes::nrbf {

StreamWriter::StreamWriter() {
    out_.reserve(512);
    restart();
}

// The tables must go with the bytes: their ids belong to the old stream, and their keys are views
// of texts the caller may since have freed. The counter restarts at 1, the root's id, so the first
// newId() gives 2.
void StreamWriter::restart() {
    out_.clear();
    lastId_ = 1;
    libraries_.clear();
    classes_.clear();
    texts_.clear();
    record(RecordType::SerializedStreamHeader);
    int32(rootId());
    int32(-1);  // header id
    int32(1);   // major version
    int32(0);   // minor version
}

void StreamWriter::fixed(std::uint64_t v, int size) {
    // Lowest byte first, whatever the machine's own byte order: 512 in four bytes becomes 00 02 00
    // 00.
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void StreamWriter::lengthPrefixed(std::string_view s) {
    // The length counts bytes, not characters, and goes out seven bits at a time, lowest first,
    // with the top bit meaning that more follow. 300 gives 44 with the top bit set, then 2: AC 02.
    // The loop body runs at least once, so an empty text still writes its single 0 byte.
    auto n = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = n & 0x7f;
        n >>= 7;
        if (n != 0) b |= 0x80;
        out_.push_back(b);
    } while (n != 0);
    out_.insert(out_.end(), s.begin(), s.end());
}

std::int32_t StreamWriter::library(std::string_view name) {
    if (const std::int32_t* known = libraries_.find(name)) return *known;
    const std::int32_t id = newId();
    libraries_.add(name, id);
    // The record lands at the current position, so ask for a library before starting a class that
    // names its id, not between a class header and its values.
    record(RecordType::BinaryLibrary);
    int32(id);
    lengthPrefixed(name);
    return id;
}

void StreamWriter::beginClass(std::int32_t id, std::string_view name, std::int32_t libraryId,
                              std::span<const MemberShape> members) {
    // The name alone decides whether the metadata is repeated, so a name must come with the same
    // members throughout a stream. The caller writes the values in the same way after either form.
    if (const std::int32_t* first = classes_.find(name)) {
        record(RecordType::ClassWithId);
        int32(id);
        int32(*first);
        return;
    }
    classes_.add(name, id);
    record(libraryId == 0 ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    int32(id);
    lengthPrefixed(name);
    int32(static_cast<std::int32_t>(members.size()));
    // Names, types and type details go out as three separate runs, not member by member. Types
    // that fall to the default case add nothing to the third run.
    for (const MemberShape& m : members) lengthPrefixed(m.name);
    for (const MemberShape& m : members) out_.push_back(static_cast<std::uint8_t>(m.type));
    for (const MemberShape& m : members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                out_.push_back(static_cast<std::uint8_t>(m.primitive));
                break;
            case BinaryType::SystemClass:
                lengthPrefixed(m.className);
                break;
            case BinaryType::Class:
                lengthPrefixed(m.className);
                int32(m.libraryId);
                break;
            default:
                break;
        }
    }
    if (libraryId != 0) int32(libraryId);
}

void StreamWriter::text(const std::optional<std::string>& v) {
    if (!v) {
        null();
        return;
    }
    text(std::string_view(*v));
}

void StreamWriter::text(std::string_view v) {
    if (const std::int32_t* first = texts_.find(v)) {
        reference(*first);
        return;
    }
    const std::int32_t id = newId();
    texts_.add(v, id);
    record(RecordType::BinaryObjectString);
    int32(id);
    lengthPrefixed(v);
}

void StreamWriter::reference(std::int32_t id) {
    record(RecordType::MemberReference);
    int32(id);
}

void StreamWriter::null() { record(RecordType::ObjectNull); }

void StreamWriter::nulls(std::size_t count) {
    // Zero writes nothing, so callers can flush a run without testing it. A run of 2 to 255 takes
    // two bytes, as its count fits in one; 256 or more takes five.
    if (count == 0) return;
    if (count == 1) {
        null();
    } else if (count < 256) {
        record(RecordType::ObjectNullMultiple256);
        out_.push_back(static_cast<std::uint8_t>(count));
    } else {
        record(RecordType::ObjectNullMultiple);
        int32(static_cast<std::int32_t>(count));
    }
}

void StreamWriter::int64Array(std::int32_t id, std::span<const std::int64_t> values) {
    record(RecordType::ArraySinglePrimitive);
    int32(id);
    int32(static_cast<std::int32_t>(values.size()));
    out_.push_back(static_cast<std::uint8_t>(PrimitiveType::Int64));
    for (std::int64_t v : values) int64(v);
}

void StreamWriter::stringArray(std::int32_t id, std::size_t length) {
    record(RecordType::ArraySingleString);
    int32(id);
    int32(static_cast<std::int32_t>(length));
}

void StreamWriter::classArray(std::int32_t id, std::size_t length, std::string_view elementClass) {
    record(RecordType::BinaryArray);
    int32(id);
    out_.push_back(static_cast<std::uint8_t>(BinaryArrayType::Single));
    int32(1);  // rank
    int32(static_cast<std::int32_t>(length));
    out_.push_back(static_cast<std::uint8_t>(BinaryType::SystemClass));
    lengthPrefixed(elementClass);
}

std::vector<std::uint8_t> StreamWriter::finish() {
    record(RecordType::MessageEnd);
    // The buffer is moved out, so call restart() before writing another stream.
    return std::move(out_);
}

const std::vector<std::uint8_t>& StreamWriter::end() {
    // Call this once per stream: the end record is appended on each call, and the returned
    // reference is to the live buffer, which later writes change.
    record(RecordType::MessageEnd);
    return out_;
}

}  // namespace slopes::nrbf
