// Fuzz target of the save reader: any bytes either fail cleanly or give a record that
// writes and reads back to the same members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "persistence/record_codec.h"

namespace {

// Members in stored order as text, enough to compare two records.
class Flatten final : public slopes::FieldVisitor {
public:
    std::string out;
    void field(const char* n, bool& v) override { out += std::string(n) + (v ? "=1;" : "=0;"); }
    void field(const char* n, std::int32_t& v) override { out += std::string(n) + "=" + std::to_string(v) + ";"; }
    void field(const char* n, std::int64_t& v) override { out += std::string(n) + "=" + std::to_string(v) + ";"; }
    // An absent text prints as a bare null and a present one in quotes, so an absent text and an
    // empty one ('') still compare as different.
    void field(const char* n, slopes::Text& v) override { out += std::string(n) + "=" + (v ? "'" + *v + "'" : "null") + ";"; }
    void field(const char* n, std::string& v) override { out += std::string(n) + "='" + v + "';"; }
    // The comma after each element keeps the cases apart: an absent list prints null, a list
    // holding one absent text prints null followed by a comma, and an empty list prints nothing
    // after the equals sign.
    void field(const char* n, std::optional<slopes::TextList>& v) override {
        out += std::string(n) + "=";
        if (!v) out += "null";
        else
            for (const slopes::Text& t : *v) out += t ? "'" + *t + "'," : "null,";
        out += ";";
    }
    void field(const char* n, std::vector<std::int64_t>& v) override {
        out += std::string(n) + "=";
        for (std::int64_t x : v) out += std::to_string(x) + ",";
        out += ";";
    }
    void field(const char* n, std::optional<slopes::AbilityLevels>& v) override {
        out += std::string(n) + "=";
        if (!v) out += "null";
        else
            for (const auto& [k, x] : *v) out += std::to_string(static_cast<int>(k)) + ":" + std::to_string(x) + ",";
        out += ";";
    }
    // The second name is ignored, so enumerations are compared by their number alone.
    void enumeration(const char* n, const char*, std::int32_t& v) override {
        out += std::string(n) + "=" + std::to_string(v) + ";";
    }
};

std::string flatten(slopes::DataContainer& record) {
    Flatten f;
    // The type name goes first, so records of two types differ even when their members print
    // alike.
    f.out = record.storedTypeName();
    record.visitFields(f);
    return f.out;
}

}  // namespace

// A broken rule is reported by aborting; a refusal that gives its reason and a successful round
// trip both return 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::unique_ptr<slopes::DataContainer> record = slopes::decodeRecord(std::span(data, size), error);
    if (!record) {
        if (error.empty()) std::abort();  // a failure must say why
        return 0;
    }
    // The comparison is between members and not with the input bytes, because an accepted input
    // need not be laid out the way encodeRecord writes it.
    std::unique_ptr<slopes::DataContainer> again = slopes::decodeRecord(slopes::encodeRecord(*record), error);
    if (!again || flatten(*again) != flatten(*record)) std::abort();
    return 0;
}
