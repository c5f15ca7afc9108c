/*
 * Lays the contents of the course pieces and builds the pieces from their JSON descriptions.
 * activate makes the choices for one use (layout, object kinds, length), then a routine takes the
 * objects from ObjectPool over many frames. The routines read `position`, so it has to be set
 * before they run and must stay put while GridGeneratePiece lays its rows. clear and a level reset
 * stop a piece that is still placing. The second half is a registry of builders by kind name,
 * which LevelPieceKinds::build uses to turn a description into a component.
 */
#include "course/level_piece.h"

#include <algorithm>
#include <map>

#include "course/content_limits.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "course/feature_pieces.h"
#include "course/spline_poolable.h"
#include "platform/engine/world.h"
#include "util/shared_random.h"

namespace slopes {

using engine::Vec3;

// ---- BaseLevelPiece ----

BaseLevelPiece::BaseLevelPiece() { Level::levelReset.add(this, &BaseLevelPiece::onLevelReset); }

BaseLevelPiece::~BaseLevelPiece() {
    // Without this, the next levelReset would call into a destroyed piece.
    Level::levelReset.remove(this, &BaseLevelPiece::onLevelReset);
    if (LevelData::headStartPiece == this) LevelData::headStartPiece = nullptr;
}

void BaseLevelPiece::onLevelReset() {
    wasActive = false;
    // A piece laid before the current one may still be placing; a reset must leave
    // nothing behind that appears on the fresh course.
    clear();
}

bool BaseLevelPiece::passedBy(const Vec3& p) {
    // The skier travels toward lower z, so a larger z lies behind. The margin makes a point count
    // as passed only once it is more than PASSED_DISTANCE back.
    return p.z > LevelHooks::skierPosition().z + PASSED_DISTANCE;
}

Vec3 BaseLevelPiece::getPowerupSpawnPoint() {
    if (!powerupSpawnPoints.empty())
        return position + powerupSpawnPoints[static_cast<size_t>(sharedRange(0, static_cast<int>(powerupSpawnPoints.size())))];
    // Keeps the random pickup off the side walls: a width of 8.8 gives 4.4 - 0.7 = 3.7 units
    // either side of the centre.
    float b = Level::levelWidth * 0.5f - 0.7f;
    return position + Vec3(sharedRange(-b, b), 0, sharedRange(-1.0f, -5.0f));
}

// ---- PremadeLevelPiece ----

void PremadeLevelPiece::setInstructions(const LevelInstructions* set) {
    // The list is not copied; it must outlive its use by this piece.
    premadeMadeLevelSet = set;
    // Takes the largest count over all layouts, as any of them may be chosen: layouts of 12 and 30
    // records reserve 30. `points` starts at the piece's own count so that those fit as well.
    size_t records = 0, allowed = 0, points = powerupSpawnPoints.size();
    if (set)
        for (const LevelInstruction& l : set->instructions) {
            records = std::max(records, l.instructions.size());
            allowed = std::max(allowed, l.allowedItems.size());
            points = std::max(points, l.powerupSpawnPoints.size());
        }
    // Sized once so laying a piece never allocates.
    targets_.reserve(records);
    allowedItems.reserve(allowed);
    powerupSpawnPoints.reserve(points);
}

void PremadeLevelPiece::setInstructions(std::unique_ptr<LevelInstructions> own) {
    // Replacing the owned list frees the previous one, so call this only while no routine is
    // reading it.
    ownLayouts_ = std::move(own);
    setInstructions(ownLayouts_.get());
}

std::string_view PremadeLevelPiece::layoutName() const { return instruction ? std::string_view(instruction->name) : std::string_view(); }

// Copies the per-use settings out of the shared layout, which stays read-only. On false,
// `instruction` is null and neither fill nor the routines may run.
bool PremadeLevelPiece::chooseLayout() {
    instruction = nullptr;
    if (!premadeMadeLevelSet || premadeMadeLevelSet->instructions.empty()) return false;
    if (randomIndex) {
        instruction = premadeMadeLevelSet->getRandom();
    } else {
        size_t n = premadeMadeLevelSet->instructions.size();
        // An index outside the list falls back to layout 0: with 3 layouts, both 5 and -1 give 0.
        size_t i = selectIndex >= 0 && static_cast<size_t>(selectIndex) < n ? static_cast<size_t>(selectIndex) : 0;
        instruction = &premadeMadeLevelSet->instructions[i];
    }
    fillMode = instruction->fillMode;
    allowedItems.assign(instruction->allowedItems.begin(), instruction->allowedItems.end());
    length_ = instruction->length;
    return true;
}

// Needs a chosen layout. Writes one kind per record in record order, since placeRoutine looks up
// targets_[i] for record i.
void PremadeLevelPiece::fill() {
    targets_.clear();
    const auto& records = instruction->instructions;
    auto draw = [this]() {
        return allowedItems.empty() ? ObjectId::random
                                    : allowedItems[static_cast<size_t>(sharedRange(0, static_cast<int>(allowedItems.size())))];
    };
    ObjectId single = ObjectId::random;
    // Drawn once before the loop, so all records that do not preserve their target share one kind.
    if (fillMode == Fillmode::fillSingleFromList) single = draw();
    for (const SpawnInstruction& r : records) {
        ObjectId kind = r.target;
        // preserveTarget outranks the fill mode, letting an author fix single objects in a
        // randomly filled layout.
        if (!r.preserveTarget) {
            switch (fillMode) {
            case Fillmode::fillSingleFromList: kind = single; break;
            case Fillmode::keepOriginals: break;
            case Fillmode::fillrandomFromLIst: kind = draw(); break;
            default: kind = ObjectId::random; break;
            }
        }
        targets_.push_back(kind);
    }
}

void PremadeLevelPiece::activate() {
    BaseLevelPiece::activate();
    // Must come before the new choices: a routine left from the last use would read targets_ while
    // fill rewrites it.
    stopRoutines();
    if (!chooseLayout()) return;
    // Replaces the piece's own points even when the layout has none; getPowerupSpawnPoint then
    // falls back to a random place.
    powerupSpawnPoints.assign(instruction->powerupSpawnPoints.begin(), instruction->powerupSpawnPoints.end());
    fill();
    placing_ = startRoutine(placeRoutine(false));
    if (instruction->hasSplineInstructions && !instruction->splineInstructions.empty()) splines_ = startRoutine(splineRoutine());
}

void PremadeLevelPiece::beginWarmUp() {
    stopRoutines();
    // In warm-up mode the routines wait one frame and return before touching `instruction`, so no
    // layout needs to be chosen yet.
    placing_ = startRoutine(placeRoutine(false, true));
    splines_ = startRoutine(splineRoutine(true));
}

engine::Routine PremadeLevelPiece::placeRoutine(bool firstToLast, bool warmUpOnly) {
    co_await engine::WaitFrame{};
    if (warmUpOnly) co_return;
    // Copied into locals because the loop spans many frames: a layout of 40 records waits 41
    // times, once up front and once after each record.
    const LevelInstruction* layout = instruction;
    const Vec3 start = position;
    const size_t n = layout->instructions.size();
    for (size_t k = 0; k < n; ++k) {
        // Records ascend in z and the skier moves toward lower z, so going backwards places the
        // nearest objects first: with n = 5 the order is 4, 3, 2, 1, 0. firstToLast starts at the
        // far end.
        size_t i = firstToLast ? k : n - 1 - k;
        const SpawnInstruction& r = layout->instructions[i];
        // The skier may have overtaken a spot by the time its turn comes. Such a record is
        // dropped, but still uses up its frame.
        if (!passedBy(start + r.offset)) ObjectPool::getObject(targets_[i], start + r.offset, r.getRotation());
        co_await engine::WaitFrame{};
    }
    // Marks the routine as finished, so stopRoutines has nothing left to stop.
    placing_ = 0;
}

engine::Routine PremadeLevelPiece::splineRoutine(bool warmUpOnly) {
    co_await engine::WaitFrame{};
    if (warmUpOnly) co_return;
    const LevelInstruction* layout = instruction;
    const Vec3 start = position;
    const auto& records = layout->splineInstructions;
    // The test runs before the decrement, so 3 records give k = 2, 1, 0 and the unsigned index
    // never wraps inside the body. Records descend in z, so the farthest mover is placed first.
    for (size_t k = records.size(); k-- > 0;) {
        const SplineInstruction& r = records[k];
        if (passedBy(start + r.offset)) {
            co_await engine::WaitFrame{};
            continue;
        }
        // The cast yields null both for no object and for one of another type; either is passed
        // over. The record's rotation is used as authored, without the lean or random turn that
        // getRotation adds.
        if (auto* mover = dynamic_cast<SplinePoolable*>(ObjectPool::getObject(r.target, start + r.offset, r.rotation)))
            mover->initiateOnce(r);
        co_await engine::WaitFrame{};
    }
    splines_ = 0;
}

void PremadeLevelPiece::stopRoutines() {
    if (placing_) stopRoutine(placing_);
    if (splines_) stopRoutine(splines_);
    placing_ = splines_ = 0;
}

void PremadeLevelPiece::clear() {
    // Stopped before the base clear, so no routine goes on placing objects for a cleared piece.
    stopRoutines();
    BaseLevelPiece::clear();
}

// ---- PremadeLevelPieceWithSplines ----

void PremadeLevelPieceWithSplines::activate() {
    BaseLevelPiece::activate();
    stopRoutines();
    if (!chooseLayout()) return;
    // Its pickups use the piece's own points (or the random fallback), not the layout's.
    fill();
    // true walks the records from the lowest z, the far end of the layout, back toward the start.
    placing_ = startRoutine(placeRoutine(true));
}

void PremadeLevelPieceWithSplines::clear() {
    stopRoutines();
    BaseLevelPiece::clear();
}

// ---- GridGeneratePiece ----

void GridGeneratePiece::activate() {
    BaseLevelPiece::activate();
    if (rows_) stopRoutine(rows_);
    rows_ = 0;
    // Set before the early return, so a grid with no allowed objects still takes up its length on
    // the course.
    length_ = generateLength;
    if (allowedObjects.empty()) return;
    // The kind for the whole piece; makeObject draws again for each object unless
    // fillWithSameObject is set.
    target = allowedObjects[static_cast<size_t>(sharedRange(0, static_cast<int>(allowedObjects.size())))];
    rows_ = startRoutine(rowRoutine());
}

void GridGeneratePiece::clear() {
    if (rows_) stopRoutine(rows_);
    rows_ = 0;
    BaseLevelPiece::clear();
}

void GridGeneratePiece::beginWarmUp() {
    // Stops a row routine that is still running before its handle is overwritten.
    clear();
    rows_ = startRoutine(rowRoutine(true));
}

engine::Routine GridGeneratePiece::rowRoutine(bool warmUpOnly) {
    if (warmUpOnly) {
        co_await engine::WaitFrame{};
        co_return;
    }
    // z counts distance down the slope and is positive here; makeObject flips the sign.
    float z = emptySpace;
    // Starts a row only if even the largest gap leaves emptySpace free at the end. With a length
    // of 50, a largest gap of 7 and an emptySpace of 5, rows start while z is below 38 and so land
    // before 45, jitter aside.
    while (z + maxZoffset + emptySpace < generateLength) {
        z += sharedRange(minZoffset, maxZoffset);
        for (float x : rowXPositions) {
            // Uniform inside the unit disc.
            float jx, jy;
            // Draws in a square and rejects the corners: (0.9, 0.9) gives 1.62 and is drawn again,
            // (0.6, 0.6) gives 0.72 and is kept. Picking an angle and a radius uniformly would
            // crowd the centre.
            do {
                jx = sharedRange(-1.0f, 1.0f);
                jy = sharedRange(-1.0f, 1.0f);
            } while (jx * jx + jy * jy > 1.0f);
            makeObject(Vec3(x + jx * circleRadius, 0, z + jy * circleRadius));
        }
        co_await engine::WaitFrame{};
    }
    rows_ = 0;
}

void GridGeneratePiece::makeObject(const Vec3& grid) {
    // Indexing is valid because activate does not start the routine with an empty allowedObjects.
    if (!fillWithSameObject)
        target = allowedObjects[static_cast<size_t>(sharedRange(0, static_cast<int>(allowedObjects.size())))];
    // A temporary record lets grid objects share getRotation with authored ones. A grid point (2,
    // 0, 10) becomes the offset (2, 0, -10).
    SpawnInstruction record;
    record.target = target;
    record.offset = Vec3(grid.x, grid.y, -grid.z);
    record.autoRotateHillAngle = true;
    record.randomRotateAroundY = true;
    if (passedBy(position + record.offset)) return;
    ObjectPool::getObject(record.target, position + record.offset, record.getRotation());
}

// ---- LevelPieceKinds ----

namespace {
std::map<std::string, LevelPieceKinds::Builder, std::less<>>& builders() {
    // Created on first use, so registration does not depend on the order in which static objects
    // are initialised.
    static std::map<std::string, LevelPieceKinds::Builder, std::less<>> b;
    return b;
}

std::vector<ObjectId> readIds(const Field& desc, std::string_view key, bool required) {
    std::vector<ObjectId> out;
    Field f = desc.child(key);
    if (f.json().is_null()) {
        if (required) f.error("missing list of object ids");
        return out;
    }
    if (!f.isArray()) return out;
    // Ids that do not parse are skipped. `required` affects only what is reported; the caller can
    // still get an empty list.
    for (size_t i = 0; i < f.size(); ++i)
        if (auto id = f.at(i).asObjectId(false)) out.push_back(*id);
    if (required && out.empty()) f.error("needs at least one object id");
    return out;
}

// `layouts` is either an inline object, whose list the piece then owns, or a path into the shared
// cache. The list is settled before the component is added, so a failure returns null with nothing
// attached to the object.
template <class P>
BaseLevelPiece* buildPremade(engine::GameObject& o, const Field& desc) {
    Field layouts = desc.child("layouts");
    const LevelInstructions* list = nullptr;
    std::unique_ptr<LevelInstructions> own;
    if (layouts.json().is_object()) {
        own = LevelInstructions::parse(layouts.json(), desc.file() + ":" + layouts.path(), desc.report());
        if (own->instructions.empty()) return nullptr;
        // Stays valid after `own` is moved into the piece, because the list itself does not move;
        // the index check below still reads it.
        list = own.get();
    } else {
        std::string path = desc.text("layouts", "", true);
        if (path.empty()) {
            if (layouts.json().is_string()) layouts.error("names no layout list");
            return nullptr;
        }
        list = LevelInstructions::load(path, desc.report());
        if (!list) {
            layouts.error("layout list \"" + path + "\" did not load");
            return nullptr;
        }
    }
    auto* p = o.addComponent<P>();
    // Before the layouts: taking them sizes this list for the largest layout.
    p->powerupSpawnPoints = desc.vec3s("powerupSpawnPoints", limits::kMaxOffset, limits::kMaxRecords);
    if (own)
        p->setInstructions(std::move(own));
    else
        p->setInstructions(list);
    p->randomIndex = desc.boolean("randomIndex", true);
    p->selectIndex = desc.integer("selectIndex", 0, 0, static_cast<int>(limits::kMaxLayouts));
    // Reported, but the piece is kept; chooseLayout then plays layout 0.
    if (!p->randomIndex && (p->selectIndex < 0 || static_cast<size_t>(p->selectIndex) >= list->instructions.size()))
        desc.child("selectIndex").error("no layout at this index");
    return p;
}

void registerGeneralKinds() {
    auto& b = builders();
    // A non-empty map means the general kinds are already in, so nothing may be inserted before
    // this has run.
    if (!b.empty()) return;
    b.emplace("PremadeLevelPiece", buildPremade<PremadeLevelPiece>);
    b.emplace("PremadeLevelPieceWithSplines", buildPremade<PremadeLevelPieceWithSplines>);
    b.emplace("GridGeneratePiece", [](engine::GameObject& o, const Field& desc) -> BaseLevelPiece* {
        auto* g = o.addComponent<GridGeneratePiece>();
        g->rowXPositions = desc.numbers("rowXPositions", -limits::kMaxOffset, limits::kMaxOffset, limits::kMaxRecords, true);
        if (g->rowXPositions.empty()) desc.child("rowXPositions").error("needs at least one column");
        g->minZoffset = desc.number("minZoffset", 3, 0, limits::kMaxRowGap);
        g->maxZoffset = desc.number("maxZoffset", 7, 0, limits::kMaxRowGap);
        // The first test also rules out a zero gap, with which rows could fail to advance. The
        // problem is reported and the piece is still built.
        if (!(g->minZoffset > 0) || g->maxZoffset < g->minZoffset)
            desc.child("maxZoffset").error("row gaps need 0 < minZoffset <= maxZoffset");
        g->generateLength = desc.number("generateLength", 50, 0, limits::kMaxLength);
        if (!(g->generateLength > 0)) desc.child("generateLength").error("must be above 0");
        g->circleRadius = desc.number("circleRadius", 1, 0, limits::kMaxJitter);
        g->allowedObjects = readIds(desc, "allowedObjects", true);
        g->fillWithSameObject = desc.boolean("fillWithSameObject", false);
        return g;
    });
    b.emplace("LevelPieceEmpty", [](engine::GameObject& o, const Field& desc) -> BaseLevelPiece* {
        auto* e = o.addComponent<LevelPieceEmpty>();
        e->setPieceLength(desc.number("pieceLength", 20, 0, limits::kMaxLength));
        if (!(e->pieceLength > 0)) desc.child("pieceLength").error("must be above 0");
        return e;
    });
    // emplace keeps an existing entry, so on a name clash the general kind wins.
    for (auto& [name, builder] : featurePieceBuilders()) b.emplace(std::string(name), std::move(builder));
}

// Names that have no builder here; they only change the wording of the error in build.
constexpr std::string_view kSpecialKinds[] = {"LevelPieceHeadStart", "SnowCatPiece", "SnowCatPiece2", "YetiPiece",
                                              "SkiTestPiece"};
}  // namespace

void LevelPieceKinds::registerKind(std::string name, Builder builder) {
    // Runs first, because a custom kind put into an empty map would make registerGeneralKinds
    // return early and leave out every general kind. The assignment that follows replaces an
    // existing builder of the same name.
    registerGeneralKinds();
    builders()[std::move(name)] = std::move(builder);
}

bool LevelPieceKinds::isRegistered(std::string_view name) {
    registerGeneralKinds();
    return builders().find(name) != builders().end();
}

bool LevelPieceKinds::isKnownName(std::string_view name) {
    if (isRegistered(name)) return true;
    return std::find(std::begin(kSpecialKinds), std::end(kSpecialKinds), name) != std::end(kSpecialKinds);
}

BaseLevelPiece* LevelPieceKinds::build(const Field& desc, engine::Transform* parent) {
    registerGeneralKinds();
    if (!desc.isObject()) return nullptr;
    std::string kind = desc.text("kind", "", true);
    auto it = builders().find(kind);
    if (it == builders().end()) {
        // A missing or non-text kind was already reported by the required read above. An empty
        // string is still text, so it gets its error here.
        if (!kind.empty() || desc.child("kind").json().is_string())
            desc.child("kind").error(isKnownName(kind) ? "piece kind \"" + kind + "\" is not available in this build"
                                                       : "unknown piece kind \"" + kind + "\"");
        return nullptr;
    }
    engine::GameObject* o = engine::world().createObject(kind, parent);
    BaseLevelPiece* piece = it->second(*o, desc);
    // The object was created before the builder ran, so a failed build has to remove it or an
    // empty object would stay under the parent.
    if (!piece) engine::world().destroy(o);
    return piece;
}

}  // namespace slopes
