// Which ad networks and which game service the game uses, their keys and ids, and how the
// stand-in SDKs behave: one JSON file beside the preferences ("slopes.services.json"), or the
// one --services names. Without a file the game uses the fake ad service and the fake game
// service, so a new player meets the test advert and the canned leaderboard.
//
//   {"ads": ["applovin", "admob", "video"],          // in this order, or ["fake"]
//    "gameService": "play",                           // or "fake"
//    "applovin": {"sdkKey": "...", "ready": true, "loadSeconds": 0.5, "closeAfterSeconds": 2,
//                 "extraEvents": ["SOMETHINGELSE"]},
//    "admob": {"androidAdUnitId": "...", "iosAdUnitId": "...", "closeReports": 2},
//    "video": {"ready": true, "result": "skipped"},
//    "play": {"leaderboardId": "...", "signIn": "succeed", "playerId": "p1", "playerName": "Ann",
//             "playerInScoreWindow": false, "scores": [{"id": "x", "name": "Bo", "score": 10}],
//             "achievements": [{"id": "...", "steps": 5}]}}
//
// Keys and ids are secrets of the build: they are kept here and handed to the SDKs, never
// written to the log or the trace.
#pragma once

#include <string>
#include <vector>

#include "platform/services/ad_sdks.h"
#include "platform/services/play_games_plugin.h"

namespace slopes {

struct ServiceSettings {
    std::vector<std::string> ads{"fake"};
    std::string gameService = "fake";

    std::string appLovinSdkKey;
    std::string adMobAndroidAdUnitId;
    std::string adMobIosAdUnitId;
    std::string leaderboardId;

    services::AdNetworkScript appLovin;
    services::AdNetworkScript adMob;
    services::AdNetworkScript video;
    services::PlayGamesScript play;

    // The settings in use (defaults until load or set).
    static ServiceSettings& current();
    // The file used when --services does not name one: beside the preference file.
    static std::string defaultPathFor(const std::string& prefsFile);
    // Reads `path` into current(). A missing file keeps the defaults silently; a file that
    // cannot be parsed, or a field of the wrong type, keeps the defaults with a log line
    // naming the file and the field (never its value). False when the file was refused.
    static bool load(const std::string& path);
    // Parses JSON text (tests); `source` names it in log lines.
    static bool parse(const std::string& text, const std::string& source, ServiceSettings& out);
    static void resetForTests();
};

}  // namespace slopes
