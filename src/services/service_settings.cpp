/*
 * Turns a JSON settings file into the one shared ServiceSettings object that current() hands out.
 * load resets that object and gives the file's text to parse, which fills a local copy field by
 * field through a Reader. A bad field is logged and clears the Reader's ok flag, but parsing goes
 * on, so one run can report several mistakes. The copy replaces the caller's object only if ok
 * still holds at the end, so a file is taken whole or not at all.
 */
#include "services/service_settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace slopes {

namespace {
using nlohmann::json;

// Reads typed fields out of a JSON object. A missing key leaves the output as it came in, which is
// how defaults survive; a wrong type or an out-of-range number leaves it alone too, but goes
// through fail. The path prefix makes the key ready under video appear in the log as video.ready.
// The source string is held by reference and must outlive the Reader.
struct Reader {
    const std::string& source;
    bool ok = true;

    void fail(const std::string& field, const char* want) {
        engine::log::warning("services: " + source + ": field \"" + field + "\" must be " + want);
        ok = false;
    }
    void str(const json& j, const char* key, const std::string& at, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) return fail(at + key, "a string");
        out = j[key].get<std::string>();
    }
    void boolean(const json& j, const char* key, const std::string& at, bool& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_boolean()) return fail(at + key, "true or false");
        out = j[key].get<bool>();
    }
    void seconds(const json& j, const char* key, const std::string& at, float& out) {
        if (!j.contains(key)) return;
        // The type test comes first because get<double> throws on a value that is not a number.
        // Both ends are allowed: 0 and 600 pass, 600.5 does not.
        if (!j[key].is_number() || j[key].get<double>() < 0 || j[key].get<double>() > 600)
            return fail(at + key, "a number of seconds from 0 to 600");
        out = j[key].get<float>();
    }
    void count(const json& j, const char* key, const std::string& at, int& out, int lo, int hi) {
        if (!j.contains(key)) return;
        // A number written 2.0 is stored as floating point and refused, even though 2 would pass.
        if (!j[key].is_number_integer() || j[key].get<int64_t>() < lo || j[key].get<int64_t>() > hi)
            return fail(at + key, ("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)).c_str());
        out = j[key].get<int>();
    }
    void strings(const json& j, const char* key, const std::string& at, std::vector<std::string>& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_array()) return fail(at + key, "a list of strings");
        // Collected in a local list, so a bad element halfway through leaves out unchanged.
        std::vector<std::string> v;
        for (const json& e : j[key]) {
            if (!e.is_string()) return fail(at + key, "a list of strings");
            v.push_back(e.get<std::string>());
        }
        out = std::move(v);
    }
    void network(const json& j, const char* key, services::AdNetworkScript& s) {
        if (!j.contains(key)) return;
        const json& n = j[key];
        const std::string at = std::string(key) + ".";
        if (!n.is_object()) return fail(key, "an object");
        boolean(n, "ready", at, s.ready);
        seconds(n, "loadSeconds", at, s.loadSeconds);
        seconds(n, "closeAfterSeconds", at, s.closeAfterSeconds);
        count(n, "closeReports", at, s.closeReports, 1, 5);
        str(n, "result", at, s.result);
        if (s.result != "finished" && s.result != "skipped" && s.result != "failed")
            fail(at + "result", "\"finished\", \"skipped\" or \"failed\"");
        strings(n, "extraEvents", at, s.extraEvents);
    }
};
}  // namespace

ServiceSettings& ServiceSettings::current() {
    static ServiceSettings s;
    return s;
}

// Assigns over the same static object, so references already taken from current() stay valid and
// see the defaults.
void ServiceSettings::resetForTests() { current() = ServiceSettings(); }

std::string ServiceSettings::defaultPathFor(const std::string& prefsFile) {
    // An empty result is what load takes to mean no file, and it then keeps the defaults.
    if (prefsFile.empty()) return {};
    std::filesystem::path p(prefsFile);
    // For example, saves/prefs.json gives saves/slopes.services.json.
    return (p.parent_path() / "slopes.services.json").string();
}

bool ServiceSettings::parse(const std::string& text, const std::string& source, ServiceSettings& out) {
    // The false turns off exceptions: malformed text comes back as a discarded value, tested on
    // the next line.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::log::warning("services: " + source + " is not a JSON object; using the fake services");
        return false;
    }
    ServiceSettings s;
    Reader r{source};
    r.strings(j, "ads", "", s.ads);
    // An empty list passes this check, as there is no name to refuse.
    for (const std::string& a : s.ads)
        if (a != "fake" && a != "applovin" && a != "admob" && a != "video") r.fail("ads", "a list of fake, applovin, admob, video");
    r.str(j, "gameService", "", s.gameService);
    if (s.gameService != "fake" && s.gameService != "play") r.fail("gameService", "\"fake\" or \"play\"");
    // A block that is not an object is passed over here, since indexing it by key would throw;
    // network reports it below.
    if (j.contains("applovin") && j["applovin"].is_object()) r.str(j["applovin"], "sdkKey", "applovin.", s.appLovinSdkKey);
    if (j.contains("admob") && j["admob"].is_object()) {
        r.str(j["admob"], "androidAdUnitId", "admob.", s.adMobAndroidAdUnitId);
        r.str(j["admob"], "iosAdUnitId", "admob.", s.adMobIosAdUnitId);
    }
    r.network(j, "applovin", s.appLovin);
    r.network(j, "admob", s.adMob);
    r.network(j, "video", s.video);
    if (j.contains("play")) {
        const json& p = j["play"];
        if (!p.is_object()) {
            r.fail("play", "an object");
        } else {
            r.str(p, "leaderboardId", "play.", s.leaderboardId);
            std::string signIn = "succeed";
            r.str(p, "signIn", "play.", signIn);
            if (signIn != "succeed" && signIn != "fail") r.fail("play.signIn", "\"succeed\" or \"fail\"");
            s.play.signInSucceeds = signIn == "succeed";
            r.seconds(p, "answerSeconds", "play.", s.play.answerSeconds);
            r.str(p, "playerId", "play.", s.play.playerId);
            r.str(p, "playerName", "play.", s.play.playerName);
            r.boolean(p, "playerInScoreWindow", "play.", s.play.playerInScoreWindow);
            r.boolean(p, "scoresFail", "play.", s.play.scoresFail);
            if (p.contains("scores")) {
                if (!p["scores"].is_array()) r.fail("play.scores", "a list of {id, name, score}");
                else
                    for (const json& e : p["scores"]) {
                        // A row's id, when given, is text like its name; a score is never negative.
                        if (!e.is_object() || !e.value("name", json()).is_string() ||
                            !e.value("id", json("")).is_string() || !e.value("score", json()).is_number_unsigned() ||
                            e["score"].get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                            r.fail("play.scores", "a list of {id, name, score}");
                            break;
                        }
                        // Without an id the name stands in: a row with name Bo and score 10 gets
                        // the id Bo. The check above compares the score as unsigned, so one past
                        // the int64_t maximum is refused before this conversion could wrap it.
                        s.play.scores.push_back({e.value("id", e["name"].get<std::string>()), e["name"].get<std::string>(),
                                                 e["score"].get<int64_t>(), ""});
                    }
            }
            if (p.contains("achievements")) {
                if (!p["achievements"].is_array()) r.fail("play.achievements", "a list of {id, steps}");
                else
                    for (const json& e : p["achievements"]) {
                        // The object test must come first because value() throws on other types. A
                        // missing key yields null and so fails the type test.
                        if (!e.is_object() || !e.value("id", json()).is_string() ||
                            !e.value("steps", json()).is_number_integer() || e["steps"].get<int64_t>() < 1 ||
                            e["steps"].get<int64_t>() > 1'000'000) {
                            r.fail("play.achievements", "a list of {id, steps}");
                            break;
                        }
                        s.play.achievements.push_back({e["id"].get<std::string>(), 0, e["steps"].get<int>()});
                    }
            }
        }
    }
    if (!r.ok) {
        engine::log::warning("services: " + source + " was refused; using the fake services");
        return false;
    }
    out = std::move(s);
    return true;
}

bool ServiceSettings::load(const std::string& path) {
    // Reset before anything can return, so that a missing, unreadable or refused file leaves
    // defaults and not the previous load's settings. parse relies on this, as it does not touch
    // its output on failure.
    current() = ServiceSettings();
    if (path.empty()) return true;
    std::error_code ec;
    // With an error code this does not throw; a directory or a failed lookup counts as no file.
    if (!std::filesystem::is_regular_file(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        engine::log::warning("services: " + path + " cannot be read; using the fake services");
        return false;
    }
    return parse(text, path, current());
}

}  // namespace slopes
