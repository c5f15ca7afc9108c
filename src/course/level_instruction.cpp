/*
 * Parses authored layouts from JSON, caches them by path, and makes the random choices a layout
 * leaves open. load looks in the cache first; on a miss it runs parse, which descends through
 * parseLayout to parseSpawn and parseSpline. Those record problems in the report and mostly carry
 * on with defaults, so one bad record does not lose the list. Pieces hold raw pointers into the
 * cached lists, which ties clearCache to the pieces' lifetime.
 */
#include "course/level_instruction.h"

#include <algorithm>
#include <array>
#include <map>

#include "course/content_limits.h"
#include "course/course_quality.h"
#include "course/level.h"
#include "util/shared_random.h"

namespace slopes {

using engine::Quat;
using engine::Vec3;

namespace {
// Indexed by the Fillmode value, so the order must follow the enum. Names are compared exactly,
// capitals included.
constexpr std::array<std::string_view, 4> kFillmodeNames{"random", "fillSingleFromList", "keepOriginals",
                                                         "fillrandomFromLIst"};

// Drops the yaw of a rotation in the engine's Euler order (Z, then X, then Y).
Quat withoutYaw(const Quat& q) {
    // With the order Y * X * Z, yaw leaves the matrix's y row untouched. That row holds cos x sin
    // z, cos x cos z and -sin x, which is enough to recover x and z. GLM indexes by column first,
    // so m[2][1] is column 2, row 1.
    engine::Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    // Near a pitch of 90 degrees cos x is almost 0 and both atan2 arguments vanish, so z is taken
    // as 0.
    float z = std::abs(sx) < 0.9999f ? std::atan2(m[0][1], m[1][1]) : 0.0f;
    return glm::angleAxis(x, engine::kVecRight) * glm::angleAxis(z, Vec3(0, 0, 1));
}
}  // namespace

std::string_view fillmodeName(Fillmode mode) {
    int i = static_cast<int>(mode);
    return i >= 0 && i < 4 ? kFillmodeNames[static_cast<size_t>(i)] : std::string_view("random");
}

std::optional<Fillmode> fillmodeFromName(std::string_view name) {
    for (size_t i = 0; i < kFillmodeNames.size(); ++i)
        if (kFillmodeNames[i] == name) return static_cast<Fillmode>(i);
    return std::nullopt;
}

Quat SpawnInstruction::getRotation() const {
    // The random turn is multiplied on the right, so the object spins about its own up axis. The
    // lean goes on the left and so comes last, tilting the turned object as a whole about the x
    // axis, whatever its turn. Swapping the two would make the direction of the lean vary with the
    // turn.
    Quat r = rotation;
    if (randomRotateAroundY) {
        if (CourseQuality::low())
            r = withoutYaw(r);
        else
            r = r * glm::angleAxis(sharedRange(0.0f, 360.0f) * engine::kDeg2Rad, engine::kVecUp);
    }
    if (autoRotateHillAngle) r = glm::angleAxis(Level::hillAngle * engine::kDeg2Rad, engine::kVecRight) * r;
    return r;
}

const LevelInstruction* LevelInstructions::getRandom() const {
    if (instructions.empty()) return nullptr;
    // Relies on the integer sharedRange leaving out its upper bound; the size itself is not a
    // valid index.
    return &instructions[static_cast<size_t>(sharedRange(0, static_cast<int>(instructions.size())))];
}

namespace {
std::map<std::string, std::unique_ptr<LevelInstructions>, std::less<>>& layoutCache() {
    // Lists are held by unique_ptr so their addresses stay fixed as the map grows. std::less<>
    // lets find take a string_view without building a string.
    static std::map<std::string, std::unique_ptr<LevelInstructions>, std::less<>> c;
    return c;
}

void parseSpawn(const Field& f, SpawnInstruction& s) {
    if (!f.isObject()) return;
    Field t = f.child("target");
    // On a missing or unreadable id the record stays in the list with its default target.
    if (t.json().is_null())
        t.error("missing object id");
    else if (auto id = t.asObjectId(true))
        s.target = *id;
    s.preserveTarget = f.boolean("preserveTarget", false);
    s.offset = f.vec3("offset", Vec3(0), limits::kMaxOffset, true);
    s.rotation = f.quat("rotation", engine::kQuatIdentity);
    s.autoRotateHillAngle = f.boolean("autoRotateHillAngle", false);
    s.randomRotateAroundY = f.boolean("randomRotateAroundY", false);
}

void parseSpline(const Field& f, SplineInstruction& s) {
    if (!f.isObject()) return;
    s.id = f.integer("id", 0, 0, limits::kMaxLayoutId);
    Field t = f.child("target");
    if (!t.json().is_string()) {
        t.error("expected a moving obstacle name");
    } else if (auto id = movingObstacleFromName(t.json().get<std::string>())) {
        s.target = *id;
    } else {
        t.error("unknown moving obstacle \"" + t.json().get<std::string>() + "\"");
    }
    s.offset = f.vec3("offset", Vec3(0), limits::kMaxOffset, true);
    s.rotation = f.quat("rotation", engine::kQuatIdentity);
    s.points = f.vec3s("points", limits::kMaxOffset, limits::kMaxSplinePoints, true);
    // Sizes 4, 7 and 10 pass; 6 fails because 5 % 3 is 2. A bad count is reported, but the points
    // are kept.
    if (s.points.size() < 4 || (s.points.size() - 1) % 3 != 0)
        f.child("points").error("needs 3k + 1 control points (k >= 1)");
    s.duration = f.number("duration", 1, limits::kMinDuration, limits::kMaxDuration, true);
}

void parseLayout(const Field& f, LevelInstruction& l) {
    if (!f.isObject()) return;
    l.name = f.text("name", "", true);
    // A missing mode means keepOriginals, and an unknown name is reported and ends up there too.
    std::string mode = f.text("fillMode", "keepOriginals");
    if (auto m = fillmodeFromName(mode))
        l.fillMode = *m;
    else
        f.child("fillMode").error("unknown fill mode \"" + mode + "\"");
    Field allowed = f.child("allowedItems");
    if (!allowed.json().is_null() && allowed.isArray())
        for (size_t i = 0; i < allowed.size(); ++i) {
            Field e = allowed.at(i);
            if (auto id = e.asObjectId(false)) l.allowedItems.push_back(*id);
        }
    if ((l.fillMode == Fillmode::fillSingleFromList || l.fillMode == Fillmode::fillrandomFromLIst) &&
        l.allowedItems.empty())
        f.child("allowedItems").error("this fill mode needs at least one allowed item");
    l.length = f.number("length", 0, 0, limits::kMaxLength, true);
    // Written as a negation so that NaN is caught as well.
    if (!(l.length > 0)) f.child("length").error("must be above 0");
    Field spawns = f.child("instructions");
    if (!spawns.json().is_null() && spawns.isArray() && spawns.sizeAtMost(limits::kMaxRecords)) {
        l.instructions.resize(spawns.size());
        for (size_t i = 0; i < spawns.size(); ++i) parseSpawn(spawns.at(i), l.instructions[i]);
        bool sorted = std::is_sorted(l.instructions.begin(), l.instructions.end(),
                                     [](const SpawnInstruction& a, const SpawnInstruction& b) { return a.offset.z < b.offset.z; });
        // Out-of-order records are reported and then sorted, because placeRoutine walks them by
        // index and counts on the order to go from one end of the layout to the other. The stable
        // sort keeps records of equal z as authored.
        if (!sorted) {
            spawns.error("records must be in ascending z order");
            std::stable_sort(l.instructions.begin(), l.instructions.end(),
                             [](const SpawnInstruction& a, const SpawnInstruction& b) { return a.offset.z < b.offset.z; });
        }
    }
    Field splines = f.child("splineInstructions");
    if (!splines.json().is_null() && splines.isArray() && splines.sizeAtMost(limits::kMaxRecords)) {
        // True even for an empty array, which is why PremadeLevelPiece::activate also checks that
        // there are records.
        l.hasSplineInstructions = true;
        l.splineInstructions.resize(splines.size());
        for (size_t i = 0; i < splines.size(); ++i) parseSpline(splines.at(i), l.splineInstructions[i]);
        bool sorted = std::is_sorted(l.splineInstructions.begin(), l.splineInstructions.end(),
                                     [](const SplineInstruction& a, const SplineInstruction& b) { return a.offset.z > b.offset.z; });
        if (!sorted) splines.error("records must be in descending z order");
    }
    l.powerupSpawnPoints = f.vec3s("powerupSpawnPoints", limits::kMaxOffset, limits::kMaxRecords);
}
}  // namespace

// Never returns null: a broken root or list gives an empty result, which callers must test for.
std::unique_ptr<LevelInstructions> LevelInstructions::parse(const Json& json, std::string_view file, SchemaReport& report) {
    auto list = std::make_unique<LevelInstructions>();
    list->path = std::string(file);
    Field root(json, std::string(file), "", report);
    if (!root.isObject()) return list;
    Field layouts = root.child("instructions");
    if (!layouts.isArray() || !layouts.sizeAtMost(limits::kMaxLayouts)) return list;
    list->instructions.resize(layouts.size());
    for (size_t i = 0; i < layouts.size(); ++i) parseLayout(layouts.at(i), list->instructions[i]);
    if (list->instructions.empty()) layouts.error("holds no layout");
    return list;
}

const LevelInstructions* LevelInstructions::load(std::string_view path, SchemaReport& report) {
    auto& c = layoutCache();
    // A cached list adds nothing to the report; its problems were reported when it was first
    // parsed.
    if (auto it = c.find(path); it != c.end()) return it->second.get();
    std::string error;
    const Json* json = loadJson(path, &error);
    if (!json) {
        report.add(path, "", error.empty() ? "missing" : error);
        return nullptr;
    }
    SchemaReport own;
    auto list = parse(*json, path, own);
    report.append(own);
    // An empty list is not cached, so the next load of this path parses it again.
    if (list->instructions.empty()) return nullptr;
    // Taken before the move, after which `list` is null.
    const LevelInstructions* raw = list.get();
    c.emplace(std::string(path), std::move(list));
    return raw;
}

// Pointers handed out by load dangle after this, so no piece may still be using one.
void LevelInstructions::clearCache() { layoutCache().clear(); }

}  // namespace slopes
