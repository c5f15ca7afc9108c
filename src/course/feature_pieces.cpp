/*
 * Builds the special course pieces from their JSON descriptions. A builder adds its piece
 * component to the object it is given, reads the settings through Field with defaults and mostly
 * with bounds, and then checks what a single read can't show, such as a minimum above its maximum.
 * Problems are reported on the field at fault and building goes on, so a builder returns its piece
 * even after an error. Nested data such as weaving curves is gathered first and then moved into
 * the piece. The table at the end pairs the kind names with their builders.
 */
#include "course/feature_pieces.h"

#include <cmath>

#include "course/content_limits.h"
#include "course/level_piece_head_start.h"
#include "course/ski_test_piece.h"
#include "course/snow_cat_piece.h"
#include "course/yeti_piece.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {

using engine::Vec3;

// The negated test also catches NaN, which fails every ordered comparison, while equal bounds
// pass. The error goes on the maximum's field and neither value is changed, so the piece keeps
// both as read.
void needRange(const Field& desc, std::string_view maxKey, float lo, float hi, std::string_view what) {
    if (!(lo <= hi)) desc.child(maxKey).error(std::string(what) + " needs min <= max");
}

// A start gate of two flags either side of the slope where the head start begins.
HeadStartObject* buildHeadStartGate(engine::GameObject& piece, float cleanupDistance) {
    engine::World& w = engine::world();
    engine::GameObject* gate = w.createObject("HeadStartGate", &piece.transform());
    // Building the gate does not show it: it stays inactive until other code switches it on.
    gate->setActive(false);
    // The two arrays run in step: index 0 puts flag_red at x -4.2 and index 1 puts flag_blue at
    // 4.2, 8.4 units apart.
    const float xs[] = {-4.2f, 4.2f};
    const char* meshes[] = {"flag_red", "flag_blue"};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* flag = w.createObject(meshes[i], &gate->transform());
        flag->transform().setLocalPosition(Vec3(xs[i], 0, 0));
        flag->transform().setLocalScale(Vec3(1.6f));
        flag->addComponent<engine::MeshRenderer>()->mesh = engine::MeshLibrary::get().find(meshes[i]);
    }
    auto* deco = gate->addComponent<HeadStartObject>();
    deco->cleanupDistance = cleanupDistance;
    // The square is stored beside the distance, 3600 for 60, so code that changes one must change
    // the other too.
    deco->cleanupDistanceSqr = cleanupDistance * cleanupDistance;
    return deco;
}

BaseLevelPiece* buildHeadStart(engine::GameObject& o, const Field& desc) {
    auto* piece = o.addComponent<LevelPieceHeadStart>();
    // The field is read just to be checked: the spacing is a constant of the class and the value
    // read is not stored. A missing field yields the constant itself and passes, and the tolerance
    // of 0.001 absorbs float rounding.
    float after = desc.number("emptySpaceAfter", LevelPieceHeadStart::emptySpaceAfter);
    if (std::abs(after - LevelPieceHeadStart::emptySpaceAfter) > 1e-3f)
        desc.child("emptySpaceAfter").error("is fixed at 25");
    float cleanup = desc.number("decorationCleanupDistance", 60, 0, limits::kMaxLength);
    // Zero lies within the bounds given to the read above, so it needs a check of its own.
    if (!(cleanup > 0)) desc.child("decorationCleanupDistance").error("must be above 0");
    engine::GameObject* spawnerObject = engine::world().createObject("TreeSpawner", &o.transform());
    piece->spawner = spawnerObject->addComponent<TreeSpawner>();
    // Even after that error the gate gets a positive distance, the default 60.
    piece->decoration = buildHeadStartGate(o, cleanup > 0 ? cleanup : 60);
    return piece;
}

BaseLevelPiece* buildSnowCat(engine::GameObject& o, const Field& desc) {
    auto* piece = o.addComponent<SnowCatPiece>();
    piece->useRandom = desc.boolean("useRandom", true);
    // This upper bound is a coarse one, since the alternatives have not been read yet. The exact
    // check against their count comes at the end.
    piece->index = desc.integer("index", 0, 0, static_cast<int>(limits::kMaxGroomerPoints));
    piece->emprySpaceAfterLast = desc.number("emprySpaceAfterLast", 5, 0, limits::kMaxLength);
    if (!(piece->emprySpaceAfterLast >= 0)) desc.child("emprySpaceAfterLast").error("must not be negative");
    Field list = desc.child("alternatives");
    if (!list.isArray()) return piece;
    for (size_t i = 0; i < list.size(); ++i) {
        Field alt = list.at(i);
        if (!alt.isObject()) continue;
        Field points = alt.child("points");
        if (!points.isArray() || !points.sizeAtMost(limits::kMaxGroomerPoints)) continue;
        SnowCatPiece::SnowCatAlternativeSpawnPoints a;
        for (size_t k = 0; k < points.size(); ++k) {
            Field p = points.at(k);
            if (!p.isObject()) continue;
            a.points.push_back({p.vec3("position", Vec3(0), limits::kMaxOffset, true), p.quat("rotation", engine::kQuatIdentity)});
        }
        // An alternative without usable points is reported but still appended, so it keeps its
        // index and the ones after it keep theirs.
        if (a.points.empty()) points.error("needs at least one point");
        piece->alternatives.push_back(std::move(a));
    }
    if (piece->alternatives.empty()) list.error("needs at least one alternative");
    // The index matters only when the choice is not random. With two alternatives, 0 and 1 pass
    // and 2 is reported.
    if (!piece->useRandom && (piece->index < 0 || static_cast<size_t>(piece->index) >= piece->alternatives.size()))
        desc.child("index").error("no alternative at this index");
    return piece;
}

BaseLevelPiece* buildSnowCat2(engine::GameObject& o, const Field& desc) {
    auto* piece = o.addComponent<SnowCatPiece2>();
    piece->xPositions = desc.numbers("xPositions", -limits::kMaxOffset, limits::kMaxOffset, limits::kMaxRecords, true);
    piece->zPositions = desc.numbers("zPositions", -limits::kMaxLength, limits::kMaxLength, limits::kMaxRecords, true);
    if (piece->xPositions.empty()) desc.child("xPositions").error("needs at least one position");
    if (piece->zPositions.empty()) desc.child("zPositions").error("needs at least one position");
    piece->usexRandomPositions = desc.boolean("usexRandomPositions", false);
    // As with the head start's spacing, the field may only restate the class constant: -14.9 is
    // reported, and the value is not stored.
    if (desc.has("emptySpace") && std::abs(desc.number("emptySpace", SnowCatPiece2::emptySpace) - SnowCatPiece2::emptySpace) > 1e-3f)
        desc.child("emptySpace").error("is fixed at -15");
    piece->emptySpaceAfterLast = desc.number("emptySpaceAfterLast", 15, 0, limits::kMaxLength);
    if (!(piece->emptySpaceAfterLast >= 0)) desc.child("emptySpaceAfterLast").error("must not be negative");
    piece->minSpeed = desc.number("minSpeed", 0.7f, 0, limits::kMaxMoverSpeed);
    piece->maxSpeed = desc.number("maxSpeed", 3, 0, limits::kMaxMoverSpeed);
    // Defaults take part in the comparison: a maxSpeed of 0.5 without a minSpeed meets the default
    // 0.7 and is reported.
    needRange(desc, "maxSpeed", piece->minSpeed, piece->maxSpeed, "groomer speed");
    if (piece->minSpeed < 0) desc.child("minSpeed").error("must not be negative");
    return piece;
}

BaseLevelPiece* buildYeti(engine::GameObject& o, const Field& desc) {
    auto* piece = o.addComponent<YetiPiece>();
    piece->attackCount = desc.integer("attackCount", 1, 1, limits::kMaxYetiAttacks);
    if (piece->attackCount < 1) desc.child("attackCount").error("must be at least 1");
    return piece;
}

// A curve as {"keys": [{"time", "value", "in", "out"}, ...]} or as [[time, value], ...].
engine::AnimationCurve readCurve(const Field& f) {
    engine::AnimationCurve curve;
    Field keys = f.json().is_object() ? f.child("keys") : f;
    // A missing or overlong list gives a curve without keys, which the caller still adds to its
    // curves.
    if (!keys.isArray() || !keys.sizeAtMost(limits::kMaxCurveKeys)) return curve;
    // Weaving offsets and curve time stay within the course's own bounds.
    auto inRange = [](const Json& v, float limit) { return v.is_number() && std::abs(v.get<double>()) <= limit; };
    for (size_t i = 0; i < keys.size(); ++i) {
        Field k = keys.at(i);
        // The form is decided key by key, so pairs and objects may be mixed in one list.
        if (k.json().is_array()) {
            // The size is tested first, so elements 0 and 1 are touched only when they exist. The
            // type tests keep the later get calls from throwing on a string or null.
            if (k.size() != 2 || !k.json()[0].is_number() || !k.json()[1].is_number()) {
                k.error("a key is [time, value]");
                continue;
            }
            // Values are compared as doubles, before they are narrowed to float, and the limits
            // themselves are allowed.
            if (!inRange(k.json()[0], limits::kMaxDuration) || !inRange(k.json()[1], limits::kMaxOffset)) {
                k.error("time must be within +-" + std::to_string(static_cast<int>(limits::kMaxDuration)) + " and value within +-" +
                        std::to_string(static_cast<int>(limits::kMaxOffset)));
                continue;
            }
            // A pair carries no slopes and leaves them to addKey, while the object form passes its
            // own, 0 where omitted.
            curve.addKey(k.json()[0].get<float>(), k.json()[1].get<float>());
        } else if (k.isObject()) {
            curve.addKey(engine::Keyframe{k.number("time", 0, -limits::kMaxDuration, limits::kMaxDuration, true),
                                          k.number("value", 0, -limits::kMaxOffset, limits::kMaxOffset, true),
                                          k.number("in", 0, -limits::kMaxCurveSlope, limits::kMaxCurveSlope),
                                          k.number("out", 0, -limits::kMaxCurveSlope, limits::kMaxCurveSlope)});
        }
    }
    // What counts is the keys accepted, not the keys listed: three listed with two rejected leave
    // one, which is reported.
    if (curve.length() < 2) keys.error("a weaving curve needs at least two keys");
    return curve;
}

BaseLevelPiece* buildSkiTest(engine::GameObject& o, const Field& desc) {
    auto* piece = o.addComponent<SkiTestPiece>();
    piece->count = desc.integer("count", 1, 1, limits::kMaxEnemySkiers);
    piece->minoffset = desc.number("minoffset", -1, -limits::kMaxRowGap, 0);
    piece->maxoffset = desc.number("maxoffset", -1, -limits::kMaxRowGap, 0);
    piece->sameOffsetOnAll = desc.boolean("sameOffsetOnAll", true);
    piece->minTimeOffset = desc.number("minTimeOffset", 0, -limits::kMaxDuration, limits::kMaxDuration, true);
    piece->maxTimeOffset = desc.number("maxTimeOffset", 0, -limits::kMaxDuration, limits::kMaxDuration, true);
    needRange(desc, "maxTimeOffset", piece->minTimeOffset, piece->maxTimeOffset, "phase step");
    piece->sameTimeOffsetOnAll = desc.boolean("sameTimeOffsetOnAll", false);
    piece->minXSpeed = desc.number("minXSpeed", 0.1f, 0, limits::kMaxMoverSpeed);
    piece->maxXSpeed = desc.number("maxXSpeed", 0.1f, 0, limits::kMaxMoverSpeed);
    // Both defaults are 0.1, which passes because equal bounds are allowed.
    needRange(desc, "maxXSpeed", piece->minXSpeed, piece->maxXSpeed, "weaving speed");
    piece->sameXSpeedOnAll = desc.boolean("sameXSpeedOnAll", true);
    piece->sameCurveOnAll = desc.boolean("sameCurveOnAll", true);
    piece->relativeSpeedToPlayer = desc.number("relativeSpeedToPlayer", 0.5f, 0, 2);
    if (piece->relativeSpeedToPlayer < 0) desc.child("relativeSpeedToPlayer").error("must not be negative");
    piece->emptyAfterLast = desc.number("emptyAfterLast", 10, 0, limits::kMaxLength);
    if (!(piece->emptyAfterLast >= 0)) desc.child("emptyAfterLast").error("must not be negative");
    std::vector<engine::AnimationCurve> curves;
    Field list = desc.child("curves");
    if (list.isArray())
        for (size_t i = 0; i < list.size(); ++i) curves.push_back(readCurve(list.at(i)));
    // This covers both a missing list and an empty one. Entries that failed inside readCurve still
    // count here, as it returns a curve for each of them.
    if (curves.empty()) list.error("needs at least one curve");
    piece->setCurves(std::move(curves));
    return piece;
}

}  // namespace

// The names are views of string literals, which live as long as the program, so the table can be
// copied freely. A new kind needs a builder of the same signature and a pair here.
std::vector<std::pair<std::string_view, LevelPieceKinds::Builder>> featurePieceBuilders() {
    return {{"LevelPieceHeadStart", buildHeadStart},
            {"SnowCatPiece", buildSnowCat},
            {"SnowCatPiece2", buildSnowCat2},
            {"YetiPiece", buildYeti},
            {"SkiTestPiece", buildSkiTest}};
}

}  // namespace slopes
