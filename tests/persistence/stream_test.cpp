// The stream reader against hand-made and damaged input: what a valid writer may produce is
// accepted, everything else fails cleanly with a reason.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/mission_containers.h"
#include "persistence/named_containers.h"
#include "persistence/record_codec.h"
#include "persistence/value_containers.h"
#include "test_support.h"

namespace slopes::test {
namespace {

namespace fs = std::filesystem;

// Builds streams byte by byte.
struct Bytes {
    std::vector<std::uint8_t> b;

    // Every builder method returns the same object, so a stream reads as one chain of fields in
    // wire order. Nothing is checked here, which is what lets the damaged cases be written at all.
    Bytes& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Writes little-endian. The cast to unsigned comes first so that negative values shift as
    // plain bits: -1 becomes ff ff ff ff and 300 becomes 2c 01 00 00.
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& i64(std::int64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // Length prefix in groups of seven bits, lowest group first, with the high bit set while more
    // groups follow. It counts bytes, not characters: 127 is written as 7f, 128 as 80 01 and 300
    // as ac 02.
    Bytes& text(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The body must run at least once, so that an empty text still gets its single zero length
        // byte.
        do {
            std::uint8_t c = n & 0x7f;
            n >>= 7;
            if (n) c |= 0x80;
            b.push_back(c);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Stream header of the .NET binary format: record type 0, root id, header id -1, then major
    // version 1 and minor version 0. The root id starts at byte 1, a position that the "root id
    // missing" case overwrites directly.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // The default id 2 matches the default library id of classRecord and classType, so
    // header().library().classRecord(...) fits together without passing ids.
    Bytes& library(std::int32_t id = 2) { return u8(12).i32(id).text("Slopes, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"); }
    Bytes& string(std::int32_t id, std::string_view s) { return u8(6).i32(id).text(s); }
    Bytes& reference(std::int32_t id) { return u8(9).i32(id); }
    Bytes& end() { return u8(11); }
    // ClassWithMembersAndTypes of a record whose members are (name, type code, extra bytes).
    Bytes& classRecord(std::int32_t id, std::string_view name, std::vector<std::pair<std::string, std::vector<std::uint8_t>>> members,
                       std::int32_t library = 2) {
        // Writes metadata only: names, then type codes, then the extra type bytes, then the
        // library id. The caller must append the member values afterwards, in the order of the
        // member list.
        u8(5).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
        for (auto& m : members) text(m.first);
        // The first byte of a member's type is its code, so the vector must not be empty. All
        // codes come before any extra bytes: an Int32 followed by a text gives 00 01 and then 08,
        // not 00 08 01.
        for (auto& m : members) u8(m.second[0]);
        for (auto& m : members)
            for (std::size_t i = 1; i < m.second.size(); ++i) u8(m.second[i]);
        return i32(library);
    }
};

// Builds a member type in the form classRecord takes apart again: the type code first, then
// whatever bytes belong to that code.
std::vector<std::uint8_t> typeBytes(std::uint8_t type, std::initializer_list<std::uint8_t> extra = {}) {
    Bytes s;
    s.u8(type);
    for (std::uint8_t e : extra) s.u8(e);
    return s.b;
}
// Code 0 marks a primitive and needs a second byte saying which one, here 8 for Int32. A text type
// is complete with its code alone.
std::vector<std::uint8_t> int32Type() { return typeBytes(0, {8}); }
std::vector<std::uint8_t> stringType() { return typeBytes(1); }
std::vector<std::uint8_t> classType(std::string_view name, std::int32_t library = 2) {
    Bytes s;
    s.u8(4).text(name).i32(library);
    return s.b;
}
// Unlike classType, a system class carries no library id. Adding one would shift all that follows
// by four bytes.
std::vector<std::uint8_t> systemClassType(std::string_view name) {
    Bytes s;
    s.u8(3).text(name);
    return s.b;
}

// IntContainer { data = 7, path = "coins" }, up to the end record.
Bytes intRecord(std::int32_t data = 7) {
    // The text record at the end takes 11 bytes: type, four id bytes, length and "coins". With the
    // end record behind it, the id therefore starts 11 bytes before the end of the stream, where
    // the "object id 0" case writes its zero. Changing this tail means changing that offset too.
    Bytes s;
    s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"path", stringType()}});
    s.i32(data).string(3, "coins");
    return s;
}

const std::string kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const std::string kAbilityMap =
    "System.Collections.Generic.Dictionary`2[[CharacterAbility, Slopes, Version=1.0.0.0, Culture=neutral, "
    "PublicKeyToken=null],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
const std::string kAbilityPair =
    "System.Collections.Generic.KeyValuePair`2[[CharacterAbility, Slopes, Version=1.0.0.0, Culture=neutral, "
    "PublicKeyToken=null],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// ListContainer whose list object (id 3) and items array (id 4) the caller writes.
Bytes listRecordHead() {
    Bytes s;
    // The list is declared as a system class and given only as a reference to id 3, which is
    // defined later. The reader therefore has to resolve forward references for these cases to
    // work.
    s.header().library().classRecord(1, "ListContainer", {{"data", systemClassType(kStringList)}, {"path", stringType()}});
    // The path gets id 2000 to stay clear of the small ids that callers hand to the items. One
    // accepted case also refers back to it from inside the list.
    s.reference(3).string(2000, "u_c");
    return s;
}
Bytes& listObject(Bytes& s, std::int32_t size, std::int32_t itemsRef = 4) {
    // Record type 4 is a class with member types but without a library id, so the values follow
    // the type information directly.
    s.u8(4).i32(3).text(kStringList).i32(3).text("_items").text("_size").text("_version");
    // Type codes for the three members: 6 for an array of texts and 0 twice for primitives, then 8
    // twice because both primitives are Int32.
    s.u8(6).u8(0).u8(0).u8(8).u8(8);
    if (itemsRef == 0) s.u8(10);  // no items array at all
    else s.reference(itemsRef);
    // Writes _size as given and _version as 0. The size is independent of the array the caller
    // appends, so the two can be made to disagree.
    return s.i32(size).i32(0);
}

// DictionaryContainer with a map (id 3) of HashSize `hashSize` whose pairs array is id 4.
Bytes mapRecordHead(std::int32_t hashSize, bool withPairs) {
    Bytes s;
    s.header().library().classRecord(1, "DictionaryContainer", {{"data", systemClassType(kAbilityMap)}, {"path", stringType()}});
    s.reference(3).string(2000, "abdata");
    // Without pairs the object declares two members instead of three. The count, names, type
    // codes, extra bytes and values must all follow the same flag, or the rest of the stream is
    // read out of step.
    s.u8(4).i32(3).text(kAbilityMap).i32(withPairs ? 3 : 2).text("Version").text("HashSize");
    if (withPairs) s.text("KeyValuePairs");
    s.u8(0).u8(0);
    // The code for the pairs goes before the two Int32 bytes, although its type name comes after
    // them, because all codes precede all extra bytes.
    if (withPairs) s.u8(3);
    s.u8(8).u8(8);
    if (withPairs) s.text(kAbilityPair + "[]");
    // Values in declared order: Version is 1, then HashSize, then the reference to the pairs array
    // if there is one.
    s.i32(1).i32(hashSize);
    if (withPairs) s.reference(4);
    return s;
}
Bytes& pair(Bytes& s, std::int32_t id, std::int32_t key, std::int32_t value) {
    // Writes the pair with its full metadata under the given id. A further pair can then be a
    // short type 1 record that names this id as its metadata and holds just its own id, key and
    // value.
    s.u8(4).i32(id).text(kAbilityPair).i32(2).text("key").text("value").u8(0).u8(0).u8(8).u8(8);
    return s.i32(key).i32(value);
}

struct Rejected {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

std::vector<Rejected> rejectedStreams() {
    std::vector<Rejected> cases;
    // Copies the bytes into the list, so a case may build its stream in a local scope and drop it.
    const auto add = [&](const char* what, const Bytes& s) { cases.push_back({what, s.b}); };

    add("empty", Bytes{});
    { Bytes s; s.u8(0).i32(1).i32(-1).i32(2).i32(0).end(); add("format version 2", s); }
    { Bytes s; s.header().u8(0x20).end(); add("unknown record type", s); }
    { Bytes s; s.header().u8(21).end(); add("method call record", s); }
    { Bytes s = intRecord(); add("no end record", s); }
    { Bytes s; s.header().library().u8(5).i32(1).text("IntContainer").i32(-1); add("negative member count", s); }
    { Bytes s; s.header().library().u8(5).i32(1).text("IntContainer").i32(0x7fffffff); add("member count past the end", s); }
    { Bytes s; s.header().u8(12).i32(2).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x0f); add("text length above 2^31", s); }
    { Bytes s; s.header().u8(12).i32(2).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x01); add("text length of six bytes", s); }
    { Bytes s; s.header().u8(12).i32(2).u8(100).u8('S'); add("text longer than the stream", s); }
    { Bytes s; s.header().library().library().end(); add("library id used twice", s); }
    {
        Bytes s;
        // The class names library 9 while the stream defines only library 2.
        s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"path", stringType()}}, 9);
        add("unknown library", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"path", stringType()}});
        s.i32(7).reference(99).end();
        add("dangling reference", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"path", stringType()}});
        // The text takes id 1, which the root object already holds.
        s.i32(7).string(1, "coins").end();
        add("object id used twice", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"path", stringType()}});
        // Record type 1 borrows the metadata of an earlier object. Object 3 points to 77, an id
        // that no object in the stream has.
        s.i32(7).u8(1).i32(3).i32(77).end();
        add("class metadata never defined", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", typeBytes(0, {4})}, {"path", stringType()}});
        add("primitive type 4 (unused)", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", typeBytes(9)}, {"path", stringType()}});
        add("member type 9", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"path", stringType()}});
        s.i32(7).u8(14).i32(3).end();
        add("null run outside an array", s);
    }
    { Bytes s = intRecord(); s.end(); s.b[s.b.size() - 11] = 0; add("object id 0", s); }
    { Bytes s = intRecord(); s.end(); s.b[1] = 5; add("root id missing", s); }
    {
        Bytes s;
        // Well formed down to the end record, with the members of an IntContainer; what must cause
        // the rejection is the class name.
        s.header().library().classRecord(1, "EvilContainer", {{"data", int32Type()}, {"path", stringType()}});
        s.i32(7).string(3, "coins").end();
        add("class that is no record", s);
    }
    { Bytes s; s.header().string(1, "coins").end(); add("root that is text", s); }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", stringType()}, {"path", stringType()}});
        s.string(3, "seven").string(4, "coins").end();
        add("member of the wrong kind", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"path", int32Type()}});
        s.i32(7).i32(8).end();
        add("path that is not text", s);
    }
    {
        Bytes s;
        // A prefix up to the plus sign is not part of the member name, so "DataContainer+data" and
        // "data" are the same member and the second value is a duplicate.
        s.header().library().classRecord(1, "IntContainer", {{"data", int32Type()}, {"DataContainer+data", int32Type()}, {"path", stringType()}});
        s.i32(7).i32(8).string(3, "coins").end();
        add("member given twice", s);
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "MissionShellDataContainer",
                                         {{"index", int32Type()}, {"missionType", classType("MissionType")}, {"path", stringType()}});
        // The enumeration stands inline as an object with the single member value__. The member is
        // declared as MissionType, but the object found there is a CharacterAbility.
        s.i32(2).classRecord(-3, "CharacterAbility", {{"value__", int32Type()}}).i32(1).string(4, "m1sh").end();
        add("enumeration of another type", s);
    }
    {
        // Every member holds a nested object, 100 deep.
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"data", classType("Nest")}, {"path", stringType()}});
        // Each call writes metadata alone, so the next record becomes the value of its one member.
        // The ids run from -2 down to -101 and stay unique.
        for (int i = 0; i < 100; ++i) s.classRecord(-2 - i, "Nest", {{"inner", classType("Nest")}});
        add("nested too deep", s);
    }
    { Bytes s = listRecordHead(); listObject(s, 1).u8(17).i32(4).i32(-1); add("negative array length", s); }
    {
        Bytes s = listRecordHead();
        // A single null run claims to fill all 1073741824 elements in five bytes. Comparing the
        // length with the bytes left would not do for null runs, so a separate budget on values
        // has to stop this.
        listObject(s, 0).u8(17).i32(4).i32(1 << 30).u8(14).i32(1 << 30).end();
        add("array too long for the value budget", s);
    }
    { Bytes s = listRecordHead(); listObject(s, 0).u8(17).i32(4).i32(3).u8(13).u8(4).end(); add("null run past the array's end", s); }
    { Bytes s = listRecordHead(); listObject(s, 0).u8(17).i32(4).i32(3).u8(13).u8(0); add("empty null run", s); }
    { Bytes s = listRecordHead(); listObject(s, 0).u8(15).i32(4).i32(1000).u8(9).i64(1).end(); add("primitive array past the end", s); }
    { Bytes s = listRecordHead(); listObject(s, 3).u8(17).i32(4).i32(2).string(5, "a").string(6, "b").end(); add("list size above its items", s); }
    { Bytes s = listRecordHead(); listObject(s, -1).u8(17).i32(4).i32(2).string(5, "a").string(6, "b").end(); add("negative list size", s); }
    { Bytes s = listRecordHead(); listObject(s, 1, 3).end(); add("list whose items are itself", s); }
    {
        Bytes s = listRecordHead();
        listObject(s, 1).u8(15).i32(4).i32(1).u8(9).i64(5).end();
        add("list of text holding numbers", s);
    }
    {
        Bytes s = listRecordHead();
        // Array type 2 with rank 2 and lengths 1 and 1. It holds exactly one text, as the list
        // size says, so the shape is what is wrong.
        listObject(s, 1).u8(7).i32(4).u8(2).i32(2).i32(1).i32(1).u8(1);
        s.string(5, "a").end();
        add("rectangular array", s);
    }
    {
        Bytes s = mapRecordHead(3, true);
        s.u8(7).i32(4).u8(0).i32(1).i32(2).u8(3).text(kAbilityPair);
        pair(s, -5, 1, 2);
        // The second pair reuses the metadata of pair -5 and repeats key 1 with another value, 3
        // instead of 2.
        s.u8(1).i32(-6).i32(-5).i32(1).i32(3).end();
        add("map key given twice", s);
    }
    { Bytes s = mapRecordHead(3, false); s.end(); add("map with buckets but no pairs", s); }
    { Bytes s = mapRecordHead(-1, false); s.end(); add("map with a negative HashSize", s); }
    return cases;
}

TEST(StreamReader, RejectsMalformedStreams) {
    for (const Rejected& c : rejectedStreams()) {
        // Declared inside the loop so that a message left by one case cannot satisfy the check for
        // the next.
        std::string error;
        EXPECT_EQ(decodeRecord(c.bytes, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(StreamReader, TruncatedAtAnyByteFailsCleanly) {
    std::size_t files = 0;
    for (const char* writer : {"reference", "variant"}) {
        for (const auto& entry : fs::directory_iterator(goldenDir() / writer)) {
            if (entry.path().extension() == ".txt") continue;
            const std::vector<std::uint8_t> whole = readBytes(entry.path());
            std::string error;
            // The whole file must decode first, otherwise the failures of its shortened copies
            // would prove nothing.
            ASSERT_NE(decodeRecord(whole, error), nullptr) << entry.path() << ": " << error;
            // Covers every proper prefix, from the empty stream to one byte short. This needs
            // golden files that stop at their end record: bytes after it are ignored, so cutting
            // only those would still decode.
            for (std::size_t size = 0; size < whole.size(); ++size) {
                const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
                ASSERT_EQ(decodeRecord(cut, error), nullptr) << entry.path() << " cut at " << size;
                ASSERT_FALSE(error.empty());
            }
            ++files;
        }
    }
    // Keeps the test from passing on directories that are empty or hold too few files.
    EXPECT_GT(files, 60u);
}

struct Accepted {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string expected;  // dump
};

std::vector<Accepted> acceptedStreams() {
    std::vector<Accepted> cases;
    const std::string coins7 = "class IntContainer\ndata: 7\npath: \"coins\"\n";
    {
        // Members untyped, values as typed primitives.
        Bytes s;
        s.header().library().u8(3).i32(1).text("IntContainer").i32(2).text("data").text("path").i32(2);
        // Without declared types a primitive value has to say what it is: the first 8 is the
        // record type, the second means Int32, and then comes the value 7.
        s.u8(8).u8(8).i32(7).string(3, "coins").end();
        cases.push_back({"class without member types", s.b, coins7});
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"path", stringType()}, {"data", int32Type()}});
        // Values follow the order of the metadata, and the reader must match them to fields by
        // name.
        s.string(3, "coins").i32(7).end();
        cases.push_back({"members in another order", s.b, coins7});
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"extra", stringType()}, {"data", int32Type()}, {"path", stringType()}});
        // The value of the unknown member still has to be read and passed over, or the 7 behind it
        // would be taken from the wrong place.
        s.string(3, "ignored").i32(7).string(4, "coins").end();
        cases.push_back({"a member the record does not know", s.b, coins7});
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "IntContainer", {{"path", stringType()}});
        s.string(3, "coins").end();
        cases.push_back({"a missing member keeps its default", s.b, "class IntContainer\ndata: 0\npath: \"coins\"\n"});
    }
    {
        Bytes s;
        s.header().library(7).u8(5).i32(1).text("IntContainer").i32(2).text("data").text("IntContainer+path");
        // The first 7 is the library id that closes the metadata, the second is the value of data.
        s.u8(0).u8(1).u8(8).i32(7).i32(7).string(3, "coins").end();
        cases.push_back({"another library id, base-prefixed name", s.b, coins7});
    }
    {
        Bytes s = intRecord();
        s.end().u8(0xee).u8(0xff);
        cases.push_back({"bytes after the end record", s.b, coins7});
    }
    {
        Bytes s;
        s.header().library().classRecord(1, "StringContainer", {{"data", stringType()}, {"path", stringType()}});
        // Every invalid byte is replaced on its own: one for ff, two for c0 af and three for ed a0
        // 80, six in all. The literal is split because a hex escape would otherwise swallow the b
        // or c after it as further digits.
        s.string(3, "a\xff" "b\xc0\xaf" "c\xed\xa0\x80").string(4, "s").end();
        cases.push_back({"invalid UTF-8 becomes U+FFFD", s.b,
                         "class StringContainer\ndata: \"a\\xef\\xbf\\xbdb\\xef\\xbf\\xbd\\xef\\xbf\\xbdc\\xef\\xbf\\xbd"
                         "\\xef\\xbf\\xbd\\xef\\xbf\\xbd\"\npath: \"s\"\n"});
    }
    {
        // A library record may stand right before the value that first needs it.
        Bytes s;
        s.header().library().classRecord(1, "MissionShellDataContainer",
                                         {{"index", int32Type()}, {"missionType", typeBytes(2)}, {"path", stringType()}});
        // Library 3 is defined between two member values, just ahead of the enumeration that
        // belongs to it. It must not count as the value of missionType, which is the 16 inside the
        // object.
        s.i32(2).library(3).classRecord(-4, "MissionType", {{"value__", int32Type()}}, 3).i32(16).string(5, "m1sh").end();
        cases.push_back({"library in a member's place", s.b,
                         "class MissionShellDataContainer\nindex: 2\nmissionType: 16\npath: \"m1sh\"\n"});
    }
    {
        Bytes s = listRecordHead();
        // Six elements: "a", null, "a" again by reference, one null from the long run form and two
        // from the short one. The size of 4 keeps the first four, and the rest is spare capacity.
        listObject(s, 4).u8(16).i32(4).i32(6).string(5, "a").u8(10).reference(5).u8(14).i32(1).u8(13).u8(2).end();
        cases.push_back({"object array with nulls and a repeat", s.b,
                         "class ListContainer\ndata: [\"a\", null, \"a\", null]\npath: \"u_c\"\n"});
    }
    {
        Bytes s = listRecordHead();
        // Three elements for a size of 2: "x", the path text by its id 2000, and an unused null.
        listObject(s, 2).u8(7).i32(4).u8(0).i32(1).i32(3).u8(1).string(5, "x").reference(2000).u8(10).end();
        cases.push_back({"binary array of text", s.b, "class ListContainer\ndata: [\"x\", \"u_c\"]\npath: \"u_c\"\n"});
    }
    {
        Bytes s = listRecordHead();
        listObject(s, 0, 0).end();
        cases.push_back({"list without items array", s.b, "class ListContainer\ndata: []\npath: \"u_c\"\n"});
    }
    {
        Bytes s = mapRecordHead(7, true);
        s.u8(7).i32(4).u8(0).i32(1).i32(2).u8(3).text(kAbilityPair);
        // Key 5 comes before key 1 in the stream, while the expected dump lists them by ascending
        // key.
        pair(s, -5, 5, 9);
        s.u8(1).i32(-6).i32(-5).i32(1).i32(3).end();
        cases.push_back({"map keys as plain Int32", s.b, "class DictionaryContainer\ndata: {1: 3, 5: 9}\npath: \"abdata\"\n"});
    }
    {
        // With HashSize 0 the map counts as empty even though a well-formed pair is present.
        Bytes s = mapRecordHead(0, true);
        s.u8(7).i32(4).u8(0).i32(1).i32(1).u8(3).text(kAbilityPair);
        pair(s, -5, 5, 9).end();
        cases.push_back({"map without buckets ignores its pairs", s.b,
                         "class DictionaryContainer\ndata: {}\npath: \"abdata\"\n"});
    }
    return cases;
}

TEST(StreamReader, AcceptsWhatAValidWriterMayProduce) {
    for (const Accepted& c : acceptedStreams()) {
        std::string error;
        std::unique_ptr<DataContainer> record = decodeRecord(c.bytes, error);
        // Has to be an assertion that ends the test, because the next line dereferences the
        // record.
        ASSERT_NE(record, nullptr) << c.what << ": " << error;
        EXPECT_EQ(dump(*record), c.expected) << c.what;
    }
}

TEST(StreamWriter, LongTextsAndNamesUseLongerLengthPrefixes) {
    // The lengths sit on both sides of the points where the prefix grows: 127 fits one byte, 128
    // and 16383 need two, 16384 needs three, and so does 300000.
    for (std::size_t length : {127u, 128u, 16383u, 16384u, 300000u}) {
        StringContainer record;
        record.path = "s";
        record.data = std::string(length, 'x');
        std::string error;
        std::unique_ptr<DataContainer> back = decodeRecord(encodeRecord(record), error);
        ASSERT_NE(back, nullptr) << length << ": " << error;
        EXPECT_EQ(static_cast<StringContainer&>(*back).data, record.data) << length;
    }
}

TEST(StreamWriter, NullRunsInLists) {
    ListContainer record;
    record.path = "u_c";
    TextList items;
    // The short null run stores its count in one byte, so 255 is the longest it can hold and 256
    // the first that needs another form. The text after each run shows whether the count was off
    // by even one.
    for (std::size_t run : {1u, 2u, 255u, 256u, 1000u}) {
        items.insert(items.end(), run, std::nullopt);
        items.push_back("after " + std::to_string(run));
    }
    // Ends the list in nulls, so the last run has no text behind it to close it.
    items.insert(items.end(), 300, std::nullopt);
    record.data = items;
    std::string error;
    std::unique_ptr<DataContainer> back = decodeRecord(encodeRecord(record), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(static_cast<ListContainer&>(*back).data, record.data);
}

TEST(StreamWriter, RepeatedTextsAreWrittenOnceHoweverManyTheRecordHolds) {
    // Past the first few the writer keeps what it has written elsewhere: repeats on both
    // sides of that line still become references to the first.
    auto name = [](int i) { return "buddy-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "|"; };
    ListContainer record;
    record.path = "u_c";
    TextList items;
    // The second round repeats all 60 names, giving 120 items. Two-digit numbers and the closing
    // bar keep one name from being part of another, which the count below relies on.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 60; ++i) items.push_back(name(i));
    record.data = items;
    const std::vector<std::uint8_t> bytes = encodeRecord(record);
    const std::string stream(bytes.begin(), bytes.end());
    for (int i : {0, 23, 24, 59}) {
        std::size_t count = 0;
        // Counts occurrences in the raw bytes, since decoding alone would give the same list
        // whether a repeat was written out or referenced.
        for (std::size_t at = stream.find(name(i)); at != std::string::npos; at = stream.find(name(i), at + 1)) ++count;
        EXPECT_EQ(count, 1u) << name(i);
    }
    std::string error;
    std::unique_ptr<DataContainer> back = decodeRecord(bytes, error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(static_cast<ListContainer&>(*back).data, record.data);
}

}  // namespace
}  // namespace slopes::test
