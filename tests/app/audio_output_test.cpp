#include "app/audio_output.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/device.h"
#include "platform/engine/log.h"

namespace {

// What the game's log heard, and whether each line reached it on the test's own thread.
struct Heard {
    std::vector<std::string> lines;
    bool allOnMain = true;
};

// A sound card that says something while it opens, on whichever thread opens it, and
// either answers or is not there. It opens only once the test lets it.
class FakeSource : public app::DeviceSource {
public:
    struct Record {
        std::thread::id openedOn;
        int opens = 0;
        int releases = 0;
        int closes = 0;
    };
    FakeSource(bool present, Record& record, std::shared_future<void> go)
        : present_(present), record_(record), go_(std::move(go)) {}

    std::unique_ptr<audio::Device> open(std::string& error) override {
        go_.wait();
        record_.openedOn = std::this_thread::get_id();
        ++record_.opens;
        engine::log::warning("fake card: probing");
        if (!present_) {
            engine::log::warning("fake card: nothing answers");
            error = "no card in slot 0";
            return nullptr;
        }
        return std::make_unique<Card>(record_);
    }
    void release() override { ++record_.releases; }

private:
    class Card : public audio::Device {
    public:
        explicit Card(Record& r) : record_(r) {}
        bool isOpen() const override { return true; }
        void close() override { ++record_.closes; }
        std::string name() const override { return "fake"; }

    private:
        Record& record_;
    };
    bool present_;
    Record& record_;
    std::shared_future<void> go_;
};

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::thread::id main = std::this_thread::get_id();
        sink_ = engine::log::addSink([this, main](engine::LogLevel, std::string_view m) {
            heard_.lines.emplace_back(m);
            heard_.allOnMain = heard_.allOnMain && std::this_thread::get_id() == main;
        });
    }
    void TearDown() override { engine::log::removeSink(sink_); }

    Heard heard_;
    int sink_ = -1;
};

// The same start-up either way: the window says its piece while the device opens (or, in
// line, before it opens), then the game waits for the sound.
TEST_F(AudioOutputTest, OpeningBesideReadsTheSameAsInLineWhetherTheCardAnswersOrNot) {
    struct Case {
        bool present;
        std::vector<std::string> lines;
        std::string message;
    };
    const Case cases[] = {
        {false,
         {"window: opened", "fake card: probing", "fake card: nothing answers"},
         "no audio device (no card in slot 0); playing silently"},
        {true, {"window: opened", "fake card: probing"}, ""},
    };
    for (const Case& c : cases)
        for (bool beside : {false, true}) {
            SCOPED_TRACE(std::string(c.present ? "card answers" : "no card") + (beside ? ", beside" : ", in line"));
            heard_ = {};
            FakeSource::Record record;
            std::promise<void> go;
            {
                app::AudioOutput out(std::make_unique<FakeSource>(c.present, record, go.get_future().share()));
                out.begin(true, beside);
                engine::log::info("window: opened");
                go.set_value();
                // Nothing the opening said may reach the log before it is waited for.
                EXPECT_EQ(heard_.lines, std::vector<std::string>{"window: opened"});
                EXPECT_EQ(out.finishOpening(), c.message);
                EXPECT_EQ(heard_.lines, c.lines);
                EXPECT_TRUE(heard_.allOnMain);
                EXPECT_EQ(out.playingOnDevice(), c.present);
                EXPECT_EQ(record.opens, 1);
                EXPECT_EQ(record.openedOn == std::this_thread::get_id(), !beside);
                // Without a card the stand-in keeps the mixer going, as it always has.
                out.advance(0.25);
                EXPECT_EQ(out.finishOpening(), "");
            }
            EXPECT_EQ(record.closes, c.present ? 1 : 0);
            EXPECT_GE(record.releases, 1) << "what a failed card kept must be let go at the end";
        }
}

// The window failed: the game goes on headless, and the opening under way is dropped with
// all it said; nothing plays on a device and nothing is said about sound.
TEST_F(AudioOutputTest, AnOpeningDroppedForHeadlessSaysNothingAndLetsGoOfTheCard) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "card answers" : "no card");
        heard_ = {};
        FakeSource::Record record;
        std::promise<void> go;
        app::AudioOutput out(std::make_unique<FakeSource>(present, record, go.get_future().share()));
        out.begin(true, true);
        go.set_value();
        out.begin(false, false);
        EXPECT_EQ(out.finishOpening(), "");
        EXPECT_TRUE(heard_.lines.empty());
        EXPECT_FALSE(out.playingOnDevice());
        EXPECT_EQ(record.closes, present ? 1 : 0);
        EXPECT_GE(record.releases, 1);
    }
}

}  // namespace
