// Save files against the .NET reference serializer, both ways: files the reference wrote
// (committed under golden/, and written afresh when mono is installed) are read here and
// compared member by member; files written here are read by the reference, which prints
// every member for comparison.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "../support/shell_commands.h"
#include "interop_cases.h"
#include "persistence/record_codec.h"
#include "test_support.h"

namespace slopes::test {
namespace {

namespace fs = std::filesystem;
using testing_support::onPath;
using testing_support::runCommand;
using testing_support::shellQuoted;

// A null result means the bytes were refused, and error then holds the reason for the caller's
// message.
std::unique_ptr<DataContainer> decodeFile(const fs::path& file, std::string& error) {
    const std::vector<std::uint8_t> bytes = readBytes(file);
    return decodeRecord(bytes, error);
}

// The list is built on the first call and kept for the whole process, so the returned reference
// stays valid. An unknown name marks the test as failed and yields the first case, which needs the
// list not to be empty.
const InteropCase& caseNamed(const std::string& name) {
    static const std::vector<InteropCase> cases = interopCases();
    for (const InteropCase& c : cases)
        if (c.name == name) return c;
    ADD_FAILURE() << "no case " << name;
    return cases.front();
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const InteropCase& c : interopCases()) names.push_back(c.name);
    return names;
}

// --- Files the reference wrote, as committed ---------------------------------------------

class GoldenFile : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

// "reference": the C# classes with public fields; "variant": private base fields (members
// named "DataContainer+path" and so on) and the mission records' enumerations as Int32.
TEST_P(GoldenFile, ReadsAsTheReferenceWroteIt) {
    const auto& [writer, name] = GetParam();
    std::string error;
    std::unique_ptr<DataContainer> record = decodeFile(goldenDir() / writer / name, error);
    ASSERT_TRUE(record) << error;
    // The text comes from the reference folder for both writers, so a variant file must give the
    // same members as its counterpart despite its different layout.
    EXPECT_EQ(dump(*record), readText(goldenDir() / "reference" / (name + ".txt")));
    EXPECT_EQ(dump(*record), dump(*caseNamed(name).record)) << "the C++ case differs from the C# one";
}

// Runs every name once per writer. The last argument builds readable test names such as
// reference_bool_true, so case names may hold only letters, digits and underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Persistence, GoldenFile,
                         ::testing::Combine(::testing::Values("reference", "variant"), ::testing::ValuesIn(caseNames())),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

TEST(Writer, GivesTheReferenceBytesWhereTheRecordHoldsEverything) {
    for (InteropCase& c : interopCases()) {
        // Where the flag is false the bytes may differ for the same members; those cases are still
        // covered by the round trip below.
        if (!c.sameBytes) continue;
        EXPECT_EQ(encodeRecord(*c.record), readBytes(goldenDir() / "reference" / c.name)) << c.name;
    }
}

// The save path writes through one kept encoder: nothing of a record written before (its
// texts, classes, ids, deferred lists) may leak into the next one's bytes.
TEST(Writer, TheKeptEncoderGivesEachRecordTheBytesOfAFreshOne) {
    std::vector<InteropCase> cases = interopCases();
    ASSERT_GT(cases.size(), 2u);
    std::vector<size_t> order;
    for (size_t i = 0; i < cases.size(); ++i) order.push_back(i);
    for (size_t i = cases.size(); i-- > 0;) order.push_back(i);  // and back: each follows another
    order.push_back(0);
    order.push_back(0);  // twice in a row
    for (size_t i : order) {
        InteropCase& c = cases[i];
        const std::span<const std::uint8_t> kept = encodeRecordKept(*c.record);
        EXPECT_EQ(std::vector<std::uint8_t>(kept.begin(), kept.end()), encodeRecord(*c.record)) << c.name;
    }
}

// Needs neither golden files nor mono, and takes in the cases whose bytes may differ from the
// reference's.
TEST(Writer, EveryCaseReadsBackEqual) {
    for (InteropCase& c : interopCases()) {
        std::string error;
        std::unique_ptr<DataContainer> back = decodeRecord(encodeRecord(*c.record), error);
        ASSERT_TRUE(back) << c.name << ": " << error;
        EXPECT_EQ(dump(*back), dump(*c.record)) << c.name;
    }
}

// --- The reference itself, through mono --------------------------------------------------

class ReferenceSerializer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!onPath("mcs") || !onPath("mono")) return;
        work_ = fs::temp_directory_path() / ("slopes-reference-" + std::to_string(::getpid()));
        fs::remove_all(work_);
        const fs::path source = fs::path(SLOPES_TEST_DIR) / "reference" / "Slopes.cs";
        for (const char* flavour : {"reference", "variant"}) {
            fs::create_directories(work_ / flavour / "out");
            std::string output;
            const std::string define = std::string(flavour) == "variant" ? " -define:VARIANT" : "";
            // The assembly must be called "Slopes" in both flavours, hence one folder each.
            const int status = runCommand("mcs -nologo -warnaserror+" + define + " -out:" +
                                       shellQuoted(work_ / flavour / "Slopes.exe") + " " + shellQuoted(source),
                                   output);
            if (status != 0) {
                compileError_ = output;
                return;
            }
        }
        ready_ = true;
    }
    static void TearDownTestSuite() {
        if (!work_.empty()) fs::remove_all(work_);
    }
    void SetUp() override {
        if (!onPath("mcs") || !onPath("mono"))
            GTEST_SKIP() << "mcs and mono are not on PATH (Debian package mono-devel); the golden files still ran";
        ASSERT_TRUE(ready_) << "the reference program did not compile:\n" << compileError_;
    }

    static fs::path exe(const char* flavour) { return work_ / flavour / "Slopes.exe"; }

    static inline fs::path work_;
    static inline bool ready_ = false;
    static inline std::string compileError_;
};

TEST_F(ReferenceSerializer, ReadsEveryFileWeWrite) {
    const fs::path dir = work_ / "ours";
    fs::create_directories(dir);
    std::string files, expected;
    for (InteropCase& c : interopCases()) {
        writeBytes(dir / c.name, encodeRecord(*c.record));
        files += " " + shellQuoted(dir / c.name);
        expected += "== " + c.name + "\n" + dump(*c.record);
    }
    std::string output;
    const int status = runCommand("mono " + shellQuoted(exe("reference")) + " dump" + files, output);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, expected);
}

TEST_F(ReferenceSerializer, WritesFilesWeRead) {
    for (const char* flavour : {"reference", "variant"}) {
        const fs::path out = work_ / flavour / "out";
        std::string output;
        ASSERT_EQ(runCommand("mono " + shellQuoted(exe(flavour)) + " write " + shellQuoted(out), output), 0) << output;
        for (InteropCase& c : interopCases()) {
            std::string error;
            std::unique_ptr<DataContainer> record = decodeFile(out / c.name, error);
            ASSERT_TRUE(record) << flavour << " " << c.name << ": " << error;
            EXPECT_EQ(dump(*record), readText(out / (c.name + ".txt"))) << flavour << " " << c.name;
            EXPECT_EQ(dump(*record), dump(*c.record)) << flavour << " " << c.name;
            // The committed golden files are what the reference writes today.
            EXPECT_EQ(readBytes(out / c.name), readBytes(goldenDir() / flavour / c.name))
                << flavour << " " << c.name << ": regenerate with tests/persistence/reference/make_golden.sh";
        }
    }
}

}  // namespace
}  // namespace slopes::test
