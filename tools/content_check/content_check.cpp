/*
 * Checks course data on disk for problems a player would run into and gathers them as text in one
 * result. checkResources loads the files, builds the pieces and passes each layout or piece to its
 * check. Those checks reduce objects to rectangles seen from above, with x across the slope and
 * negative z downhill, or to moving obstacles. Sim then steps a skier through them at sampled
 * speeds and frame times. Most checks append an error and go on. The caches and the engine world
 * are shared state, so the clean-up at the end of checkResources belongs to the run.
 */
#include "content_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "course/bezier.h"
#include "course/content.h"
#include "course/content_limits.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/level_piece.h"
#include "course/mesh_group.h"
#include "course/ski_test_piece.h"
#include "course/snow_cat_piece.h"
#include "platform/engine/world.h"

namespace slopes::content {

using engine::Quat;
using engine::Vec3;

namespace {

using Intervals = std::vector<std::pair<float, float>>;

// One decimal is kept for messages, so a miss of 0.04 prints as 0.0 although the check itself saw
// it.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

std::vector<ObjectId> randomKinds() {
    std::vector<ObjectId> out;
    for (const CourseObjectKind& k : courseObjectKinds())
        // As the pools draw: never the flying coins or head-start trees, never a mover
        // (groomers and enemy skiers come only from their own pieces).
        if (k.id != ObjectId::FakeCoin && k.id != ObjectId::FakeTree && k.id != ObjectId::Snowcat && k.id != ObjectId::SkiierEnemy)
            out.push_back(k.id);
    return out;
}

// Gives the kinds a record could end up as, so callers can test the worst case instead of one
// draw. A kept record yields its own id, with random standing for the whole pool. Otherwise the
// layout's fill mode decides and the record's target is ignored.
std::vector<ObjectId> possibleKinds(const LevelInstruction& layout, const SpawnInstruction& r) {
    bool keep = r.preserveTarget || layout.fillMode == Fillmode::keepOriginals;
    if (keep) {
        if (r.target == ObjectId::random) return randomKinds();
        return {r.target};
    }
    // Both list modes return the full list, so a record is measured against whichever entry may be
    // drawn, without following how entries combine across records.
    if (layout.fillMode == Fillmode::fillSingleFromList || layout.fillMode == Fillmode::fillrandomFromLIst)
        return layout.allowedItems;
    return randomKinds();
}

// Every rotation the record can be placed with (a sample of the random turns).
std::vector<Quat> possibleRotations(const Quat& base, bool randomYaw, bool lean) {
    std::vector<Quat> out;
    if (randomYaw) {
        // 24 steps of 15 degrees cover the turn from 0 to 345. The yaw is multiplied on the right,
        // so it turns the object about its own up axis before the base rotation applies.
        for (int k = 0; k < 24; ++k)
            out.push_back(base * glm::angleAxis(static_cast<float>(k) * 15.0f * engine::kDeg2Rad, engine::kVecUp));
    } else {
        out.push_back(base);
    }
    if (lean) {
        // The lean is multiplied on the left, after the yaw, so the object tips about the course's
        // x axis whichever way it is turned. Swapping the order would tip it about its own side
        // axis.
        Quat l = glm::angleAxis(Level::hillAngle * engine::kDeg2Rad, engine::kVecRight);
        for (Quat& q : out) q = l * q;
    }
    return out;
}

// Collider bounds from above, united over the rotations; false when there is no collider.
bool footprint(const ColliderShapeInfo& info, const Vec3& at, const std::vector<Quat>& rotations, Rect& out) {
    // On this path out is left untouched, so only a true result says that it holds fresh bounds.
    if (info.shape == ColliderShape::None) return false;
    bool first = true;
    for (const Quat& q : rotations) {
        engine::Mat4 m = glm::translate(engine::Mat4(1), at) * glm::mat4_cast(q);
        engine::Bounds b = colliderBounds(info, m);
        // A quarter-step of yaw between samples can reach a little further.
        Vec3 lo = b.min(), hi = b.max();
        // The first rotation overwrites out and later ones widen it, so old bounds in the caller's
        // Rect do not leak in. The text in what stays as it was.
        if (first) {
            out.x0 = lo.x, out.x1 = hi.x, out.z0 = lo.z, out.z1 = hi.z;
            first = false;
        } else {
            out.x0 = std::min(out.x0, lo.x), out.x1 = std::max(out.x1, hi.x);
            out.z0 = std::min(out.z0, lo.z), out.z1 = std::max(out.z1, hi.z);
        }
    }
    return true;
}

// With negative z downhill, z0 is the far end and z1 the near one; both move outward.
void grow(Rect& r, float by) {
    r.x0 -= by, r.x1 += by, r.z0 -= by, r.z1 += by;
}

// Returns sorted ranges that do not overlap, and drops inverted ones as empty: {5, 6}, {1, 3}, {0,
// 2} become {0, 3}, {5, 6}. Sim's walks from left to right depend on this order.
Intervals merge(Intervals v) {
    std::sort(v.begin(), v.end());
    Intervals out;
    for (auto& i : v) {
        if (i.first > i.second) continue;
        // Since the input is sorted by start, comparing with the last kept range is enough. Ranges
        // that just touch are joined too.
        if (!out.empty() && i.first <= out.back().second)
            out.back().second = std::max(out.back().second, i.second);
        else
            out.push_back(i);
    }
    return out;
}

// Ranges that touch meet in a single point, which is kept: {0, 2} and {2, 5} give {2, 2}.
// checkPassable relies on this when it follows one entry x as a range of zero width.
Intervals intersect(const Intervals& a, const Intervals& b) {
    Intervals out;
    for (auto& x : a)
        for (auto& y : b) {
            float lo = std::max(x.first, y.first), hi = std::min(x.second, y.second);
            if (lo <= hi) out.emplace_back(lo, hi);
        }
    return merge(out);
}

// Follows the ranges of x a skier could occupy, frame by frame, instead of single paths. Per frame
// the skier moves dz downhill, and x moves the fraction f of the way toward a steering target
// between -limit and limit. rects and movers are borrowed, so both must outlive the Sim.
struct Sim {
    const std::vector<Rect>* rects;
    float length, limit, radius, dz, f;
    const std::vector<MovingObstacle>* movers = nullptr;
    float speed = 0, dt = 0;

    // Free x at frame k: the skier's circle, swept over half a frame either way, clear of
    // every obstacle and of every area a mover may sweep around that moment.
    Intervals freeAt(int k, std::vector<Rect>* blocking = nullptr) const {
        const float z = zAt(k);
        Intervals blocked;
        // Without the half step, a thin obstacle could fall between two rows at high speed. With
        // radius 0.4 and dz 1, an obstacle counts from 0.9 away in z.
        float reach = radius + dz * 0.5f;
        auto consider = [&](const Rect& r) {
            if (z >= r.z0 - reach && z <= r.z1 + reach) {
                // Widening the obstacle by the radius lets the rest of the search treat the skier
                // as a point.
                blocked.emplace_back(r.x0 - radius, r.x1 + radius);
                if (blocking) blocking->push_back(r);
            }
        };
        for (const Rect& r : *rects) consider(r);
        if (movers)
            for (const MovingObstacle& m : *movers)
                consider(m.sweep(static_cast<float>(k - 1) * dt, static_cast<float>(k + 1) * dt, speed));
        // Merging also sorts, which the walk below needs: at holds the right end of what is
        // blocked so far, and the space from there to the next range is free.
        blocked = merge(blocked);
        Intervals free;
        float at = -limit;
        for (auto& b : blocked) {
            if (b.first > at) free.emplace_back(at, std::min(b.first, limit));
            at = std::max(at, b.second);
        }
        if (at < limit) free.emplace_back(at, limit);
        // Gaps of 0.0001 or less are dropped as too thin, and so are inverted ones. Those arise
        // when one obstacle reaches past the limit and another starts still further out: with
        // limit 4, blocked ranges {3, 5} and {6, 7} produce {5, 4}.
        Intervals clipped;
        for (auto& i : free)
            if (i.second > i.first + 1e-4f || (i.first >= -limit && i.second <= limit && i.first == i.second)) clipped.push_back(i);
        return clipped;
    }
    // One frame of steering forward: the left end moves as if steering hard left, the right end as
    // if steering hard right. With limit 4 and f 0.25, the point {0, 0} becomes {-1, 1}.
    Intervals expand(const Intervals& r) const {
        Intervals out;
        for (auto& i : r) out.emplace_back(i.first * (1 - f) - limit * f, i.second * (1 - f) + limit * f);
        return merge(out);
    }
    // The reverse of expand: the x values from which one frame of steering can land in s. With
    // limit 4 and f 0.25, the target {2, 2} gives about {1.33, 4}, so a skier further left than
    // 1.33 cannot get there in time.
    Intervals preimage(const Intervals& s) const {
        // This has to come before the test on f, or a fully blocked row would look reachable when
        // f is 1.
        if (s.empty()) return {};
        // At f = 1 one frame reaches any x within the limit, and the division below would be by
        // zero.
        if (f >= 1) return {{-limit, limit}};
        Intervals out;
        for (auto& i : s) out.emplace_back((i.first - limit * f) / (1 - f), (i.second + limit * f) / (1 - f));
        return intersect(merge(out), {{-limit, limit}});
    }
    // Rounds up while zAt clamps to the end, so the last row is tested even if length is no
    // multiple of dz. Length 10 and dz 4 give 3 steps, at z = -4, -8 and -10.
    int frames() const { return static_cast<int>(std::ceil(length / dz)); }
    float zAt(int k) const { return std::max(-static_cast<float>(k) * dz, -length); }

    // Frame at which a skier entering over `entry` is stopped, or -1.
    int blockedFrame(Intervals reach) const {
        // An entry that stands in an obstacle at the start row counts as blocked at frame 0,
        // before any steering.
        reach = intersect(reach, freeAt(0));
        if (reach.empty()) return 0;
        for (int k = 1; k <= frames(); ++k) {
            // The order matters: steering carries the skier to row k, and only then does the free
            // space of row k apply.
            reach = intersect(expand(reach), freeAt(k));
            if (reach.empty()) return k;
        }
        return -1;
    }
    // Where a skier entering anywhere can be at frame k.
    Intervals reachableAt(int k) const {
        // Starts from the full steering width, so it tells whether some skier can get there, not
        // whether one from a given entry can.
        Intervals reach = intersect({{-limit, limit}}, freeAt(0));
        for (int i = 1; i <= k && !reach.empty(); ++i) reach = intersect(expand(reach), freeAt(i));
        return reach;
    }
    // Entry x (within the steering limit) from which there is no way through.
    std::optional<float> trappedEntry() const {
        // Works backward from the last row. After step k, safe holds the x values at row k from
        // which some steering still reaches the end, so what remains at row 0 is the set of good
        // entries. One pass judges the whole width, where going forward would need a run per
        // entry.
        Intervals safe = freeAt(frames());
        for (int k = frames() - 1; k >= 0; --k) safe = intersect(preimage(safe), freeAt(k));
        float at = -limit;
        for (auto& i : safe) {
            // Returns a point just inside the first gap, since its edge is still a good entry:
            // safe ranges {-4, 1} and {2, 4} with limit 4 give 1.01. A gap narrower than 0.02
            // gives its middle, and gaps up to 0.001 are ignored.
            if (i.first > at + 1e-3f) return at + std::min(0.01f, (i.first - at) * 0.5f);
            at = std::max(at, i.second);
        }
        if (at < limit - 1e-3f) return limit - std::min(0.01f, (limit - at) * 0.5f);
        return std::nullopt;
    }
};

Sim makeSim(const std::vector<Rect>& rects, float length, const CheckOptions& o, float speed, float dt,
             const std::vector<MovingObstacle>* movers = nullptr) {
    // The values follow the field order of Sim: rects, length, limit, radius, dz, f. At speed 10
    // and a frame of 0.02 seconds, dz is 0.2 and f is 0.14. The cap at 1 keeps a long frame from
    // steering past its target.
    Sim sim{&rects, length, o.steerLimit, o.skierRadius, speed * dt, std::min(1.0f, speed * 0.7f * dt)};
    sim.movers = movers;
    sim.speed = speed;
    sim.dt = dt;
    return sim;
}

// Passability at every speed and frame time; one error per layout at most. `lengthAt`
// gives the stretch to check at a course speed (enemy lines last longer when slower).
void checkPassable(const std::vector<Rect>& rects, const std::function<float(float)>& lengthAt, std::string_view file,
                   std::string_view name, const CheckOptions& o, CheckResult& result,
                   const std::vector<MovingObstacle>* movers = nullptr) {
    // The first failing pair of frame time and speed ends the search, so the message names that
    // pair and not the worst one. The extra 0.001 lets the loop reach maxSpeed despite rounding in
    // the repeated addition.
    for (float dt : o.frameSeconds)
        for (float speed = o.minSpeed; speed <= o.maxSpeed + 1e-3f; speed += o.speedStep) {
            Sim sim = makeSim(rects, lengthAt(speed), o, speed, dt, movers);
            auto trapped = sim.trappedEntry();
            if (!trapped) continue;
            // The backward pass tells which entry fails but not where, so that entry is run
            // forward to find the row. If the single point slips through by rounding, the full
            // width is tried. If that passes too, the error goes out without a row.
            int k = sim.blockedFrame({{*trapped, *trapped}});
            if (k < 0) k = sim.blockedFrame({{-o.steerLimit, o.steerLimit}});
            std::string row;
            if (k >= 0) {
                std::vector<Rect> blocking;
                // Called for its list of obstacles, so the free ranges it returns are dropped. The
                // list holds whatever lies in that row across the slope, not just what stands in
                // this skier's way.
                sim.freeAt(k, &blocking);
                row = " blocked at row z=" + num(sim.zAt(k)) + " by";
                for (const Rect& r : blocking) row += " " + r.what;
            }
            result.errors.push_back(std::string(file) + ": layout \"" + std::string(name) + "\" is not passable at speed " +
                                    num(speed) + " (frame " + num(1 / dt) + " Hz) entering at x=" + num(*trapped) + ";" + row);
            return;
        }
}

// A pickup must stand clear of every obstacle and where a skier can get to it.
void checkPickupPoint(const Vec3& p, const std::vector<Rect>& rects, float length, const CheckOptions& o,
                      const std::function<void(const std::string&)>& error) {
    for (const Rect& r : rects) {
        // Distance along each axis from the point to the rectangle, 0 within its span: p.x = 3
        // against a span of 0 to 2 gives dx = 1.
        float dx = std::max({r.x0 - p.x, 0.0f, p.x - r.x1}), dz = std::max({r.z0 - p.z, 0.0f, p.z - r.z1});
        if (std::hypot(dx, dz) < o.pickupClearance) {
            error("lies within " + num(o.pickupClearance) + " of " + r.what);
            return;
        }
    }
    for (float dt : o.frameSeconds)
        for (float speed = o.minSpeed; speed <= o.maxSpeed + 1e-3f; speed += o.speedStep) {
            Sim sim = makeSim(rects, length, o, speed, dt);
            // The nearest row stands in for the pickup: at dz 0.5, a pickup at z = -5.2 is tested
            // at frame 10, z = -5.
            int k = std::clamp(static_cast<int>(std::lround(-p.z / sim.dz)), 0, sim.frames());
            bool reached = false;
            // The pickup may lie outside the free ranges, as long as it is within pickupReach of
            // the end of one.
            for (auto& i : sim.reachableAt(k)) reached = reached || (p.x >= i.first - o.pickupReach && p.x <= i.second + o.pickupReach);
            if (!reached) {
                error("cannot be reached at speed " + num(speed));
                return;
            }
        }
}

// The obstacle footprints of a layout's static records, as checkLayout measures them
// (problems with the records themselves are checkLayout's to report).
std::vector<Rect> staticRects(const LevelInstruction& layout) {
    // Footprints of the kinds a record may become are united into one rectangle, so the path
    // search assumes the largest extent of them together.
    std::vector<Rect> rects;
    for (const SpawnInstruction& r : layout.instructions) {
        auto rotations = possibleRotations(r.rotation, r.randomRotateAroundY, r.autoRotateHillAngle);
        Rect all{};
        bool any = false;
        for (ObjectId kind : possibleKinds(layout, r)) {
            const CourseObjectKind* k = courseObjectKind(kind);
            Rect fp;
            if (!k || !isObstacle(kind) || !footprint(k->collider, r.offset, rotations, fp)) continue;
            // The first footprint has to replace the zeroed start value, or the union would
            // stretch to x = 0, z = 0.
            if (!any) all = fp;
            all.x0 = std::min(all.x0, fp.x0), all.x1 = std::max(all.x1, fp.x1);
            all.z0 = std::min(all.z0, fp.z0), all.z1 = std::max(all.z1, fp.z1);
            any = true;
        }
        if (!any) continue;
        all.what = std::string(objectIdName(r.target)) + "@x=" + num(r.offset.x) + ",z=" + num(r.offset.z);
        rects.push_back(all);
    }
    return rects;
}

}  // namespace

// Cuts a layout name down to its design: the part before the last underscore ahead of the '@'. So
// "gate_left@2" and "gate@2" both give "gate", and a name without '@' is returned whole.
std::string designOf(std::string_view name) {
    const size_t at = name.find('@');
    if (at == std::string_view::npos) return std::string(name);
    const size_t us = name.rfind('_', at);
    return std::string(name.substr(0, us == std::string_view::npos ? at : us));
}

// The order of steps matters: records and spline paths fill rects first, then pickups and
// passability are tested against the full set. An invalid record is reported and skipped, so the
// rest of the layout is still checked.
void checkLayout(const LevelInstruction& layout, std::string_view file, const WallSetup& walls, const CheckOptions& o,
                 CheckResult& result) {
    const std::string where = std::string(file) + ": layout \"" + layout.name + "\"";
    auto error = [&](const std::string& m) { result.errors.push_back(where + ": " + m); };
    if (layout.name.empty()) error("has no name");
    // Written as a negated comparison so that NaN fails too. Nothing further is checked, because
    // positions, rows and the layout's end are measured against the length.
    if (!(layout.length > 0)) {
        error("length must be above 0");
        return;
    }
    std::vector<Rect> rects, fences;
    const float wall = walls.innerHalfWidth;
    for (size_t i = 0; i < layout.instructions.size(); ++i) {
        const SpawnInstruction& r = layout.instructions[i];
        const std::string rec = "instructions[" + std::to_string(i) + "]";
        // A target of random is let through whether or not the table lists it, since possibleKinds
        // turns the record into real kinds.
        if (static_cast<int>(r.target) == UNNAMED_OBJECT_SLOT || (!courseObjectKind(r.target) && r.target != ObjectId::random)) {
            error(rec + ".target: not a valid object id");
            continue;
        }
        auto rotations = possibleRotations(r.rotation, r.randomRotateAroundY, r.autoRotateHillAngle);
        if (std::abs(r.offset.x) > wall) error(rec + ": x=" + num(r.offset.x) + " stands outside the walls");
        if (r.offset.z > 0 || r.offset.z < -layout.length)
            error(rec + ": z=" + num(r.offset.z) + " lies outside the layout (0 to " + num(-layout.length) + ")");
        Rect all{r.offset.x, r.offset.x, r.offset.z, r.offset.z, ""};
        bool any = false, obstacle = false;
        for (ObjectId kind : possibleKinds(layout, r)) {
            const CourseObjectKind* k = courseObjectKind(kind);
            if (!k) continue;
            Rect fp;
            if (!footprint(k->collider, r.offset, rotations, fp)) continue;
            // Tested before the obstacle filter, so kinds that are not obstacles must stay clear
            // of the walls too. The slack of 0.001 allows a collider to touch the wall.
            if (std::max(std::abs(fp.x0), std::abs(fp.x1)) > wall + 1e-3f)
                error(rec + ": " + std::string(objectIdName(kind)) + " at x=" + num(r.offset.x) + " reaches into the walls");
            if (!isObstacle(kind)) continue;
            // Fences are also kept by themselves, one rectangle per possible kind, for the test of
            // wall openings below.
            if (kind == ObjectId::fence || kind == ObjectId::fenceDouble) {
                Rect f = fp;
                f.what = rec + ": " + std::string(objectIdName(kind)) + " at x=" + num(r.offset.x);
                fences.push_back(f);
            }
            if (!any) all = fp;
            all.x0 = std::min(all.x0, fp.x0), all.x1 = std::max(all.x1, fp.x1);
            all.z0 = std::min(all.z0, fp.z0), all.z1 = std::max(all.z1, fp.z1);
            any = obstacle = true;
        }
        if (!obstacle) continue;
        all.what = std::string(objectIdName(possibleKinds(layout, r).size() == 1 ? possibleKinds(layout, r)[0] : ObjectId::random)) +
                   "@x=" + num(r.offset.x);
        // The skier's radius is counted in: with radius 0.4, an obstacle whose near edge is at z =
        // -0.3 already touches a skier standing at 0.
        if (all.z1 + o.skierRadius > 0 || all.z0 - o.skierRadius < -layout.length)
            error(rec + ": " + all.what + " at z=" + num(r.offset.z) +
                  " reaches past the layout's start or end (the next layout's skier would meet it)");
        rects.push_back(all);
    }
    // A fence row that stops short of a wall shows an opening there; the skier reaches only
    // to the steering limit, so an opening nothing else closes must leave room to get by.
    for (const Rect& f : fences)
        for (int side : {1, -1}) {
            // Flipping the sign on the left side lets one set of formulas serve both walls: edge
            // is how far the fence reaches toward the wall in question.
            const float edge = side > 0 ? f.x1 : -f.x0;
            // The opening runs to the wall, while room is what the skier's centre can use. With
            // wall 5, steering limit 4 and radius 0.4, a fence ending at 3.5 has an opening of 1.5
            // but room of 0.1, an error unless closed. Ending at 3 it has room of 0.6 and passes.
            const float opening = wall - edge, room = o.steerLimit - (edge + o.skierRadius);
            if (opening <= 0.05f || room >= o.skierRadius) continue;
            bool closed = false;
            for (const Rect& other : fences) {
                const float near = side > 0 ? other.x0 : -other.x1, far = side > 0 ? other.x1 : -other.x0;
                // One other fence must close the gap by itself: it overlaps f in z, starts at most
                // 0.05 beyond f's edge and comes within 0.05 of the wall.
                closed = closed || (&other != &f && other.z0 <= f.z1 && other.z1 >= f.z0 && near <= edge + 0.05f && far >= wall - 0.05f);
            }
            if (!closed) error(f.what.substr(0, f.what.find(':')) + ": " + f.what.substr(f.what.find(':') + 2) +
                               " leaves an opening beside the wall the skier cannot use; end the row at the wall or leave room");
        }
    for (size_t i = 0; i < layout.splineInstructions.size(); ++i) {
        const SplineInstruction& s = layout.splineInstructions[i];
        const std::string rec = "splineInstructions[" + std::to_string(i) + "]";
        // Neighbouring curves share an end point, so valid sizes are 4, 7, 10 and so on. The first
        // test also keeps size() - 1 from wrapping on an empty list.
        if (s.points.size() < 4 || (s.points.size() - 1) % 3 != 0) {
            error(rec + ".points: needs 3k + 1 control points");
            continue;
        }
        // The mover may be anywhere on its path when the skier comes by.
        Rect all{};
        bool first = true;
        // Path points are local to the spline record. This matrix brings them into the layout's
        // space, turning them first and moving them after.
        engine::Mat4 frame = glm::translate(engine::Mat4(1), s.offset) * glm::mat4_cast(s.rotation);
        int curves = static_cast<int>((s.points.size() - 1) / 3);
        for (int c = 0; c < curves; ++c)
            for (int step = 0; step <= 16; ++step) {
                // Curve c begins at point 3c, the end point of the curve before it. Steps 0 to 16
                // sample both of its ends.
                size_t k = static_cast<size_t>(c * 3);
                Vec3 p = BezierUtility::GetPoint(s.points[k], s.points[k + 1], s.points[k + 2], s.points[k + 3],
                                                 static_cast<float>(step) / 16.0f);
                Vec3 world = Vec3(frame * engine::Vec4(p, 1));
                Rect fp;
                footprint(splineMoverCollider(), world, possibleRotations(engine::kQuatIdentity, true, false), fp);
                if (first) all = fp;
                all.x0 = std::min(all.x0, fp.x0), all.x1 = std::max(all.x1, fp.x1);
                all.z0 = std::min(all.z0, fp.z0), all.z1 = std::max(all.z1, fp.z1);
                first = false;
            }
        all.what = "SkiDude path@x=" + num(s.offset.x);
        if (std::max(std::abs(all.x0), std::abs(all.x1)) > wall + 1e-3f) error(rec + ": the mover's path reaches into the walls");
        if (all.z1 + o.skierRadius > 0 || all.z0 - o.skierRadius < -layout.length)
            error(rec + ": the mover's path reaches past the layout's start or end");
        // The path becomes one fixed box, so ground enclosed by a bend counts as blocked too. It
        // has to be added before the pickup and passability checks that read rects.
        rects.push_back(all);
    }
    for (size_t i = 0; i < layout.powerupSpawnPoints.size(); ++i) {
        const Vec3& p = layout.powerupSpawnPoints[i];
        const std::string point = "powerupSpawnPoints[" + std::to_string(i) + "] (" + num(p.x) + ", " + num(p.z) + ")";
        // A point beyond the layout must not go on to checkPickupPoint, which clamps the row to
        // the layout's length and would test a different place.
        if (std::abs(p.x) > Level::levelWidth * 0.5f || p.z > 0 || p.z < -layout.length) {
            error(point + " lies outside the usable slope");
            continue;
        }
        checkPickupPoint(p, rects, layout.length, o, [&](const std::string& m) { error(point + " " + m); });
    }
    // A layout has the same length at any course speed, so the speed handed to the function is
    // ignored.
    checkPassable(rects, [&](float) { return layout.length; }, file, layout.name, o, result);
}

// Objects placed one per frame must appear ahead of the skier even at the top speed
// and a slow frame rate.
void checkPlacementLead(const LevelInstruction& layout, bool firstToLast, std::string_view file, const CheckOptions& o,
                        CheckResult& result) {
    // The longest frame time gives the longest step, the worst case here. frameSeconds must not be
    // empty, because the iterator is dereferenced at once.
    float dt = *std::max_element(o.frameSeconds.begin(), o.frameSeconds.end());
    float dz = o.maxSpeed * dt;
    size_t n = layout.instructions.size();
    for (size_t k = 0; k < n; ++k) {
        // The record's place in the placing order, not in the list, decides how far the skier has
        // come by the time it appears.
        size_t i = firstToLast ? k : n - 1 - k;
        // offset.z is negative downhill, so subtracting it adds distance. With dz 1, the tenth
        // object placed, at z = -20, loses 10 units to travel and gains 20, which puts it 10
        // beyond the draw distance.
        float ahead = Level::FORWARD_DRAW_DISTANCE - static_cast<float>(k + 1) * dz - layout.instructions[i].offset.z;
        if (ahead < o.placementLead) {
            result.errors.push_back(std::string(file) + ": layout \"" + layout.name + "\": instructions[" + std::to_string(i) +
                                    "] would be placed only " + num(ahead) + " units ahead of the skier; thin the layout");
            return;
        }
    }
}

void checkJoin(const LevelInstruction& a, const LevelInstruction& b, std::string_view where, const CheckOptions& o,
               CheckResult& result) {
    // The whole of a, then the first JOIN_WINDOW of b: a passes from any entry on its own,
    // so any entry trapped now is trapped by the join.
    std::vector<Rect> rects;
    for (Rect r : staticRects(a)) {
        // The layout's name goes in front so the message shows on which side of the join an
        // obstacle stands.
        r.what = a.name + ": " + r.what;
        rects.push_back(r);
    }
    for (Rect r : staticRects(b)) {
        // Shifts b to follow a: with a 30 long, a rectangle from z = -5 to -4 lands at -35 to -34.
        r.z0 -= a.length, r.z1 -= a.length;
        // Rectangles whose near edge lies more than a skier's radius past the window are left out;
        // one that begins inside it is kept whole.
        if (r.z1 + o.skierRadius < -a.length - JOIN_WINDOW) continue;
        r.what = b.name + ": " + r.what;
        rects.push_back(r);
    }
    checkPassable(rects, [&](float) { return a.length + JOIN_WINDOW; }, where, a.name + " then " + b.name, o, result);
}

namespace {

// A piece without pickup points puts its pickup 1 to 5 units in, within 3.7 of the
// centre line: no obstacle may stand there.
void checkFallbackPickupArea(const LevelInstruction& layout, std::string_view file, const CheckOptions& o,
                             CheckResult& result) {
    // Half the width of the pickup zone, widened by the clearance a pickup needs. The far bound
    // below gets the same clearance.
    const float half = Level::levelWidth * 0.5f - 0.7f + o.pickupClearance;
    for (size_t i = 0; i < layout.instructions.size(); ++i) {
        const SpawnInstruction& r = layout.instructions[i];
        for (ObjectId kind : possibleKinds(layout, r)) {
            const CourseObjectKind* k = courseObjectKind(kind);
            Rect fp;
            if (!k || !isObstacle(kind) ||
                !footprint(k->collider, r.offset, possibleRotations(r.rotation, r.randomRotateAroundY, r.autoRotateHillAngle), fp))
                continue;
            // Only the far bound is tested in z, so an object in the first unit counts as well.
            // With clearance 1, an object whose near edge is at z = -6.5 passes, while one at -5.5
            // fails if it also overlaps the zone in x.
            if (fp.z1 > -5 - o.pickupClearance && fp.x0 < half && fp.x1 > -half) {
                result.errors.push_back(std::string(file) + ": layout \"" + layout.name + "\": instructions[" + std::to_string(i) +
                                        "] stands where the piece may put its pickup (1 to 5 units in)");
                return;
            }
        }
    }
}

void checkGrid(const GridGeneratePiece& g, std::string_view where, const WallSetup& walls, const CheckOptions& o,
               CheckResult& result) {
    // The densest rows the generator can make, each object anywhere in its jitter circle.
    std::vector<Rect> rects;
    auto rotations = possibleRotations(engine::kQuatIdentity, true, true);
    float z = GridGeneratePiece::emptySpace;
    // Rows advance by minZoffset, which must be above 0, while the bound leaves room for
    // maxZoffset and the empty space. With empty space 5, offsets 2 to 4 and length 20, rows land
    // at 7, 9 and 11.
    while (z + g.maxZoffset + GridGeneratePiece::emptySpace < g.generateLength) {
        z += g.minZoffset;
        for (float x : g.rowXPositions) {
            Rect all{};
            bool any = false;
            for (ObjectId kind : g.allowedObjects) {
                const CourseObjectKind* k = courseObjectKind(kind);
                Rect fp;
                if (!k || !footprint(k->collider, Vec3(x, 0, -z), rotations, fp)) continue;
                // Growing the box by the radius covers the jitter circle with a square, which
                // reaches a little further at the corners.
                grow(fp, g.circleRadius);
                if (std::max(std::abs(fp.x0), std::abs(fp.x1)) > walls.innerHalfWidth + 1e-3f) {
                    result.errors.push_back(std::string(where) + ": column x=" + num(x) + " reaches into the walls");
                    // The first column that reaches into the walls ends the grid check,
                    // passability included.
                    return;
                }
                if (!isObstacle(kind)) continue;
                if (!any) all = fp;
                all.x0 = std::min(all.x0, fp.x0), all.x1 = std::max(all.x1, fp.x1);
                all.z0 = std::min(all.z0, fp.z0), all.z1 = std::max(all.z1, fp.z1);
                any = true;
            }
            if (!any) continue;
            all.what = "grid column x=" + num(x);
            rects.push_back(all);
        }
    }
    checkPassable(rects, [&](float) { return g.generateLength; }, where, "grid", o, result);
}

// Footprint half extents from above of a mover kind turned by `rotation`.
std::pair<float, float> halfExtents(ObjectId kind, const Quat& rotation) {
    const CourseObjectKind* k = courseObjectKind(kind);
    Rect fp{};
    // A kind missing from the table or without a collider is treated as a box 1 by 1.
    if (!k || !footprint(k->collider, Vec3(0), {rotation}, fp)) return {0.5f, 0.5f};
    // The larger side is used for both, so a collider that sits off centre is still covered: x
    // from -1 to 1.5 gives 1.5.
    return {std::max(-fp.x0, fp.x1), std::max(-fp.z0, fp.z1)};
}

// How long movers may have run when the skier reaches the piece's start: since the piece
// was laid, FORWARD_DRAW_DISTANCE ahead.
float lead(float speed) { return Level::FORWARD_DRAW_DISTANCE / speed; }

// Movers at every speed and frame time. Each may have run since its piece was laid: from
// then exactly (`sinceLaid`), or from any moment up to now (groomers start when seen).
// True when passable; the problem names `piece`.
bool checkMovers(std::vector<MovingObstacle> movers, const std::function<float(float)>& lengthAt, bool sinceLaid,
                 std::string_view where, std::string_view name, std::string_view piece, const CheckOptions& o,
                 CheckResult& result) {
    // This count shows whether a later call added an error, and it is also the index of the first
    // new one, which gets the piece's name appended.
    const size_t before = result.errors.size();
    const std::vector<Rect> none;
    for (float dt : o.frameSeconds)
        for (float speed = o.minSpeed; speed <= o.maxSpeed + 1e-3f; speed += o.speedStep) {
            for (MovingObstacle& m : movers) {
                // The time a mover may have run depends on the course speed, so the window is set
                // again for each speed. The movers come in by value because of these writes.
                m.startedMax = lead(speed);
                m.startedMin = sinceLaid ? m.startedMax : 0;
            }
            // The copy narrows checkPassable to the one speed and frame time for which the movers
            // were just set up.
            CheckOptions one = o;
            one.minSpeed = one.maxSpeed = speed;
            one.frameSeconds = {dt};
            checkPassable(none, lengthAt, where, name, one, result, &movers);
            if (result.errors.size() > before) {
                result.errors[before] += " [" + std::string(piece) + "]";
                return false;
            }
        }
    return true;
}

}  // namespace

void checkSnowCatPiece(const SnowCatPiece& piece, std::string_view where, const CheckOptions& o, CheckResult& result) {
    for (size_t a = 0; a < piece.alternatives.size(); ++a) {
        std::vector<MovingObstacle> movers;
        float deepest = 0;
        for (size_t i = 0; i < piece.alternatives[a].points.size(); ++i) {
            const SnowCatPiece::spawnPoint& p = piece.alternatives[a].points[i];
            MovingObstacle m;
            m.start = SnowCatPiece::emptySpaceBefore + p.position;
            // The heading is flattened onto the ground plane. A rotation that points straight up
            // or down leaves almost nothing to normalize, so the direction becomes zero instead of
            // NaN.
            Vec3 forward = p.rotation * Vec3(0, 0, 1);
            forward.y = 0;
            m.direction = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0);
            m.minSpeed = m.maxSpeed = o.groomerSpeed;
            std::tie(m.halfX, m.halfZ) = halfExtents(ObjectId::Snowcat, p.rotation);
            m.edgeX = o.groomerEdge;
            m.what = "groomer " + std::to_string(i) + "@x=" + num(m.start.x) + ",z=" + num(m.start.z);
            deepest = std::min(deepest, m.start.z - m.halfZ);
            movers.push_back(m);
        }
        // The piece ends |lowest point z| + emprySpaceAfterLast in; the groomers stand 10 further
        // down than their points, and the next piece starts at the end.
        float lowest = 0;
        // lowest starts at 0, so an alternative without points gets a length of
        // emprySpaceAfterLast.
        for (const SnowCatPiece::spawnPoint& p : piece.alternatives[a].points) lowest = std::min(lowest, p.position.z);
        const float length = -lowest + piece.emprySpaceAfterLast;
        if (deepest < -length)
            result.errors.push_back(std::string(where) + ": alternatives[" + std::to_string(a) + "]: groomers reach " +
                                    num(-deepest - length) + " units into the next piece; raise emprySpaceAfterLast [SnowCatPiece]");
        // The run covers the piece or 2 units past the deepest groomer, whichever is longer, so a
        // groomer that reaches over the end is still tested. The result is ignored so that the
        // next alternative gets checked too.
        checkMovers(movers, [&](float) { return std::max(length, -deepest + 2); }, false, where,
                    "alternatives[" + std::to_string(a) + "]", "SnowCatPiece", o, result);
    }
}

void checkSnowCatPiece2(const SnowCatPiece2& piece, std::string_view where, const CheckOptions& o, CheckResult& result) {
    const size_t nx = piece.xPositions.size(), nz = piece.zPositions.size();
    if (nx == 0 || nz == 0) return;
    // The longer list sets the number of groomers and the shorter one wraps round. With 3 x
    // values, 2 z values, xo = 1 and zo = 0, the pairs are x1 with z0, x2 with z1 and x0 with z0.
    const size_t n = std::max(nx, nz);
    // Every start of the two cycles; with random x, every x for every groomer is covered by
    // trying each x list rotation and, for each groomer, each x in turn against the rest.
    std::vector<std::vector<float>> arrangements;
    for (size_t xo = 0; xo < nx; ++xo)
        for (size_t zo = 0; zo < nz; ++zo) {
            std::vector<float> xz;
            for (size_t i = 0; i < n; ++i) {
                xz.push_back(piece.xPositions[(i + xo) % nx]);
                // The sign of a listed z does not matter: 20 and -20 give the same place. Values
                // alternate x, z in one flat list, so groomer g has its x at index g * 2.
                xz.push_back(-std::abs(piece.zPositions[(i + zo) % nz]) + SnowCatPiece2::emptySpace);
            }
            arrangements.push_back(std::move(xz));
        }
    if (piece.usexRandomPositions) {
        // The size is fixed before the loop because the list grows inside it, and new entries
        // would otherwise be varied again without end. From 6 starts, 3 groomers and 3 x values,
        // 54 entries are added.
        const size_t base = arrangements.size();
        for (size_t k = 0; k < base; ++k)
            for (size_t g = 0; g < n; ++g)
                for (float x : piece.xPositions) {
                    // A copy and not a reference, since push_back may move the list's storage.
                    auto copy = arrangements[k];
                    copy[g * 2] = x;
                    arrangements.push_back(std::move(copy));
                }
    }
    const Quat facing = glm::quatLookAt(Vec3(0, 0, -1), engine::kVecUp);  // looks along +Z
    for (const auto& xz : arrangements) {
        std::vector<MovingObstacle> movers;
        float deepest = 0;
        for (size_t i = 0; i < n; ++i) {
            MovingObstacle m;
            m.start = Vec3(xz[i * 2], 0, xz[i * 2 + 1]);
            m.direction = Vec3(0, 0, 1);
            m.minSpeed = piece.minSpeed;
            m.maxSpeed = piece.maxSpeed;
            std::tie(m.halfX, m.halfZ) = halfExtents(ObjectId::Snowcat, facing);
            m.what = "groomer@x=" + num(m.start.x) + ",z=" + num(m.start.z);
            deepest = std::min(deepest, m.start.z - m.halfZ);
            movers.push_back(m);
        }
        // The first failing arrangement ends the check, so a piece yields one error however many
        // arrangements would fail.
        if (!checkMovers(movers, [&](float) { return -deepest + piece.emptySpaceAfterLast; }, false, where, "groomers",
                         "SnowCatPiece2", o, result))
            return;
    }
}

void checkSkiTestPiece(const SkiTestPiece& piece, std::string_view where, const CheckOptions& o, CheckResult& result) {
    if (piece.curves.empty() || piece.count < 1) return;
    // Whatever the phase, an enemy may be anywhere its curves take it.
    float lo = 1e9f, hi = -1e9f;
    for (const engine::AnimationCurve& c : piece.curves) {
        if (c.keys().empty()) continue;
        float t0 = c.keys().front().time, t1 = c.keys().back().time;
        // 65 samples from the first key to the last, both included, also catch a curve that swings
        // beyond its key values in between.
        for (int s = 0; s <= 64; ++s) {
            float v = c.evaluate(t0 + (t1 - t0) * static_cast<float>(s) / 64.0f);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
    }
    if (lo > hi) return;
    // Sorting the two offsets lets the data give them in either order.
    const float gapLo = std::min(piece.minoffset, piece.maxoffset), gapHi = std::max(piece.minoffset, piece.maxoffset);
    auto [hx, hz] = halfExtents(ObjectId::SkiierEnemy, engine::kQuatIdentity);
    std::vector<MovingObstacle> movers;
    for (int i = 0; i < piece.count; ++i) {
        MovingObstacle m;
        // Enemy i stands i gaps down the line; the gap may vary within its range.
        float zA = static_cast<float>(i) * gapLo, zB = static_cast<float>(i) * gapHi;
        // The mover stands at the middle of its possible places, and half the spread is added to
        // its depth. With gaps from 3 to 5, enemy 2 stands between 6 and 10: centre 8, with 2
        // added to halfZ.
        m.start = Vec3(0, 0, (zA + zB) * 0.5f);
        m.halfX = hx;
        m.halfZ = hz + std::abs(zA - zB) * 0.5f;
        m.weaveMin = lo * o.enemyXMagnitude;
        m.weaveMax = hi * o.enemyXMagnitude;
        m.downhillShare = piece.relativeSpeedToPlayer;
        m.what = "enemy skier " + std::to_string(i);
        movers.push_back(m);
    }
    const float lineEnd = static_cast<float>(piece.count) * gapLo;
    // The enemies set off when the piece is laid; the piece lasts until the line is passed.
    checkMovers(movers, [&](float speed) { return piece.lengthFor(lineEnd, Level::FORWARD_DRAW_DISTANCE, speed); }, true,
                where, "enemy line", "SkiTestPiece", o, result);
}

namespace {

// Position is part of this data: entry i must carry object id i, and entries after the id slots
// are spline mover pools named by a moving obstacle. Problems collect in a local report that is
// copied to the result at the end.
void checkPools(const Json& json, CheckResult& result) {
    SchemaReport report;
    Field root(json, "Pools", "", report);
    Field list = root.child("pools");
    if (root.isObject() && list.isArray()) {
        if (list.size() < OBJECT_ID_SLOTS) list.error("needs one entry for each of the 17 object ids");
        for (size_t i = 0; i < list.size(); ++i) {
            Field e = list.at(i);
            if (!e.isObject()) continue;
            int count = e.integer("itemCount", 0, 0, limits::kMaxPoolItems, true);
            std::string path = e.text("template", "");
            if (i < OBJECT_ID_SLOTS) {
                Field id = e.child("id");
                // The id may be a number or a name. The lookup is tested before it is
                // dereferenced, so an unknown name fails the check instead of reading an empty
                // optional.
                bool ok = id.json().is_number_integer() ? id.json().get<int>() == static_cast<int>(i)
                                                        : (id.json().is_string() && objectIdFromName(id.json().get<std::string>()) &&
                                                           static_cast<int>(*objectIdFromName(id.json().get<std::string>())) ==
                                                               static_cast<int>(i));
                if (!ok) id.error("slot " + std::to_string(i) + " needs \"" + std::string(objectIdName(static_cast<ObjectId>(i))) + "\"");
                // The unnamed slot must be present so that later ids keep their index, but it may
                // lack a template and objects.
                if (static_cast<int>(i) != UNNAMED_OBJECT_SLOT && (path.empty() || count <= 0))
                    e.error("every named slot needs a template and objects");
            } else {
                Field m = e.child("moving");
                if (!m.json().is_string() || !movingObstacleFromName(m.json().get<std::string>()))
                    m.error("entries after slot 16 need a moving obstacle name");
                if (path.empty() || count <= 0) e.error("a spline mover pool needs a template and objects");
            }
        }
    }
    result.errors.insert(result.errors.end(), report.errors().begin(), report.errors().end());
}

}  // namespace

// The resource root stays set after the call, while the layout and JSON caches are cleared. A file
// that fails to load is reported and the remaining checks still run.
CheckResult checkResources(const std::string& resourceRoot, const CheckOptions& options) {
    CheckResult result;
    setResourceRoot(resourceRoot);
    // Layout lists cached under an earlier root must not stand in for the files about to be
    // checked.
    LevelInstructions::clearCache();

    auto load = [&](std::string_view path) -> const Json* {
        std::string error;
        const Json* j = loadJson(path, &error);
        if (!j) result.errors.push_back(std::string(path) + ": " + error);
        return j;
    };

    if (const Json* pools = load("Pools")) checkPools(*pools, result);

    // If the wall file does not load, the default WallSetup stays in place and layouts are still
    // measured against it.
    WallSetup walls;
    if (const Json* w = load("WallSetupFinal")) {
        SchemaReport report;
        walls = WallSetup::parse(*w, "WallSetupFinal", report);
        result.errors.insert(result.errors.end(), report.errors().begin(), report.errors().end());
    }
    if (const Json* a = load("Alternatives")) {
        SchemaReport report;
        MeshGroups::loadMeshGroups(*a, "Alternatives", report);
        // Looking up each id after loading finds groups that the file leaves out, not just
        // malformed ones.
        for (int g = 0; g < MESH_GROUP_COUNT; ++g)
            if (!MeshGroups::group(static_cast<MeshGroupId>(g))) report.add("Alternatives", "groups", "mesh group " + std::to_string(g) + " is missing");
        result.errors.insert(result.errors.end(), report.errors().begin(), report.errors().end());
        MeshGroups::unload();
    }

    // Pieces are built the way the game builds them, under a holder removed at the end.
    engine::World& world = engine::world();
    engine::GameObject* holder = world.createObject("content check");
    // Keyed by the list's address and the layout's index, so the lists must stay in place until
    // the caches are cleared at the end.
    std::set<std::pair<const LevelInstructions*, size_t>> checked;
    std::map<std::string, std::string> nameOwner;
    // A design's list, per lap: shared between two lists, a design comes round twice as often.
    std::map<std::string, std::string> designList[2];
    // Sets are numbered from 1, and set n is stored at index n - 1.
    result.pieceKindsPerSet.assign(static_cast<size_t>(LevelData::maxLevel), {});
    result.piecesPerSet.assign(static_cast<size_t>(LevelData::maxLevel), 0);
    for (int n = 1; n <= LevelData::maxLevel; ++n) {
        std::string path = std::string(LevelData::PATH_LEVEL_DATA_TEMPLATES) + std::to_string(n);
        const Json* json = load(path);
        if (!json) continue;
        SchemaReport report;
        Field root(*json, path, "", report);
        for (std::string_view key : {std::string_view("pieces"), std::string_view("latePieces")}) {
        Field list = root.child(key);
        // latePieces is optional, so its absence is tested before the field is used as an array.
        if (key == "latePieces" && !root.has(key)) continue;
        if (root.isObject() && list.isArray()) {
            if (list.size() == 0) list.error("holds no piece");
            // Starts empty for each list, so joins are tested between neighbours within a list,
            // not from the end of pieces to the start of latePieces.
            const LevelInstructions* previous = nullptr;
            for (size_t i = 0; i < list.size(); ++i) {
                Field desc = list.at(i);
                BaseLevelPiece* piece = LevelPieceKinds::build(desc, &holder->transform());
                if (!piece) {
                    // A piece that could not be built breaks the chain; otherwise two layouts that
                    // are not neighbours would be joined.
                    previous = nullptr;
                    continue;
                }
                ++result.pieces;
                result.piecesPerSet[static_cast<size_t>(n - 1)] += 1;
                auto& kinds = result.pieceKindsPerSet[static_cast<size_t>(n - 1)];
                if (std::find(kinds.begin(), kinds.end(), piece->kindName()) == kinds.end()) kinds.emplace_back(piece->kindName());
                std::string where = path + ": " + std::string(key) + "[" + std::to_string(i) + "]";
                auto* premade = dynamic_cast<PremadeLevelPiece*>(piece);
                const LevelInstructions* before = previous;
                // before keeps the earlier list while previous moves on. Any other kind of piece
                // sets previous to null, so a join is tested only between two premade pieces in a
                // row.
                previous = premade ? premade->premadeMadeLevelSet : nullptr;
                if (premade) {
                    const LevelInstructions* layouts = premade->premadeMadeLevelSet;
                    if (layouts) {
                        std::set<std::string> designs;
                        for (const LevelInstruction& l : layouts->instructions) designs.insert(designOf(l.name));
                        if (designs.size() < MIN_DESIGNS_PER_LIST)
                            result.errors.push_back(where + ": " + layouts->path + " holds " + std::to_string(designs.size()) +
                                                    " designs; a premade piece chooses among at least " +
                                                    std::to_string(MIN_DESIGNS_PER_LIST));
                        for (const std::string& d : designs) {
                            // The first list to hold a design owns it for that lap, index 1 being
                            // the latePieces. Several pieces may use the same list, because the
                            // paths are then equal.
                            auto [it, fresh] = designList[key == "latePieces" ? 1 : 0].emplace(d, layouts->path);
                            if (!fresh && it->second != layouts->path)
                                result.errors.push_back(where + ": design \"" + d + "\" in " + layouts->path + " is also in " +
                                                        it->second + "; a design sits in one list of its lap");
                        }
                    }
                    // Where one layout ends and the next begins, the two together must leave a way.
                    if (before && layouts)
                        for (const LevelInstruction& a : before->instructions)
                            for (const LevelInstruction& b : layouts->instructions) {
                                // Comparing the count shows whether checkJoin found a problem. The
                                // break leaves just the inner loop, so there is at most one
                                // message per layout of the earlier list.
                                const size_t errors = result.errors.size();
                                checkJoin(a, b, where + " (join)", options, result);
                                if (result.errors.size() > errors) break;
                            }
                    bool firstToLast = dynamic_cast<PremadeLevelPieceWithSplines*>(piece) != nullptr;
                    for (size_t l = 0; layouts && l < layouts->instructions.size(); ++l) {
                        const LevelInstruction& layout = layouts->instructions[l];
                        // Runs before the test for repeats, because the outcome depends on the
                        // piece's placing order as well as on the layout.
                        checkPlacementLead(layout, firstToLast, layouts->path, options, result);
                        if (firstToLast && piece->powerupSpawnPoints.empty())
                            checkFallbackPickupArea(layout, layouts->path, options, result);
                        // What follows concerns the layout alone, so a list shared by several
                        // pieces is counted and checked once.
                        if (!checked.insert({layouts, l}).second) continue;
                        ++result.layouts;
                        result.fillModesUsed[static_cast<size_t>(layout.fillMode)] += 1;
                        result.layoutNames.push_back(layout.name);
                        // A layout name must be unique across lists; emplace keeps the first
                        // owner, which the message then names.
                        auto [it, fresh] = nameOwner.emplace(layout.name, layouts->path);
                        if (!fresh)
                            result.errors.push_back(layouts->path + ": layout name \"" + layout.name + "\" is also used in " + it->second);
                        checkLayout(layout, layouts->path, walls, options, result);
                    }
                } else if (auto* grid = dynamic_cast<GridGeneratePiece*>(piece)) {
                    checkGrid(*grid, where, walls, options, result);
                } else if (auto* cats = dynamic_cast<SnowCatPiece*>(piece)) {
                    checkSnowCatPiece(*cats, where, options, result);
                } else if (auto* cats2 = dynamic_cast<SnowCatPiece2*>(piece)) {
                    checkSnowCatPiece2(*cats2, where, options, result);
                } else if (auto* enemies = dynamic_cast<SkiTestPiece*>(piece)) {
                    checkSkiTestPiece(*enemies, where, options, result);
                }
            }
        }
        }
        // A set counts only if at least one of its pieces could be built.
        if (result.piecesPerSet[static_cast<size_t>(n - 1)] > 0) ++result.sets;
        result.errors.insert(result.errors.end(), report.errors().begin(), report.errors().end());
    }
    // Premade pieces point into the layout lists, so the holder and its pieces go before the
    // caches are cleared.
    world.destroyImmediate(holder);
    LevelInstructions::clearCache();
    clearJsonCache();
    return result;
}

}  // namespace slopes::content
