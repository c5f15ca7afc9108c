/*
 * Turns records into comparable text, moves whole files in and out of memory, and isolates tests
 * from the process's real save folder and log. dump hands a Dumper to the record's visitFields,
 * and the overload matching a field's type appends that field's line to one shared stream.
 * SaveFolderTest swaps the process-wide save root in SetUp and puts the old one back in TearDown.
 * LogCapture stays registered as a log sink from its construction to its destruction.
 */
#include "test_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace slopes::test {
namespace {

// A null text prints as bare null, so it stays distinct from "" and from the quoted text "null".
// Escaping works byte by byte: a UTF-8 é comes out as \xc3\xa9.
void text(std::ostream& out, const Text& t) {
    if (!t) {
        out << "null";
        return;
    }
    out << '"';
    for (char c : *t) {
        // Plain char may be signed; without this cast byte 0xc3 would be negative and %02x would
        // print ffffffc3.
        const auto b = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped too, as \x22 and \x5c, so a bare quote can only be
        // the end of the text.
        if (b >= 0x20 && b < 0x7f && c != '"' && c != '\\') {
            out << c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", b);
            out << buf;
        }
    }
    out << '"';
}

class Dumper final : public FieldVisitor {
public:
    std::ostringstream out;

    void field(const char* n, bool& v) override { out << n << ": " << (v ? "true" : "false") << '\n'; }
    void field(const char* n, std::int32_t& v) override { out << n << ": " << v << '\n'; }
    void field(const char* n, std::int64_t& v) override { out << n << ": " << v << '\n'; }
    void field(const char* n, Text& v) override {
        out << n << ": ";
        text(out, v);
        out << '\n';
    }
    // Goes through the Text overload to share its escaping. The copy always holds a value, so a
    // plain string never prints as null.
    void field(const char* n, std::string& v) override {
        Text t = v;
        field(n, t);
    }
    // An absent list prints null and an empty one []; a null element inside a list prints null in
    // its place.
    void field(const char* n, std::optional<TextList>& v) override {
        out << n << ": ";
        if (!v) {
            out << "null\n";
            return;
        }
        out << '[';
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (i > 0) out << ", ";
            text(out, (*v)[i]);
        }
        out << "]\n";
    }
    void field(const char* n, std::vector<std::int64_t>& v) override {
        out << n << ": [";
        for (std::size_t i = 0; i < v.size(); ++i) out << (i > 0 ? ", " : "") << v[i];
        out << "]\n";
    }
    void field(const char* n, std::optional<AbilityLevels>& v) override {
        out << n << ": ";
        if (!v) {
            out << "null\n";
            return;
        }
        out << '{';
        bool first = true;
        // Keys print as their numeric values, so renaming an enumerator leaves the dump unchanged
        // while renumbering it does not.
        for (const auto& [key, value] : *v) {
            out << (first ? "" : ", ") << static_cast<int>(key) << ": " << value;
            first = false;
        }
        out << "}\n";
    }
    void enumeration(const char* n, const char*, std::int32_t& v) override { out << n << ": " << v << '\n'; }
};

}  // namespace

// Takes a non-const record because the visitor receives fields by mutable reference; Dumper only
// reads them.
std::string dump(DataContainer& record) {
    Dumper d;
    d.out << "class " << record.storedTypeName() << '\n';
    record.visitFields(d);
    return d.out.str();
}

// A file that cannot be opened yields an empty vector, the same result as an empty file.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path goldenDir() { return std::filesystem::path(SLOPES_TEST_DIR) / "golden"; }

void SaveFolderTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have slashes in their names, which would nest folders:
    // "Rates/Pitch.Scales/0" becomes "Rates_Pitch.Scales_0".
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps test processes running in parallel out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("slopes-persistence-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Must be read before setRoot, or the folder to go back to is lost.
    previousRoot_ = engine::SaveFolder::get().root();
    engine::SaveFolder::get().setRoot(dir_.string());
}

void SaveFolderTest::TearDown() {
    engine::SaveFolder::get().setRoot(previousRoot_);
    // The error_code overload keeps a failed deletion from throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay at one address while registered. Each view
    // is copied into a string because its text may not outlive the call.
    sink_ = engine::log::addSink([this](engine::LogLevel, std::string_view m) { lines_.emplace_back(m); });
}

LogCapture::~LogCapture() { engine::log::removeSink(sink_); }

// Searches within single lines, so text that spans two log lines is not found.
bool LogCapture::contains(const std::string& text) const {
    for (const std::string& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace slopes::test
