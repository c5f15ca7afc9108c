/*
 * Builds the level sets from their JSON and hands their pieces out one at a time. loadLevels fills
 * `levels` by way of makeSet and instantiatePieces. During a run getNextLevelPiece walks the
 * current set, and advanceLevel moves on when that set runs out, raising the course speed as it
 * goes. Progress sits in statics shared by the sets, while each set keeps its own `currentPiece`
 * cursor, which must be back at -1 before the set is played again. Sets must be loaded before
 * resetLevel can choose one.
 */
#include "course/level_data.h"

#include <algorithm>

#include "course/content_limits.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace slopes {

LevelData::~LevelData() {
    // The slot is nulled, not erased: erasing would renumber the later sets and upset a loop over
    // `levels` that destroys sets, as unloadLevels does.
    for (auto& l : levels)
        if (l == this) l = nullptr;
    if (currentLevel == this) currentLevel = nullptr;
}

void LevelData::unloadLevels() {
    engine::World& w = engine::world();
    for (LevelData* l : levels)
        if (l) w.destroyImmediate(&l->gameObject());
    levels.clear();
    currentLevel = nullptr;
    if (headStartPiece) w.destroyImmediate(&headStartPiece->gameObject());
    headStartPiece = nullptr;
}

void LevelData::instantiatePieces() {
    // Problems go to makeSet's report while it is running this call; a direct call, as in edit
    // mode, collects them in `local` and logs them at the end.
    if (!description) return;
    SchemaReport local;
    SchemaReport& report = loadReport_ ? *loadReport_ : local;
    Field root(*description, resourcePath, "", report);
    if (!root.isObject()) return;
    maxSpeed = root.number("maxSpeed", 10, limits::kMinSetSpeed, limits::kMaxSetSpeed);
    auto build = [&](std::string_view key, std::vector<BaseLevelPiece*>& out) {
        out.clear();
        Field list = root.child(key);
        if (!list.isArray() || !list.sizeAtMost(limits::kMaxPieces)) return;
        // A description that fails to build is left out, so positions in `out` can differ from
        // those in the JSON list.
        for (size_t i = 0; i < list.size(); ++i)
            if (BaseLevelPiece* p = LevelPieceKinds::build(list.at(i), &transform())) out.push_back(p);
    };
    build("pieces", pieces);
    if (root.has("latePieces")) build("latePieces", latePieces);
    local.log();
}

LevelData* LevelData::makeSet(const Json& json, std::string_view file, SchemaReport& report) {
    engine::GameObject* o = engine::world().createObject(std::string(file));
    auto* set = o->addComponent<LevelData>();
    set->resourcePath = std::string(file);
    // Only the address is kept, so the JSON has to outlive any later instantiatePieces on this
    // set.
    set->description = &json;
    set->loadReport_ = &report;
    set->instantiatePieces();
    // The report belongs to the caller and may be gone after this call.
    set->loadReport_ = nullptr;
    if (set->pieces.empty()) {
        report.add(file, "pieces", "holds no piece; the set is skipped");
        engine::world().destroyImmediate(o);
        return nullptr;
    }
    return set;
}

void LevelData::loadLevels(bool editMode) {
    if (!editMode) {
        unloadLevels();
        // Sized first so that a set that fails leaves null in its own slot: set 3 stays at index 2
        // even if set 2 is broken.
        levels.assign(static_cast<size_t>(std::max(maxLevel, 0)), nullptr);
        for (int n = 1; n <= maxLevel; ++n) {
            std::string path = std::string(PATH_LEVEL_DATA_TEMPLATES) + std::to_string(n);
            SchemaReport report;
            std::string error;
            const Json* json = loadJson(path, &error);
            if (!json)
                report.add(path, "", error + "; the set is skipped");
            else
                levels[static_cast<size_t>(n - 1)] = makeSet(*json, path, report);
            report.log();
        }
    } else {
        // Sets that already have pieces are skipped, so loading twice in edit mode does not build
        // them twice.
        for (LevelData* l : levels)
            if (l && l->pieces.empty()) l->instantiatePieces();
    }
    currentLevel = levels.empty() ? nullptr : levels[0];

    // Every piece may be placing at once; make room for that now rather than during play.
    for (LevelData* l : levels)
        if (l)
            for (auto* list : {&l->pieces, &l->latePieces})
                for (BaseLevelPiece* p : *list) p->beginWarmUp();
    // A separate loop, so that every piece has begun before the first one ends. With one merged
    // loop the pieces would warm up one after another, never all at once.
    for (LevelData* l : levels)
        if (l)
            for (auto* list : {&l->pieces, &l->latePieces})
                for (BaseLevelPiece* p : *list) p->endWarmUp();

    if (!headStartPiece) {
        SchemaReport report;
        std::string error;
        if (const Json* json = loadJson("HeadStartLevelPiece", &error)) {
            headStartPiece = makeHeadStartPiece(*json, "HeadStartLevelPiece", report);
        } else {
            engine::log::warning("HeadStartLevelPiece: " + error);
        }
        report.log();
    }
}

BaseLevelPiece* LevelData::makeHeadStartPiece(const Json& json, std::string_view file, SchemaReport& report) {
    Field desc(json, std::string(file), "", report);
    std::string kind = desc.isObject() ? desc.text("kind", "", true) : std::string();
    // Reported above; head starts then lay the set's ordinary pieces.
    if (kind.empty()) return nullptr;
    // Tested before building because LevelPieceKinds::build would record an unregistered kind as
    // an error.
    if (!LevelPieceKinds::isRegistered(kind)) {
        // Room for the head-start piece: until its kind is built, head starts lay the
        // set's ordinary pieces.
        engine::log::info(std::string(file) + ": piece kind \"" + kind + "\" not available; head starts use ordinary pieces");
        return nullptr;
    }
    engine::GameObject* holder = engine::world().createObject("HeadStartLevelPiece");
    return LevelPieceKinds::build(desc, &holder->transform());
}

namespace {
// The next loaded set after `from` (1-based), wrapping; counts wraps. 0 when none is loaded.
int nextLoaded(int from, int* wraps) {
    int n = LevelData::maxLevel;
    int l = from;
    // The last try is `from` itself. With only set 3 of 8 loaded, starting from 3 visits 4 to 8,
    // wraps to 1, 2, 3 and returns 3 with one wrap.
    for (int tries = 0; tries < n; ++tries) {
        l += 1;
        if (l > n) {
            l = 1;
            if (wraps) ++*wraps;
        }
        size_t i = static_cast<size_t>(l - 1);
        if (i < LevelData::levels.size() && LevelData::levels[i]) return l;
    }
    return 0;
}
}  // namespace

void LevelData::resetLevel() {
    int l = nextLoaded(level, nullptr);
    visualLevel = 1;
    setsBegun = 1;
    currentMaxSpeed = START_SPEED;
    if (l == 0) {
        currentLevel = nullptr;
        return;
    }
    level = l;
    currentLevel = levels[static_cast<size_t>(level - 1)];
    // getNext increments before it reads, so -1 makes piece 0 the first one.
    currentLevel->currentPiece = -1;
}

void LevelData::advanceLevel() {
    int wraps = 0;
    int l = nextLoaded(level, &wraps);
    if (l == 0) return;
    level = l;
    visualLevel += wraps;
    // Raised before the next getNext, since activePieces depends on lap(): with 8 sets, the ninth
    // set begun gives (9 - 1) / 8 + 1 = 2.
    setsBegun += 1;
    currentLevel = levels[static_cast<size_t>(level - 1)];
    // From 9 the sets run at 9, 10.2, 11.4 and so on; without head starts the cap of 45 is met
    // after 30 advances.
    raiseSpeed(SPEED_PER_SET);
    currentLevel->currentPiece = -1;
}

void LevelData::raiseSpeed(float by) { currentMaxSpeed = std::min(currentMaxSpeed + by, MAX_SPEED); }

const std::vector<BaseLevelPiece*>& LevelData::activePieces() const {
    return lap() > 1 && !latePieces.empty() ? latePieces : pieces;
}

BaseLevelPiece* LevelData::getNext() {
    // Returns without moving the cursor, so the set resumes at the piece it had reached once the
    // head start is over.
    if (headstarting && headstarting() && headStartPiece) return headStartPiece;
    const auto& list = activePieces();
    currentPiece += 1;
    if (currentPiece < 0 || static_cast<size_t>(currentPiece) >= list.size()) return nullptr;
    return list[static_cast<size_t>(currentPiece)];
}

BaseLevelPiece* LevelData::getNextLevelPiece() {
    if (!currentLevel) return nullptr;
    if (BaseLevelPiece* p = currentLevel->getNext()) return p;
    // If just one set is loaded, this selects the same set again with its cursor rewound, and the
    // set repeats.
    advanceLevel();
    return currentLevel ? currentLevel->getNext() : nullptr;
}

}  // namespace slopes
