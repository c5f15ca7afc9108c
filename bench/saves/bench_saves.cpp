// Save and load of every record kind, beside the plain system calls they are built on:
//   save/<kind>        DataSerializer::save (encode, temporary file, write, fsync, rename)
//   write/<kind>       baseline: open, write() of the same bytes, close
//   write+fsync/<kind> baseline: the same with fsync before close
//   load/<kind>        DataSerializer::load (stat, read, parse, build the record)
//   read/<kind>        baseline: open, read() of the same bytes, close
// After the table, one line per kind compares them; a save must stay under 1 ms.
// Run with --benchmark_repetitions=5 to compare medians.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/data_serializer.h"
#include "persistence/mission_containers.h"
#include "persistence/named_containers.h"
#include "persistence/record_codec.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"

namespace {

using namespace slopes;
namespace fs = std::filesystem;

// Ties a record's key to two closures, one that builds a filled record and one that reads it back
// from disk. Both hand out base-class pointers, so the benchmarks and the closing table can treat
// records of different types alike.
struct Kind {
    std::string key;
    std::function<std::unique_ptr<DataContainer>()> make;
    std::function<std::unique_ptr<DataContainer>()> load;
};

// load needs the concrete type at compile time. This wrapper fixes T and converts the result to
// the base pointer; a null result stays null, which the load benchmark checks for.
template <class T>
std::unique_ptr<DataContainer> loadAs(const std::string& key) {
    return DataSerializer::load<T>(key);
}

// T appears in no parameter, so callers must name it, as in kind<IntContainer>("coins", ...),
// while Fill is deduced from the lambda.
template <class T, class Fill>
Kind kind(std::string key, Fill fill) {
    // Both closures copy key, because the parameter is gone once this returns while the Kind lives
    // on.
    return {key,
            [key, fill] {
                auto r = std::make_unique<T>();
                // The path has to be the same key that the load closure passes on, or loading
                // would not look for what save() wrote.
                r->path = key;
                fill(*r);
                return std::unique_ptr<DataContainer>(std::move(r));
            },
            [key] { return loadAs<T>(key); }};
}

// One record of each kind with what a player's save holds after some weeks of play.
std::vector<Kind> kinds() {
    // Keys must be unique and free of slashes. They are part of the benchmark names, where a
    // repeated key would merge two rows of the closing table, and of the baseline file names,
    // where a slash would point into a folder nobody creates.
    return {
        kind<BoolContainer>("TutorialPlayed", [](BoolContainer& r) { r.data = true; }),
        kind<IntContainer>("coins", [](IntContainer& r) { r.data = 123456; }),
        kind<LongContainer>("hiscore", [](LongContainer& r) { r.data = 98765432; }),
        kind<StringContainer>("selectedCharacter", [](StringContainer& r) { r.data = "Penguin"; }),
        kind<ListContainer>("u_c",
                            [](ListContainer& r) {
                                // A list has to be put in place before push_back can go through
                                // the arrow. The loop then adds "Character 0" to "Character 29":
                                // 10 names of 11 characters and 20 of 12, 350 characters of text.
                                r.data = TextList{};
                                for (int i = 0; i < 30; ++i) r.data->push_back("Character " + std::to_string(i));
                            }),
        kind<DictionaryContainer>("abdata",
                                  [](DictionaryContainer& r) {
                                      r.data = AbilityLevels{{CharacterAbility::CoinMultiplier, 3},
                                                             {CharacterAbility::DistanceMultiplier, 2},
                                                             {CharacterAbility::CoinMagnetRadius, 5},
                                                             {CharacterAbility::ObjectConverter, 1},
                                                             {CharacterAbility::Freeze, 4}};
                                  }),
        kind<LocalHighScoreContainer>("localhi",
                                      [](LocalHighScoreContainer& r) { r.scores = {90000, 45000, 12000, 7000, 300}; }),
        kind<AudioSettingsContainer>("sndsetup", [](AudioSettingsContainer& r) { r.isMutedMusic = true; }),
        kind<InputSelectionContainer>("fv_input",
                                      [](InputSelectionContainer& r) { r.inputSelectionIntorduced = r.useSlider = true; }),
        kind<DailyChallengeContainer>("dailyc",
                                      [](DailyChallengeContainer& r) {
                                          r.lastSaved = 638412345678901234LL;
                                          r.randomRoot = 4242;
                                          r.lastWord = "POWDER";
                                          r.cumulativeCount = 3;
                                          r.currentLetterCount = 4;
                                      }),
        kind<MissionShellDataContainer>("m1sh",
                                        [](MissionShellDataContainer& r) {
                                            r.index = 7;
                                            r.missionType = MissionType::CollectPowerup;
                                        }),
        kind<MissionDataContainer>("achcoins",
                                   [](MissionDataContainer& r) {
                                       r.type = MissionType::CollectCoins;
                                       r.requiredCount = 10000;
                                       r.count = 4321;
                                       r.isAchievement = true;
                                   }),
        kind<MissionDataContainerAbility>("m1", [](MissionDataContainerAbility& r) { r.ability = CharacterAbility::Freeze; }),
        kind<MissionDataContainerBoost>("m2", [](MissionDataContainerBoost& r) { r.boost = BoostId::headstart; }),
        kind<MissionDataContainerObstacle>("m3", [](MissionDataContainerObstacle& r) { r.obstacle = ObstacleGroup::Rock; }),
        kind<MissionDataContainerPowerup>("m4", [](MissionDataContainerPowerup& r) { r.powerup = PowerupId::convertToCoins; }),
    };
}

// Asked for at each call, so it follows the root that main sets before any benchmark runs.
std::string folderPath() { return engine::SaveFolder::get().root(); }

void plainWrite(const std::string& path, const std::vector<std::uint8_t>& bytes, bool sync) {
    // O_TRUNC empties the file left by the previous iteration, so each pass rewrites it in place
    // from length zero, with no temporary file and no rename.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) std::abort();
    // A short write counts as a failure too, since a baseline that wrote fewer bytes would not be
    // comparable. Aborting ends the whole run rather than leaving a misleading figure.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
}

// The size of buffer sets how much is asked for, so the caller must size it to hold the whole
// file; nothing is resized here, which keeps allocation out of the timing.
void plainRead(const std::string& path, std::vector<std::uint8_t>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    benchmark::DoNotOptimize(n);
    ::close(fd);
}

// Only registers: the lambdas run later, from RunSpecifiedBenchmarks in main. By then the vector
// returned by kinds() is gone, so each lambda must capture its Kind by value.
void registerAll() {
    for (const Kind& k : kinds()) {
        benchmark::RegisterBenchmark(("save/" + k.key).c_str(), [k](benchmark::State& state) {
            // Built outside the timed loop, so only save() is measured. From the second iteration
            // on, the save replaces a file that is already there.
            std::unique_ptr<DataContainer> record = k.make();
            for (auto _ : state)
                if (!record->save()) state.SkipWithError("save failed");
            // Encoded once more after the loop has ended, so working out the size adds nothing to
            // the measured time.
            state.counters["bytes"] = static_cast<double>(encodeRecord(*record).size());
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("write/" + k.key).c_str(), [k](benchmark::State& state) {
            std::unique_ptr<DataContainer> record = k.make();
            const std::vector<std::uint8_t> bytes = encodeRecord(*record);
            // The prefix keeps the baseline's file apart from the record's own key. The
            // write+fsync and read baselines use the same name, which works because each of them
            // rewrites the file itself.
            const std::string path = folderPath() + "/plain-" + k.key;
            for (auto _ : state) plainWrite(path, bytes, false);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("write+fsync/" + k.key).c_str(), [k](benchmark::State& state) {
            std::unique_ptr<DataContainer> record = k.make();
            const std::vector<std::uint8_t> bytes = encodeRecord(*record);
            const std::string path = folderPath() + "/plain-" + k.key;
            for (auto _ : state) plainWrite(path, bytes, true);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("load/" + k.key).c_str(), [k](benchmark::State& state) {
            // Saved first so that there is a record to load even when a filter leaves out the save
            // benchmark.
            k.make()->save();
            for (auto _ : state) {
                std::unique_ptr<DataContainer> r = k.load();
                if (!r) state.SkipWithError("load failed");
                benchmark::DoNotOptimize(r.get());
            }
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("read/" + k.key).c_str(), [k](benchmark::State& state) {
            std::unique_ptr<DataContainer> record = k.make();
            const std::vector<std::uint8_t> bytes = encodeRecord(*record);
            const std::string path = folderPath() + "/plain-" + k.key;
            plainWrite(path, bytes, false);
            // One byte more than the file holds, so a single read() can take it all and the buffer
            // is never empty.
            std::vector<std::uint8_t> buffer(bytes.size() + 1);
            for (auto _ : state) plainRead(path, buffer);
        })->Unit(benchmark::kMicrosecond);
    }
}

// Keeps every result so the comparison lines can follow the table; with repetitions, the
// median (disk latency here is shared with other work and has outliers).
class Collecting : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> microseconds;  // by benchmark name
    // The base class prints the table as usual; the loop afterwards only picks out the times for
    // the closing comparison.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A run that was skipped with an error has no meaningful time, so its name stays out
            // of the map and the table shows it as missing.
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            std::string name = r.benchmark_name();
            // An aggregate's name carries its suffix: "save/coins_median" has 17 characters, and
            // dropping 7 leaves "save/coins", the name that the closing table looks up.
            if (r.run_type == Run::RT_Aggregate) name.resize(name.size() - std::string("_median").size());
            else if (microseconds.count(name)) continue;  // keep the median once it is in
            // The first repetition fills the entry, later ones are skipped above, and the median,
            // reported after them, overwrites it. The adjusted time is per iteration in the
            // benchmark's own unit, so the microseconds hold only while every registration sets
            // kMicrosecond.
            microseconds[name] = r.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The process id gives runs at the same time separate folders. The root must be set before the
    // benchmarks run, as both records and baselines are written below it.
    const fs::path dir = fs::temp_directory_path() / ("slopes-bench-saves-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::SaveFolder::get().setRoot(dir.string());

    benchmark::Initialize(&argc, argv);
    registerAll();
    Collecting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-18s %9s %9s %12s %9s %9s  %s\n", "record", "save us", "write us", "write+fsync", "load us",
                "read us", "save < 1 ms");
    bool allUnder = true;
    for (const Kind& k : kinds()) {
        // Returns -1 for a benchmark without a result, for example one left out by a filter, so
        // that it cannot be taken for a time of zero.
        const auto get = [&](const std::string& what) {
            auto it = reporter.microseconds.find(what + "/" + k.key);
            return it == reporter.microseconds.end() ? -1.0 : it->second;
        };
        const double save = get("save");
        // The limit itself fails: 999.9 gives "yes" and 1000.0 gives "NO". A missing save prints
        // "-" and leaves the exit code alone.
        const bool under = save >= 0 && save < 1000.0;
        allUnder = allUnder && (save < 0 || under);
        std::printf("%-18s %9.1f %9.1f %12.1f %9.1f %9.1f  %s\n", k.key.c_str(), save, get("write"), get("write+fsync"),
                    get("load"), get("read"), save < 0 ? "-" : under ? "yes" : "NO");
    }
    std::error_code ec;
    // With an error code the removal does not throw, so a failed clean-up cannot change the exit
    // code.
    fs::remove_all(dir, ec);
    return allUnder ? 0 : 1;
}
