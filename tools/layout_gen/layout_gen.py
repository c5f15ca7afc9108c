#!/usr/bin/env python3
"""Writes the course's authored layouts and the eight level sets.

    python3 tools/layout_gen/layout_gen.py [RESOURCE_DIR]

Output goes to RESOURCE_DIR/LevelData/ (default: resources/ beside this tool) and is
committed; run the content checker afterwards (content_check RESOURCE_DIR). The same
seed always writes the same files.

Coordinates: x across the slope (the skier steers within -5..5, the walls stand at
+-6), z down the slope from the layout's start (0) to -length.

Each set has its own character, and each design below is its own arrangement. A layout
is named "<design>_<d>@<list>": d is the difficulty it was made for, list the layout list
holding it.

  set 1  gentle forest     glades, avenues, tree islands, coin meadows
  set 2  rock garden       boulder slaloms, rubble lanes, stone circles; first groomers
  set 3  fence country     fence rows, chicanes, corrals, posts; enemy skiers join
  set 4  slalom            gates, gate pairs, flag forests; the yeti appears
  set 5  groomer traffic   groomer crossings and convoys between yards of fences
  set 6  enemy lanes       lines of enemy skiers, weaving skiers on splines
  set 7  yeti chase        tunnels and dense forest, a yeti that strikes twice
  set 8  mixed finale      the hardest of every kind

Difficulty d is 1..8 on the first lap. From the second lap each set plays its
`latePieces`, made at d = 8 + set, so the course keeps getting denser across the wrap
instead of falling back to set 1's gentle start.
"""
import json
import math
import os
import random
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")
OUT = os.path.join(ROOT, "LevelData")
rng = random.Random(20261225)

IDENTITY = [0, 0, 0, 1]
FACE_RIGHT = [0, 0.7071068, 0, 0.7071068]   # +X
FACE_LEFT = [0, -0.7071068, 0, 0.7071068]   # -X
FACE_DOWN = [0, 1, 0, 0]                    # -Z, away from the skier
MAX_D = 16

# Footprint radius from above of each kind, for keeping pickups clear and objects inside
# the walls (the checker has the exact colliders).
RADIUS = {"tree1": 0.6, "tree2": 0.6, "bush": 0.6, "rock1": 0.65, "rock2": 0.9, "fence": 1.0, "fenceDouble": 2.0,
          "Rock3Big": 1.4, "RockCircle": 1.6, "FlagRed": 0.6, "FlagBlue": 0.6, "coin": 0.0}


def lerp(a, b, t):
    return a + (b - a) * t


def at(d, easy, hard):
    """A value that moves from `easy` (d = 1) to `hard` (d = MAX_D)."""
    return lerp(easy, hard, (min(d, MAX_D) - 1) / (MAX_D - 1))


def rec(target, x, z, lean=True, yaw=False, preserve=False, rotation=IDENTITY):
    return {"target": target, "preserveTarget": preserve, "offset": [round(x, 2), 0.0, round(z, 2)],
            "rotation": rotation, "autoRotateHillAngle": lean, "randomRotateAroundY": yaw}


def tree(x, z, kind=None):
    return rec(kind or rng.choice(["tree1", "tree2"]), x, z, yaw=True)


def coin(x, z):
    return rec("coin", max(-4.3, min(4.3, x)), z, lean=False, preserve=True)


def coin_line(x0, x1, z0, z1, step=2.0):
    n = max(1, int(abs(z1 - z0) / step))
    return [coin(lerp(x0, x1, i / n), lerp(z0, z1, i / n)) for i in range(n + 1)]


# ---- pickups and the placing lead ------------------------------------------------------

def radius(r, fill, allowed):
    if r["preserveTarget"] or fill == "keepOriginals":
        return RADIUS.get(r["target"], 1.0)
    kinds = allowed if fill in ("fillSingleFromList", "fillrandomFromLIst") else ["fenceDouble"]
    return max(RADIUS.get(k, 1.0) for k in kinds)


def clearance(x, z, records, fill="keepOriginals", allowed=None, splines=None):
    best = 99.0
    for sp in splines or []:
        for p in sp["points"]:
            best = min(best, math.hypot(x - sp["offset"][0] - p[0], z - sp["offset"][2] - p[2]) - 1.2)
    for r in records:
        if r["target"] == "coin":
            continue
        ox, oz = r["offset"][0], r["offset"][2]
        # Trees lean with the hill: their crowns reach about a unit up the slope.
        dz = z - oz
        if r["target"] in ("tree1", "tree2") and abs(dz) < 2.0:
            dz = 0
        best = min(best, math.hypot(x - ox, dz) - radius(r, fill, allowed))
    return best


def pickup_points(records, length, candidates=None, fill="keepOriginals", allowed=None, splines=None):
    """Up to two points well clear of every obstacle, preferring the candidates given and
    then the coins' line (coins lie where a skier goes)."""
    pts = list(candidates or [])
    if splines and candidates:
        # Whole lanes are a mover's: only the authored spots are safe.
        return [[round(x, 2), 0, round(z, 2)] for (x, z) in candidates]
    coins = [(r["offset"][0], r["offset"][2]) for r in records if r["target"] == "coin"]
    pts += coins
    for z in range(-6, -int(length) + 4, -3):
        for x in (-3.0, -1.5, 0.0, 1.5, 3.0):
            pts.append((x, float(z)))
    # Coins lie on a skier's line: near obstacles they still do; open snow must be open.
    good = [(x, z) for (x, z) in pts
            if ((x, z) in (candidates or []) or clearance(x, z, records, fill, allowed, splines) > (1.0 if (x, z) in coins else 1.8))
            and -length + 6 < z < -3 and abs(x) < 4.0]
    good = good[:1] + sorted(good[1:], key=lambda p: -clearance(p[0], p[1], records, fill, allowed, splines))[:1]
    return [[round(x, 2), 0, round(z, 2)] for (x, z) in good]


FARTHEST_FIRST = [False]


def fit_lead(records, length):
    """Placed one a frame, nearest first (farthest first for pieces with splines): at the
    top speed and 30 frames a second each record must still appear 5 units ahead of the
    skier. Coins go first when it is tight, then obstacles (fewer never block a way)."""
    def ok(rs):
        order = sorted(rs, key=lambda r: r["offset"][2] if FARTHEST_FIRST[0] else -r["offset"][2])
        return all(25 - (k + 1) * 1.5 - r["offset"][2] >= 5.5 for k, r in enumerate(order))
    rs = list(records)
    while not ok(rs):
        coins = [r for r in rs if r["target"] == "coin"]
        pool = coins or rs
        rs.remove(pool[len(pool) // 2])
    return rs


def layout(name, length, records, fill="keepOriginals", allowed=None, splines=None, candidates=None, pickups=True,
           only_candidates=False):
    for r in records:
        x = r["offset"][0]
        lim = 6 - RADIUS.get(r["target"], 1.0)
        if abs(x) > lim:
            r["offset"][0] = round(math.copysign(lim, x), 2)
    # Pieces with splines put their pickup anywhere 1 to 5 units in: keep that clear.
    top = -6.6 if FARTHEST_FIRST[0] else -1.5
    records = [r for r in records if -length + 2.5 < r["offset"][2] < top]
    # A coin inside a tree is no reward.
    records = [r for r in records if r["target"] != "coin" or clearance(r["offset"][0], r["offset"][2], records, fill, allowed) > 0.7]
    records = fit_lead(records, length)
    records = sorted(records, key=lambda r: r["offset"][2])
    out = {"name": name, "fillMode": fill, "allowedItems": allowed or [], "length": length, "instructions": records,
           "powerupSpawnPoints": pickup_points(records, length, candidates, fill, allowed, splines or only_candidates)
           if pickups and not FARTHEST_FIRST[0] else []}
    if splines:
        out["splineInstructions"] = sorted(splines, key=lambda s: -s["offset"][2])
    return out


# ---- set 1: gentle forest ----------------------------------------------------------------

def glade(d):
    """Trees scattered with room between them; fewer and wider apart when easy."""
    L = 44
    spacing = at(d, 4.4, 3.0)
    out, tries = [], 0
    while tries < 600:
        tries += 1
        x, z = rng.uniform(-5.3, 5.3), rng.uniform(-L + 4, -4)
        if all(math.hypot(x - r["offset"][0], z - r["offset"][2]) > spacing for r in out):
            out.append(tree(x, z))
    out += coin_line(0, 0, -6, -38, step=3.2)
    return layout(f"glade_{d}", L, out)


def avenue(d):
    """A winding path lined with trees on both sides."""
    L = 48
    out = []
    width = at(d, 3.6, 2.3)
    z = -4.0
    while z > -L + 4:
        c = 2.4 * math.sin(-z / 8.0)
        out.append(tree(c - width - 0.6, z))
        out.append(tree(c + width + 0.6, z - 1.2))
        z -= at(d, 4.4, 3.2)
    out += [coin(2.4 * math.sin(zz / 8.0), -zz) for zz in range(6, 42, 3)]
    return layout(f"avenue_{d}", L, out)


def islands(d):
    """Clusters of three or four trees, left, right and centre by turns."""
    L = 46
    out = []
    z = -6.0
    spots = [-3.2, 2.8, -0.2, 3.3, -3.0, 0.4]
    i = 0
    while z > -L + 6:
        cx = spots[i % len(spots)]
        for k in range(3 if d < 6 else 4):
            a = k * 2.1 + rng.uniform(-0.3, 0.3)
            out.append(tree(cx + 0.9 * math.cos(a), z + 0.9 * math.sin(a)))
        # Coins round the island on the wider side.
        side = 1 if cx < 0 else -1
        out += coin_line(cx + side * 2.6, cx + side * 2.6, z + 2, z - 2, step=2.0)
        z -= at(d, 9.0, 6.5)
        i += 1
    return layout(f"islands_{d}", L, out)


def coin_meadow(d):
    """Open snow with an S of coins and a few bushes to steer round."""
    L = 40
    out = [coin(3.2 * math.sin(i / 3.0), -4 - i * 2.2) for i in range(16)]
    for z, x in ((-10, -4.0), (-18, 4.2), (-26, -3.8), (-33, 3.9)):
        out.append(rec("bush", x, z, yaw=True))
    if d >= 4:
        out += [rec("bush", 0.0, -22.0, yaw=True)]
    return layout(f"coin_meadow_{d}", L, out)


def birch_gates(d):
    """Pairs of trees make gates; the gate moves left, centre, right."""
    L = 44
    out = []
    z, i = -6.0, 0
    half = at(d, 1.9, 1.3)
    for cx in [-2.8, 0.5, 3.0, -0.5, -3.2, 2.2][: int(at(d, 5, 6))]:
        out.append(tree(cx - half - 0.6, z, "tree2"))
        out.append(tree(cx + half + 0.6, z, "tree2"))
        out.append(coin(cx, z + 0.5))
        # Shoulders of bushes squeeze the way from gate to gate as it gets harder.
        if d >= 5:
            out.append(rec("bush", -cx * 0.9 if abs(cx) > 1 else 4.4, z - 3.0, yaw=True))
        z -= at(d, 7.5, 6.0)
        i += 1
    return layout(f"birch_gates_{d}", L, out)


def forest_rows(d, fill="fillrandomFromLIst"):
    """Rows of trees with one gap each, the gap wandering across the slope."""
    L = 46
    out = []
    per_row = int(at(d, 4, 7))
    gap = at(d, 4.2, 2.4)
    z = -6.0
    gx = rng.uniform(-2, 2)
    while z > -L + 5:
        gx = max(-3.6, min(3.6, gx + rng.choice([-1, 1]) * rng.uniform(1.5, 3.0)))
        for i in range(per_row):
            x = lerp(-5.2, 5.2, i / (per_row - 1))
            if abs(x - gx) > gap / 2 + 0.6:
                out.append(tree(x + rng.uniform(-0.15, 0.15), z + rng.uniform(-0.3, 0.3), "tree1"))
        out.append(coin(gx, z))
        z -= at(d, 8.0, 5.6)
    return layout(f"forest_rows_{d}", L, out, fill=fill, allowed=["tree1", "tree2"])


def tree_tunnel(d):
    """A straight, narrow run between two walls of trees, coins down the middle: where the
    yeti likes to chase."""
    L = 44
    out = []
    half = at(d, 2.4, 1.6)
    c = rng.choice([-1.8, 0.0, 1.8])
    for z in range(-4, -L + 3, -3):
        out.append(tree(c - half - 0.6, float(z), "tree1"))
        out.append(tree(c + half + 0.6, float(z) - 1.5, "tree1"))
        for x in (c - half - 2.6, c + half + 2.6):
            if abs(x) < 5.2 and z % 6 == 0:
                out.append(tree(x, float(z) - 0.7, "tree2"))
    out += coin_line(c, c, -5, -40, step=2.6)
    return layout(f"tree_tunnel_{d}", L, out, candidates=[(c, -22.0)])


def tree_wedge(d):
    """A V of trees opening up the slope: pick a side early, then a second V the other way."""
    L = 46
    out = []
    n = int(at(d, 3, 5))
    # The first V splits the run round its tip; the second gathers it again, its mouth at
    # the bottom left wide open so it is a bend, never a trap.
    tip = rng.uniform(-1.0, 1.0)
    for i in range(n):
        out.append(tree(tip - 0.3 - i * 1.0, -8.0 - i * 1.7))
        out.append(tree(tip + 0.3 + i * 1.0, -8.0 - i * 1.7))
    mouth = at(d, 4.0, 3.0)
    for i in range(n - 1):
        out.append(tree(-mouth / 2 - 0.6 - (n - 2 - i) * 1.0, -26.0 - i * 1.7))
        out.append(tree(mouth / 2 + 0.6 + (n - 2 - i) * 1.0, -26.0 - i * 1.7))
    out += coin_line(0, 0, -30, -40, step=2.5)
    return layout(f"tree_wedge_{d}", L, out)


def bush_garden(d):
    """Bushes in loose clumps of two, any of them may turn out a young tree or a rock."""
    L = 42
    out = []
    z = -6.0
    xs = [-3.5, 1.5, -0.5, 3.6, -2.6, 2.4]
    for i in range(int(at(d, 4, 6))):
        cx = xs[i % len(xs)]
        out.append(rec("bush", cx, z, yaw=True))
        out.append(rec("bush", cx + 1.2, z - 0.9, yaw=True))
        z -= at(d, 7.0, 5.5)
    return layout(f"bush_garden_{d}", L, out, fill="fillrandomFromLIst", allowed=["bush", "bush", "tree2", "rock1"])


def lone_giants(d):
    """Open snow with a few great boulders and stone circles standing alone."""
    L = 44
    spots = [(-2.6, -10.0, "Rock3Big"), (2.4, -19.0, "RockCircle"), (-1.0, -29.0, "Rock3Big"), (2.8, -37.0, "Rock3Big")]
    out = [rec(k, x, z, lean=False) for (x, z, k) in spots[: int(at(d, 3, 4))]]
    out += coin_line(2.0, -2.6, -12, -26, step=2.5)
    return layout(f"lone_giants_{d}", L, out)


def bush_line(d):
    """Bushes in long diagonal lines, like hedges: cross where a line breaks."""
    L = 44
    out = []
    for k, (x0, x1, z0) in enumerate(((-5.0, 3.0, -8.0), (5.0, -3.0, -26.0))):
        n = int(at(d, 5, 7))
        skip = rng.randrange(1, n - 1)
        for i in range(n):
            if i != skip:
                out.append(rec("bush", lerp(x0, x1, i / (n - 1)), z0 - i * 1.4, yaw=True))
    return layout(f"bush_line_{d}", L, out)


# ---- set 2: rock garden ------------------------------------------------------------------

def boulder_slalom(d):
    L = 46
    out = []
    z, side = -7.0, rng.choice([-1, 1])
    while z > -L + 6:
        out.append(rec("Rock3Big", side * at(d, 2.6, 1.6), z, lean=False))
        out.append(rec("rock1", side * 4.3, z - 1.0, yaw=True))
        out += coin_line(-side * 2.2, -side * 2.2, z + 1, z - 2, step=1.5)
        side = -side
        z -= at(d, 11.0, 8.0)
    return layout(f"boulder_slalom_{d}", L, out)


def rubble_lanes(d):
    """Three lanes between two lines of small rocks; now and then a line breaks to let
    the skier change lanes."""
    L = 46
    out = []
    lines = (-1.7, 1.7)
    z = -5.0
    step = at(d, 3.4, 2.4)
    breaks = {int(rng.uniform(2, 5)), int(rng.uniform(6, 9)), int(rng.uniform(10, 13))}
    i = 0
    while z > -L + 4:
        for k, x in enumerate(lines):
            if i in breaks and (k == i % 2):
                continue
            out.append(rec("rock1", x + rng.uniform(-0.1, 0.1), z, yaw=True))
        if i % 3 == 0:
            out.append(coin(rng.choice([-3.6, 0.0, 3.6]), z - step / 2))
        z -= step
        i += 1
    return layout(f"rubble_lanes_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "rock2"] if d >= 4 else ["rock1"])


def stone_circles(d):
    """Flat stone circles with a coin ring inside... round them, not through them."""
    L = 44
    out = []
    z = -8.0
    xs = [-2.4, 2.6, -0.6, 2.8, -2.8]
    for i in range(int(at(d, 3, 5))):
        cx = xs[i % len(xs)]
        out.append(rec("RockCircle", cx, z, lean=False))
        other = 3.9 if cx < 0 else -3.9
        out += coin_line(other, other, z + 2, z - 2, step=2)
        z -= at(d, 11.0, 7.6)
    return layout(f"stone_circles_{d}", L, out)


def rock_scatter(d):
    """Staggered rocks of any size, rows of three and rows of two by turns."""
    L = 42
    out = []
    step = at(d, 8.0, 5.6)
    spread = 3.3
    z, shift = -5.0, 0
    while z > -L + 5:
        xs = [-spread, 0.0, spread] if not shift else [-spread / 2, spread / 2]
        for x in xs:
            out.append(rec("rock1", x + rng.uniform(-0.1, 0.1), z, yaw=True))
        shift ^= 1
        z -= step
    return layout(f"rock_scatter_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "bush"] + (["rock2"] if d >= 5 else []))


def rock_diamonds(d):
    """Diamonds of four rocks left and right by turns: pass each on its inner side and
    swing across to the next; the coins show the line."""
    L = 48
    out = []
    centres = [-2.0, 2.2, -1.0, 2.0][: int(at(d, 3, 4))]
    r = at(d, 2.3, 1.8)
    step = at(d, 14.0, 11.0)
    passes = []
    for i, cx in enumerate(centres):
        z = -7.0 - i * step
        for (dx, dz) in ((0, r), (r + 0.3, 0), (0, -r), (-r - 0.3, 0)):
            out.append(rec("rock1", cx + dx, z + dz, yaw=True))
        passes.append((cx + (r + 1.9) * (1 if cx < 0 else -1), z))
    for (x0, z0), (x1, z1) in zip(passes, passes[1:] + [(passes[-1][0], passes[-1][1] - 6)]):
        out += coin_line(x0, x1, z0 + 1, z1 + 1, step=2.2)
    return layout(f"rock_diamonds_{d}", L, out, candidates=passes[:2], only_candidates=True)


def rock_walls(d):
    """Walls of rocks across the slope, each with one gap, the gaps zigzagging."""
    L = 44
    out = []
    z = -6.0
    gap = at(d, 3.6, 2.3)
    g = rng.choice([-3.0, 3.0])
    while z > -L + 5:
        x = -5.2
        while x <= 5.3:
            if abs(x - g) > gap / 2 + 0.7:
                out.append(rec("rock1", x, z + rng.uniform(-0.2, 0.2), yaw=True))
            x += 1.3
        out.append(coin(g, z))
        g = -g * rng.uniform(0.4, 1.0)
        z -= at(d, 10.0, 7.0)
    return layout(f"rock_walls_{d}", L, out)


# ---- set 3: fence country ----------------------------------------------------------------

def fence_run(x0, x1, z, kind="fence"):
    """Fence sections covering x0..x1 exactly (the last one overlaps its neighbour)."""
    w = 4.0 if kind == "fenceDouble" else 2.0
    out = []
    if x1 - x0 < w - 1e-6:
        return out
    x = x0 + w / 2
    while x + w / 2 < x1 - 1e-6:
        out.append(rec(kind, x, z, lean=False))
        x += w
    out.append(rec(kind, x1 - w / 2, z, lean=False))
    return out


def fence_row(gx, gap, z, kind="fence"):
    """From wall to wall but for one gap: no false opening beside a wall."""
    return fence_run(-6.0, gx - gap / 2, z, kind) + fence_run(gx + gap / 2, 6.0, z, kind)


def fence_rows(d):
    L = 46
    out = []
    z = -6.0
    gap = at(d, 3.4, 2.0)
    gx = 0.0
    while z > -L + 6:
        gx = rng.choice([g for g in (-3.2, -1.6, 0.0, 1.6, 3.2) if abs(g - gx) > 1])
        out += fence_row(gx, gap, z, "fenceDouble" if d % 2 == 0 and abs(gx) < 1 else "fence")
        out += [coin(gx, z + 1.8), coin(gx, z - 1.8)]
        z -= at(d, 10.0, 7.2)
    return layout(f"fence_rows_{d}", L, out)


def fence_chicane(d):
    """Fences from one wall past the middle, then from the other: a zigzag."""
    L = 46
    out = []
    z = -6.0
    reach = at(d, -0.5, 1.6)
    side = rng.choice([-1, 1])
    while z > -L + 6:
        if side < 0:
            out += fence_run(-6.0, reach, z)
            out.append(coin(reach + 2.0, z))
        else:
            out += fence_run(-reach, 6.0, z)
            out.append(coin(-reach - 2.0, z))
        side = -side
        z -= at(d, 11.0, 7.5)
    return layout(f"fence_chicane_{d}", L, out)


def fence_corral(d):
    """A funnel of fences narrowing to one gate in the middle, then opening again."""
    L = 46
    out = []
    gate = at(d, 3.4, 2.2)
    for i, z in enumerate((-6.0, -13.0, -20.0)):
        w = 6.0 - i * ((6.0 - gate / 2 - 0.1) / 2)
        out += fence_run(-6.0, -w + 0.0, z) if w < 5.0 else []
        out += fence_run(w, 6.0, z) if w < 5.0 else []
    out += fence_row(0.0, gate, -27.0, "fenceDouble" if d >= 6 else "fence")
    out += coin_line(0, 0, -22, -32, step=2.5)
    # Posts below the gate send the skier left or right.
    out.append(rec("fence", 0.0, -36.0, lean=False))
    return layout(f"fence_corral_{d}", L, out, candidates=[(0.0, -31.0)])


def fence_posts(d):
    """Short fences dotted over the slope; the fill turns all of them into one kind."""
    L = 44
    out = []
    z = -6.0
    row = 0
    while z > -L + 5:
        xs = (-3.0, 3.0) if row % 2 == 0 else (0.0,)
        if d >= 7 and row % 2 == 1:
            xs = (-5.0, 0.5)  # the outer post meets the wall: no false opening beside it
        for x in xs:
            out.append(rec("fence", x, z, lean=False))
        row += 1
        z -= at(d, 7.0, 5.2)
    return layout(f"fence_posts_{d}", L, out, fill="fillSingleFromList", allowed=["fence", "rock1", "bush"])


def fence_maze(d):
    """Staggered fence pieces: a path that bends three times."""
    L = 48
    out = []
    gap = at(d, 3.4, 2.2)
    path = [-2.2, 0.4, 2.6, 0.2, -2.4]
    for i, z in enumerate(range(-6, -L + 6, -int(at(d, 12, 9)))):
        gx = path[i % len(path)]
        out += fence_row(gx, gap, float(z))
        if i % 2 == 0:
            out.append(rec("bush", gx + (2.5 if gx < 0 else -2.5), float(z) - 4.0, yaw=True))
    return layout(f"fence_maze_{d}", L, out)


def twin_gaps(d):
    """Fence rows with two gaps: the coin side or the safe side."""
    L = 46
    out = []
    gap = at(d, 2.8, 1.9)
    for i, z in enumerate(range(-7, -L + 6, -int(at(d, 11, 8)))):
        a, b = (-3.2, 1.4) if i % 2 == 0 else (-1.2, 3.2)
        out += fence_run(-6.0, a - gap / 2, float(z)) + fence_run(a + gap / 2, b - gap / 2, float(z)) + fence_run(b + gap / 2, 6.0, float(z))
        out.append(coin(a if i % 2 else b, float(z) + 1.5))
    return layout(f"twin_gaps_{d}", L, out)


# ---- set 4: slalom -----------------------------------------------------------------------

def slalom_gates(d):
    L = 46
    out = []
    swing = at(d, 2.0, 3.3)
    half = at(d, 1.9, 1.3)
    z, side = -6.0, 1
    while z > -L + 5:
        cx = side * swing
        flag = "FlagRed" if side > 0 else "FlagBlue"
        out.append(rec(flag, cx - half - 0.6, z, lean=False, preserve=True))
        out.append(rec(flag, cx + half + 0.6, z, lean=False, preserve=True))
        out.append(coin(cx, z + 1.2))
        side, z = -side, z - at(d, 9.0, 6.5)
    return layout(f"slalom_gates_{d}", L, out)


def gate_pairs(d):
    """Two gates abreast: red on the left, blue on the right; bushes between the pairs."""
    L = 46
    out = []
    half = at(d, 1.4, 1.05)
    z = -7.0
    while z > -L + 6:
        for cx, flag in ((-2.8, "FlagRed"), (2.8, "FlagBlue")):
            out.append(rec(flag, cx - half - 0.6, z, lean=False, preserve=True))
            out.append(rec(flag, cx + half + 0.6, z, lean=False, preserve=True))
        out.append(coin(rng.choice([-2.8, 2.8]), z + 1.5))
        out.append(rec("bush", rng.choice([-1, 1]) * rng.uniform(0, 2.5), z - at(d, 5.0, 4.0), yaw=True))
        z -= at(d, 10.0, 8.0)
    return layout(f"gate_pairs_{d}", L, out)


def flag_forest(d):
    """Flags of both colours dotted like trees, coins threading between them."""
    L = 44
    out, tries = [], 0
    spacing = at(d, 4.8, 3.4)
    while tries < 400:
        tries += 1
        x, z = rng.uniform(-4.8, 4.8), rng.uniform(-L + 4, -4)
        if all(math.hypot(x - r["offset"][0], z - r["offset"][2]) > spacing for r in out):
            out.append(rec(rng.choice(["FlagRed", "FlagBlue"]), x, z, lean=False, preserve=True))
    return layout(f"flag_forest_{d}", L, out)


def flag_chicane(d):
    """Flags hung on the ends of fences: a gate at one wall, then at the other."""
    L = 46
    out = []
    side = rng.choice([-1, 1])
    for z in range(-7, -L + 6, -int(at(d, 12, 9))):
        g = side * at(d, 2.0, 3.0)
        gap = at(d, 3.4, 2.3)
        out += fence_row(g, gap, float(z))
        flag = "FlagRed" if side > 0 else "FlagBlue"
        # The flag marks the gate, on the fence's end beside it.
        out.append(rec(flag, g - side * (gap / 2 + 0.9), float(z) - 0.5, lean=False, preserve=True))
        out.append(coin(g, float(z) + 1.6))
        side = -side
    return layout(f"flag_chicane_{d}", L, out)


def giant_slalom(d):
    """Wide turns: gates far apart, the outside of each turn lined by bushes and trees."""
    L = 50
    out = []
    z, side = -7.0, rng.choice([-1, 1])
    while z > -L + 6:
        cx = side * at(d, 2.6, 3.2)
        flag = "FlagRed" if side > 0 else "FlagBlue"
        out.append(rec(flag, cx - 2.0, z, lean=False, preserve=True))
        out.append(rec(flag, cx + 2.0, z, lean=False, preserve=True))
        out.append(tree(side * 5.3, z - 3.0))
        out.append(rec("bush", -side * 0.6, z - 5.5, yaw=True))
        out += coin_line(cx, -cx * 0.4, z + 1, z - 5, step=2.0)
        side, z = -side, z - at(d, 13.0, 10.0)
    return layout(f"giant_slalom_{d}", L, out)


# ---- set 5: groomer country between the groomers -------------------------------------------

def groomer_yard(d):
    """A yard of fences and rocks by the track where the groomers come out."""
    L = 42
    out = fence_run(-6.0, -2.0, -8.0) + fence_run(2.0, 6.0, -16.0)
    out += [rec("rock2", -3.4, -24.0, yaw=True), rec("rock2", 3.2, -28.0, yaw=True), rec("rock1", 0.0, -33.0, yaw=True)]
    if d >= 6:
        out += fence_run(-6.0, -3.0, -36.0)
    out += coin_line(0, 3, -6, -14, step=2.0) + coin_line(-3, 0, -18, -26, step=2.0)
    return layout(f"groomer_yard_{d}", L, out)


def snowbank_bends(d):
    """Rocks and bushes in bends along the walls, like a groomed track's banks."""
    L = 44
    out = []
    for z in range(-5, -L + 4, -4):
        w = 3.9 + 0.9 * math.sin(z / 6.0) - at(d, 0, 0.6)
        out.append(rec("bush" if (z // 4) % 2 else "rock1", -w - 0.7, float(z), yaw=True))
        out.append(rec("rock1" if (z // 4) % 2 else "bush", w + 0.7, float(z) - 2, yaw=True))
    out += coin_line(-1.5, 1.5, -8, -38, step=3.0)
    return layout(f"snowbank_bends_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "bush", "tree2"])


# ---- random fill -------------------------------------------------------------------------

def scatter(d):
    """A few objects of any static kind: each may turn out as large as a double fence."""
    L = 40
    out = []
    z, side = -6.0, rng.choice([-1, 1])
    while z > -L + 6:
        # Any kind may come: even a double fence here leaves a usable way by the wall.
        out.append(rec("tree1", side * 2.2, z, lean=False))
        side = -side
        z -= at(d, 11.0, 8.5)
    return layout(f"scatter_{d}", L, out, fill="random")


# ---- set 6: weaving skiers on splines -----------------------------------------------------

def spline_lane(x, z, length, weave, duration):
    pts = []
    for s in range(7):
        t = s / 6
        pts.append([round(weave * math.sin(t * math.pi * 2), 2), 0, round(-t * length, 2)])
    return {"id": 0, "target": "SkiDude", "offset": [x, 0, z], "rotation": IDENTITY, "points": pts, "duration": duration}


def skidude_lanes(d):
    L = 46
    splines = [spline_lane(-3.4, -6, 32, 0.7, round(at(d, 6.0, 4.0), 2))]
    if d >= 6:
        splines.append(spline_lane(3.4, -10, 28, 0.7, round(at(d, 5.0, 3.5), 2)))
    out = coin_line(0.0, 0.0, -5, -40, step=2.5) + [tree(5.4, -20.0), tree(-5.4, -40.0)]
    return layout(f"skidude_lanes_{d}", L, out, splines=splines)


def skidude_cross(d):
    """Two weaving skiers whose paths cross in the middle of the piece."""
    L = 46
    a = {"id": 0, "target": "SkiDude", "offset": [-3.6, 0, -6], "rotation": IDENTITY,
         "points": [[0, 0, 0], [0.5, 0, -8], [2.2, 0, -14], [3.6, 0, -22], [5.0, 0, -30], [6.6, 0, -32], [7.2, 0, -34]],
         "duration": round(at(d, 6.5, 4.5), 2)}
    b = {"id": 1, "target": "SkiDude", "offset": [3.6, 0, -8], "rotation": IDENTITY,
         "points": [[0, 0, 0], [-0.5, 0, -8], [-2.2, 0, -14], [-3.6, 0, -22], [-5.0, 0, -28], [-6.6, 0, -30], [-7.2, 0, -32]],
         "duration": round(at(d, 7.0, 5.0), 2)}
    out = [tree(-5.4, -12.0), tree(5.4, -30.0)]
    # The pickup waits above the crossing, before either skier's path.
    return layout(f"skidude_cross_{d}", L, out, splines=[a, b], candidates=[(0.0, -3.2)])


# ---- special pieces ------------------------------------------------------------------------

def groomers_cross(d):
    """Groomers driving across from the walls, slow, one or two at a time. They stand 10
    units further down than their points; the free run after them keeps them out of the
    next piece."""
    alts = [
        {"points": [{"position": [-4.4, 0, 0], "rotation": FACE_RIGHT}]},
        {"points": [{"position": [4.4, 0, -2], "rotation": FACE_LEFT}]},
    ]
    if d >= 3:
        alts.append({"points": [{"position": [-4.4, 0, 0], "rotation": FACE_RIGHT}, {"position": [4.4, 0, -16], "rotation": FACE_LEFT}]})
    if d >= 5:
        alts.append({"points": [{"position": [4.4, 0, 0], "rotation": FACE_LEFT}, {"position": [-4.4, 0, -12], "rotation": FACE_RIGHT},
                                {"position": [4.4, 0, -24], "rotation": FACE_LEFT}]})
    return {"kind": "SnowCatPiece", "useRandom": True, "emprySpaceAfterLast": 14, "alternatives": alts}


def groomers_convoy(d):
    """Groomers working their way up the slope towards the skier, staggered."""
    alts = [
        {"points": [{"position": [-2.8, 0, 0]}, {"position": [2.8, 0, -10]}]},
        {"points": [{"position": [0.0, 0, 0]}, {"position": [-3.4, 0, -9]}, {"position": [3.4, 0, -18]}]},
    ]
    if d >= 6:
        alts.append({"points": [{"position": [-3.4, 0, 0]}, {"position": [3.4, 0, 0]}, {"position": [0.0, 0, -12]}]})
    return {"kind": "SnowCatPiece", "useRandom": True, "emprySpaceAfterLast": 14, "alternatives": alts}


def groomers_random(d):
    n = int(at(d, 2, 5))
    zs = [round(i * at(d, 14.0, 10.0), 1) for i in range(n)]
    # The first groomers keep to the sides and leave the middle lane free.
    xs = [-3.4, 3.4] if d < 4 else [-3.4, 0.0, 3.4]
    return {"kind": "SnowCatPiece2", "xPositions": xs, "zPositions": zs, "usexRandomPositions": d >= 7,
            "emptySpaceAfterLast": 15, "minSpeed": 0.7, "maxSpeed": round(at(d, 1.6, 3.0), 1)}


def enemy_line(d, style):
    curves = {
        "sway": [[[0, -0.5], [0.5, 0.5], [1, -0.5]]],
        "snake": [[[0, -0.7], [0.25, 0.0], [0.5, 0.7], [0.75, 0.0], [1, -0.7]]],
        "drift": [[[0, -0.9], [1, 0.9], [2, -0.9]], [[0, 0.9], [1, -0.9], [2, 0.9]]],
    }[style]
    count = {"sway": int(at(d, 2, 4)), "snake": int(at(d, 3, 5)), "drift": int(at(d, 2, 4))}[style]
    gap = at(d, 9.0, 6.5)
    return {"kind": "SkiTestPiece", "count": count, "minoffset": -round(gap + 1, 1), "maxoffset": -round(gap, 1),
            "sameOffsetOnAll": style != "drift", "minTimeOffset": 0.15, "maxTimeOffset": 0.45,
            "sameTimeOffsetOnAll": style == "snake", "minXSpeed": 0.12, "maxXSpeed": round(at(d, 0.16, 0.25), 2),
            "sameXSpeedOnAll": True, "curves": curves, "sameCurveOnAll": style != "drift",
            "relativeSpeedToPlayer": 0.5, "emptyAfterLast": 10}


def yeti(attacks):
    return {"kind": "YetiPiece", "attackCount": attacks}


# ---- sets ------------------------------------------------------------------------------

def empty(length):
    return {"kind": "LevelPieceEmpty", "pieceLength": round(length, 1)}


def grid(d, cols, kinds, same, length=50):
    return {"kind": "GridGeneratePiece", "rowXPositions": cols, "allowedObjects": kinds, "fillWithSameObject": same,
            "minZoffset": round(at(d, 7.0, 5.0), 1), "maxZoffset": round(at(d, 9.5, 7.0), 1), "generateLength": length,
            "circleRadius": round(at(d, 0.3, 0.5), 2)}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=1) + "\n")


LISTS = {}


def premade(name, d, designs, kind="PremadeLevelPiece"):
    """A piece choosing among layouts of the given designs, made at difficulty d."""
    key = f"{name}_{d}"
    if key not in LISTS:
        LISTS[key] = []
        FARTHEST_FIRST[0] = kind == "PremadeLevelPieceWithSplines"
        for f in designs:
            l = f(d)
            # "<design>_<d>@<list>": names are unique across lists; the design is before "_<d>@".
            l["name"] = f"{l['name']}@{name}"
            LISTS[key].append(l)
        FARTHEST_FIRST[0] = False
    return {"kind": kind, "layouts": f"LevelData/Layouts/{key}"}


def set_pieces(n, d):
    """The pieces of set n at difficulty d. Each set has its own character; no design list
    is used twice in a set, and a design sits in few lists, so a player meets many."""
    if n == 1:
        return [empty(at(d, 20, 12)), premade("meadow", d, [coin_meadow, glade]), grid(d, [-3.2, 0.0, 3.2], ["tree1", "tree2"], True),
                premade("forest", d, [avenue, islands]), empty(8), premade("forest_b", d, [birch_gates, tree_wedge]),
                premade("scatter", d, [scatter, bush_garden], "PremadeLevelPieceWithSplines"), premade("rows", d, [forest_rows, glade])]
    if n == 2:
        return [empty(at(d, 14, 10)), premade("rocks", d, [boulder_slalom, stone_circles]),
                premade("rock_fill", d, [rock_scatter, lone_giants], "PremadeLevelPieceWithSplines"), groomers_cross(d),
                premade("rocks_b", d, [rubble_lanes, rock_diamonds]), grid(d, [-2.8, 2.8], ["rock1", "bush"], False, 45),
                groomers_random(d), premade("rocks_c", d, [rock_walls, boulder_slalom])]
    if n == 3:
        return [empty(at(d, 12, 8)), premade("fences", d, [fence_rows, twin_gaps]),
                premade("posts", d, [fence_posts, bush_line], "PremadeLevelPieceWithSplines"), enemy_line(d, "sway"),
                premade("fences_b", d, [fence_chicane, fence_corral]), groomers_random(d), premade("fences_c", d, [fence_maze, fence_rows]),
                grid(d, [-3.0, 0.0, 3.0], ["rock1", "bush"], True, 40), premade("forest", d, [islands, avenue])]
    if n == 4:
        return [empty(at(d, 12, 8)), premade("slalom", d, [slalom_gates, gate_pairs]), premade("slalom_b", d, [flag_forest, giant_slalom]),
                enemy_line(d, "sway"), groomers_cross(d), premade("slalom_c", d, [flag_chicane, slalom_gates]),
                grid(d, [-2.6, 2.6], ["bush"], True, 36), yeti(1), premade("slalom_d", d, [gate_pairs, giant_slalom]),
                premade("bushes", d, [bush_garden, lone_giants], "PremadeLevelPieceWithSplines")]
    if n == 5:
        return [empty(at(d, 12, 8)), premade("yard", d, [groomer_yard, snowbank_bends]), groomers_convoy(d),
                premade("fences", d, [twin_gaps, fence_corral]), groomers_cross(d), groomers_random(d),
                premade("yard_b", d, [snowbank_bends, rock_diamonds]), grid(d, [-3.0, 0.0, 3.0], ["rock1", "rock2"], False, 40),
                enemy_line(d, "snake"), premade("posts", d, [fence_posts, rock_scatter], "PremadeLevelPieceWithSplines"), groomers_convoy(d), yeti(1)]
    if n == 6:
        return [empty(at(d, 12, 8)), premade("lanes", d, [skidude_lanes, skidude_cross]), enemy_line(d, "snake"),
                premade("forest", d, [tree_wedge, birch_gates]), yeti(1), enemy_line(d, "drift"), groomers_random(d),
                premade("lanes_b", d, [skidude_cross, skidude_lanes]), enemy_line(d, "sway"),
                premade("mixed", d, [flag_forest, stone_circles]), grid(d, [-3.2, 0.0, 3.2], ["tree1", "tree2"], True, 40),
                premade("bushes", d, [bush_line, scatter], "PremadeLevelPieceWithSplines")]
    if n == 7:
        return [empty(at(d, 10, 8)), premade("tunnel", d, [tree_tunnel, forest_rows]), premade("forest", d, [glade, avenue]), yeti(2),
                premade("tunnel_b", d, [tree_tunnel, islands]), grid(d, [-3.4, 0.0, 3.4], ["tree1", "tree2", "bush"], False),
                enemy_line(d, "drift"), groomers_convoy(d), premade("hedges", d, [bush_line, bush_garden], "PremadeLevelPieceWithSplines"),
                premade("forest_b", d, [forest_rows, tree_wedge]), yeti(2)]
    return [empty(8), premade("finale_a", d, [forest_rows, rock_walls, fence_maze]), groomers_random(d),
            premade("finale_b", d, [slalom_gates, fence_chicane, boulder_slalom]), enemy_line(d, "snake"),
            premade("finale_c", d, [tree_tunnel, gate_pairs, rubble_lanes]), groomers_convoy(d),
            premade("finale_d", d, [scatter, rock_scatter, fence_posts], "PremadeLevelPieceWithSplines"), premade("lanes", d, [skidude_lanes, skidude_cross]),
            grid(d, [-3.4, 0.0, 3.4], ["tree1", "rock1", "bush"], False, 45), yeti(2),
            premade("finale_e", d, [giant_slalom, twin_gaps, rock_diamonds])]


def main():
    for n in range(1, 9):
        pieces = set_pieces(n, n)
        late = set_pieces(n, 8 + n)
        write(os.path.join(OUT, f"{n}.json"), {"maxSpeed": 10, "pieces": pieces, "latePieces": late})
    old = os.path.join(OUT, "Layouts")
    if os.path.isdir(old):
        for f in os.listdir(old):
            os.remove(os.path.join(old, f))
    for name, items in LISTS.items():
        write(os.path.join(OUT, "Layouts", f"{name}.json"), {"instructions": items})
    designs = {l["name"].split("@")[0].rsplit("_", 1)[0] for items in LISTS.values() for l in items}
    total = sum(len(v) for v in LISTS.values())
    print(f"wrote {total} layouts of {len(designs)} designs in {len(LISTS)} lists and 8 sets to {OUT}")


if __name__ == "__main__":
    main()
