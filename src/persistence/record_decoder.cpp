// Reads a record from a parsed stream, walking the graph along the shape the record
// expects. Members are found by name (a base-type prefix such as "DataContainer+path" is
// allowed) and must have the kind the record's member has; members the record does not
// know are ignored and members the stream lacks keep their defaults.
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "persistence/nrbf/stream_reader.h"
#include "persistence/record_codec.h"
#include "persistence/stored_type_names.h"

namespace slopes {
namespace {

using nrbf::ClassInfo;
using nrbf::Object;
using nrbf::ObjectGraph;
using nrbf::PrimitiveType;
using nrbf::Value;

// "Name`1[[Arg, Library],[Arg2, Library]]" -> base "Name`1" and the argument type names.
bool splitGeneric(std::string_view full, std::string_view& base, std::vector<std::string_view>& arguments) {
    // The shortest tail accepted is four characters, "[[]]". The results are views into `full`, so
    // they are valid only as long as its characters are.
    const std::size_t open = full.find('[');
    if (open == std::string_view::npos || full.size() < open + 4 || full.back() != ']') return false;
    base = full.substr(0, open);
    // Drops the outer pair of brackets: "Name`1[[Arg, Library]]" leaves "[Arg, Library]", from
    // which the loop takes the single argument "Arg".
    std::string_view inner = full.substr(open + 1, full.size() - open - 2);
    arguments.clear();
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '[') {
            // Only a bracket at depth 0 opens an argument. Deeper ones belong to an argument that
            // is generic itself and stay part of its text.
            if (depth++ == 0) start = i + 1;
        } else if (c == ']') {
            if (--depth < 0) return false;
            if (depth == 0) {
                std::string_view argument = inner.substr(start, i - start);
                // The type name ends at the first comma outside brackets.
                int nested = 0;
                std::size_t end = 0;
                for (; end < argument.size(); ++end) {
                    if (argument[end] == '[') ++nested;
                    else if (argument[end] == ']') --nested;
                    else if (argument[end] == ',' && nested == 0) break;
                }
                // If no comma stands outside brackets, `end` has reached the argument's length and
                // the whole argument is taken as the name.
                arguments.push_back(argument.substr(0, end));
            }
        } else if (depth == 0 && c != ',') {
            // Between arguments nothing but commas may stand; even a space there rejects the name.
            return false;
        }
    }
    // A depth above 0 means that a bracket was left open.
    return depth == 0;
}

// The arguments are compared in order and without their library part, which splitGeneric has cut
// off, so the same type named with another library text still matches.
bool isGeneric(std::string_view full, std::string_view base, std::initializer_list<std::string_view> expected) {
    std::string_view actualBase;
    std::vector<std::string_view> arguments;
    if (!splitGeneric(full, actualBase, arguments) || actualBase != base || arguments.size() != expected.size())
        return false;
    std::size_t i = 0;
    for (std::string_view e : expected)
        if (arguments[i++] != e) return false;
    return true;
}

// Cuts after the last plus: "DataContainer+path" gives "path", and a name without a plus comes
// back whole. The result is a view into `stored`.
std::string_view memberName(std::string_view stored) {
    const std::size_t plus = stored.rfind('+');
    return plus == std::string_view::npos ? stored : stored.substr(plus + 1);
}

// The members of one class object, by name.
class Members {
public:
    // The index keys are views of the names in the graph's class data and the object is held by
    // reference, so the graph must outlive this. Names are compared after the prefix is cut: "A+x"
    // and "x" count as the same member. A duplicate does not stop the constructor; the first one
    // stays in the index, and the error text is what tells the caller.
    Members(const ObjectGraph& graph, const Object& object, std::string& error) : object_(object) {
        const ClassInfo& info = graph.classOf(object);
        for (std::size_t i = 0; i < info.members.size(); ++i)
            if (!index_.emplace(memberName(info.members[i].name), i).second && error.empty())
                error = "member " + info.members[i].name + " given twice";
    }
    const Value* find(std::string_view name) const {
        auto it = index_.find(name);
        // Values are stored in the order of the class's members, so a member's position in the
        // class is also the position of its value.
        return it == index_.end() ? nullptr : &object_.values[it->second];
    }

private:
    const Object& object_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// The record calls one overload per field with its member name, and the matching value is written
// straight into the field. Nothing is returned to the record: a failure is noted in `error_`, the
// visit goes on, and decode looks at the error afterwards. A field can therefore be left at its
// default after a failure, which is harmless only because decode then drops the whole record.
class Decoder final : public FieldVisitor {
public:
    Decoder(const ObjectGraph& graph, const Object& root, std::string& error)
        : graph_(graph), error_(error), root_(graph, root, error) {}

    void field(const char* name, bool& v) override {
        if (const Value* value = root_.find(name)) boolean(*value, name, v);
    }
    void field(const char* name, std::int32_t& v) override {
        if (const Value* value = root_.find(name)) int32(*value, name, v);
    }
    void field(const char* name, std::int64_t& v) override {
        const Value* value = root_.find(name);
        if (!value) return;
        if (value->isPrimitive(PrimitiveType::Int64)) v = value->asInt64();
        else fail(name, "is not a 64-bit integer");
    }
    void field(const char* name, Text& v) override {
        if (const Value* value = root_.find(name)) text(*value, name, v);
    }
    void field(const char* name, std::string& v) override {
        const Value* value = root_.find(name);
        if (!value) return;
        Text t;
        // This kind of field cannot hold a null, so a stored null becomes an empty string.
        if (text(*value, name, t)) v = t.value_or(std::string());
    }
    void field(const char* name, std::optional<TextList>& v) override {
        const Value* value = root_.find(name);
        if (!value) return;
        if (value->kind == Value::Kind::Null) {
            // A stored null clears the optional, while a stored list with no elements gives an
            // optional holding an empty list; the encoder writes the two differently as well.
            v.reset();
            return;
        }
        std::vector<Value> items;
        if (!listItems(*value, name, stored::kString, items)) return;
        TextList list;
        list.reserve(items.size());
        for (const Value& item : items) {
            Text t;
            if (!text(item, name, t)) return;
            list.push_back(std::move(t));
        }
        // Assigned only after the last element was read, so a bad element leaves the field as it
        // was.
        v = std::move(list);
    }
    void field(const char* name, std::vector<std::int64_t>& v) override {
        const Value* value = root_.find(name);
        if (!value) return;
        // The vector has no null state: a stored null and an empty list both end as an empty
        // vector. Clearing first also removes defaults that the stored elements would otherwise be
        // appended to.
        v.clear();
        if (value->kind == Value::Kind::Null) return;
        std::vector<Value> items;
        if (!listItems(*value, name, stored::kInt64, items)) return;
        for (const Value& item : items) {
            if (!item.isPrimitive(PrimitiveType::Int64)) {
                fail(name, "holds an element that is not a 64-bit integer");
                return;
            }
            v.push_back(item.asInt64());
        }
    }
    void field(const char* name, std::optional<AbilityLevels>& v) override {
        const Value* value = root_.find(name);
        if (!value) return;
        if (value->kind == Value::Kind::Null) {
            v.reset();
            return;
        }
        AbilityLevels map;
        if (abilities(*value, name, map)) v = std::move(map);
    }
    void enumeration(const char* name, const char* typeName, std::int32_t& v) override {
        if (const Value* value = root_.find(name)) enumValue(*value, name, typeName, v);
    }

private:
    // Keeps only the first failure, as later ones are often its consequences. It returns false so
    // that a reader can report and leave in one statement.
    bool fail(std::string_view member, std::string_view why) {
        if (error_.empty()) error_ = "member " + std::string(member) + " " + std::string(why);
        return false;
    }

    bool boolean(const Value& value, std::string_view name, bool& out) {
        if (!value.isPrimitive(PrimitiveType::Boolean)) return fail(name, "is not a bool");
        out = value.bits != 0;
        return true;
    }
    bool int32(const Value& value, std::string_view name, std::int32_t& out) {
        if (!value.isPrimitive(PrimitiveType::Int32)) return fail(name, "is not a 32-bit integer");
        out = value.asInt32();
        return true;
    }
    bool text(const Value& value, std::string_view name, Text& out) {
        if (value.kind == Value::Kind::Null) {
            out.reset();
            return true;
        }
        const Object* o = graph_.resolve(value);
        if (!o || o->kind != Object::Kind::String) return fail(name, "is not text");
        out = o->text;
        return true;
    }

    // Reports the failure itself, so callers only pass the null on as their own false.
    const Object* classObject(const Value& value, std::string_view name) {
        const Object* o = graph_.resolve(value);
        if (!o || o->kind != Object::Kind::Class) {
            fail(name, "is not an object");
            return nullptr;
        }
        return o;
    }

    // Written as a class with one `value__` member, or (by older writers) as a plain Int32.
    bool enumValue(const Value& value, std::string_view name, std::string_view typeName, std::int32_t& out) {
        // A plain number carries no type name, so nothing is compared with `typeName` on this
        // path; a primitive other than an Int32 is still refused by int32.
        if (value.kind == Value::Kind::Primitive) return int32(value, name, out);
        const Object* o = classObject(value, name);
        if (!o) return false;
        if (graph_.classOf(*o).name != typeName) return fail(name, "is a " + graph_.classOf(*o).name + ", not a " + std::string(typeName));
        // A member given twice in this object sets `error_` without ending the read here; decode
        // still refuses the record because of it.
        const Members members(graph_, *o, error_);
        const Value* raw = members.find("value__");
        if (!raw) return fail(name, "has no value__");
        return int32(*raw, name, out);
    }

    // The first `_size` elements of a List<element>.
    bool listItems(const Value& value, std::string_view name, std::string_view element, std::vector<Value>& out) {
        // The element type is checked by name only; the caller checks each returned value for
        // itself.
        const Object* o = classObject(value, name);
        if (!o) return false;
        if (!isGeneric(graph_.classOf(*o).name, stored::kList, {element}))
            return fail(name, "is a " + graph_.classOf(*o).name + ", not a list of " + std::string(element));
        const Members members(graph_, *o, error_);
        const Value* items = members.find("_items");
        const Value* size = members.find("_size");
        std::int32_t count = 0;
        if (!items || !size) return fail(name, "lacks _items or _size");
        if (!int32(*size, name, count)) return false;
        // A null `_items` is accepted for an empty list only, as there is nothing to take elements
        // from.
        if (items->kind == Value::Kind::Null) {
            if (count != 0) return fail(name, "has elements but no _items");
            out.clear();
            return true;
        }
        const Object* array = graph_.resolve(*items);
        if (!array || array->kind != Object::Kind::Array) return fail(name, "has _items that are not an array");
        // The array may be longer than the list: with `_size` 3 and four slots in `_items`, the
        // fourth is ignored. A negative size is refused before it is turned into an unsigned one.
        if (count < 0 || static_cast<std::size_t>(count) > array->values.size())
            return fail(name, "has a _size outside its _items");
        out.assign(array->values.begin(), array->values.begin() + count);
        return true;
    }

    // A map read as the reference reads it: without buckets (HashSize 0) it is empty and
    // any pairs are ignored; with buckets the pairs must be there, keys given once.
    bool abilities(const Value& value, std::string_view name, AbilityLevels& out) {
        // Of the map's members only HashSize and KeyValuePairs are looked up; a Version or
        // Comparer in the stream has no effect on the result.
        const Object* o = classObject(value, name);
        if (!o) return false;
        if (!isGeneric(graph_.classOf(*o).name, stored::kDictionary, {"CharacterAbility", stored::kInt32}))
            return fail(name, "is a " + graph_.classOf(*o).name + ", not a map of abilities");
        const Members members(graph_, *o, error_);
        const Value* hashSizeValue = members.find("HashSize");
        std::int32_t hashSize = 0;
        if (!hashSizeValue) return fail(name, "lacks HashSize");
        if (!int32(*hashSizeValue, name, hashSize)) return false;
        if (hashSize < 0) return fail(name, "has a negative HashSize");
        out.clear();
        // Comes before the lookup of KeyValuePairs because the encoder leaves that member out of
        // an empty map; looking for it first would refuse such a map.
        if (hashSize == 0) return true;
        const Value* pairsValue = members.find("KeyValuePairs");
        const Object* pairs = pairsValue ? graph_.resolve(*pairsValue) : nullptr;
        if (!pairs || pairs->kind != Object::Kind::Array) return fail(name, "lacks its KeyValuePairs");
        // The array's whole length is read, since the map, unlike a list, has no separate count to
        // limit it.
        for (const Value& element : pairs->values) {
            const Object* pair = classObject(element, name);
            if (!pair) return false;
            if (!isGeneric(graph_.classOf(*pair).name, stored::kKeyValuePair, {"CharacterAbility", stored::kInt32}))
                return fail(name, "holds a " + graph_.classOf(*pair).name + ", not an ability pair");
            const Members fields(graph_, *pair, error_);
            const Value* key = fields.find("key");
            const Value* level = fields.find("value");
            std::int32_t rawKey = 0, rawLevel = 0;
            if (!key || !level) return fail(name, "holds a pair without key or value");
            // The key goes through enumValue, so it may be a nested CharacterAbility object or a
            // plain Int32; the level must be an Int32.
            if (!enumValue(*key, name, "CharacterAbility", rawKey) || !int32(*level, name, rawLevel)) return false;
            // emplace keeps the first entry and returns false for a repeated key, which refuses
            // the map rather than choosing one of the two levels.
            if (!out.emplace(static_cast<CharacterAbility>(rawKey), rawLevel).second)
                return fail(name, "holds a key twice");
        }
        return true;
    }

    const ObjectGraph& graph_;
    std::string& error_;
    // Built together with the decoder, so a root member given twice is already in the error text
    // before the first field is visited.
    Members root_;
};

// The steps depend on each other: the stream is parsed into a graph, the root's class name picks
// the record type, and the new record then visits its own fields with a Decoder over that root.
// The graph is local, so what the record keeps must be copied out of it before the return.
std::unique_ptr<DataContainer> decode(std::span<const std::uint8_t> bytes, std::string& error) {
    ObjectGraph graph;
    if (!nrbf::readStream(bytes, graph, error)) return nullptr;
    const Object* root = graph.find(graph.rootId);
    if (!root || root->kind != Object::Kind::Class) {
        error = "the root is not a record";
        return nullptr;
    }
    const std::string& typeName = graph.classOf(*root).name;
    std::unique_ptr<DataContainer> record = makeRecord(typeName);
    if (!record) {
        error = "the root is a " + typeName + ", which is no record";
        return nullptr;
    }
    Decoder decoder(graph, *root, error);
    // Must come before the visit, because the constructor above can only report through `error`.
    if (!error.empty()) return nullptr;
    record->visitFields(decoder);
    // The visit has no result of its own. An error here discards a record that may be partly
    // filled, so the caller gets a complete record or null.
    if (!error.empty()) return nullptr;
    return record;
}

}  // namespace

std::unique_ptr<DataContainer> decodeRecord(std::span<const std::uint8_t> bytes, std::string& error) {
    // An empty text means no failure so far: decode tests for it, and fail writes only into an
    // empty one. A text left from an earlier call would refuse a valid record.
    error.clear();
    try {
        return decode(bytes, error);
    } catch (const std::exception& e) {
        // Only allocation can throw here; a hostile file must not take the game down.
        error = std::string("out of memory reading the record: ") + e.what();
        return nullptr;
    }
}

}  // namespace slopes
