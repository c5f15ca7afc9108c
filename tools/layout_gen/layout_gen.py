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
    def crowded(x, z):
        # Squeezed between two obstacles, a pickup is out of reach at speed.
        near = [r for r in records if r["target"] != "coin" and math.hypot(x - r["offset"][0], z - r["offset"][2]) < 3.2]
        return len(near) >= 2
    pts = [(x, z) for (x, z) in pts if (x, z) in (candidates or []) or not crowded(x, z)]
    good = [(x, z) for (x, z) in pts
            if ((x, z) in (candidates or []) or clearance(x, z, records, fill, allowed, splines) > (1.3 if (x, z) in coins and fill != "keepOriginals" else 1.8))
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
        # A fence taken out of a row would leave a false gap: trees and rocks go first.
        loose = [r for r in rs if not r["target"].startswith("fence")]
        pool = coins or loose or rs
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
    L = 57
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
    L = 62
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
    L = 60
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
    L = 52
    out = [coin(3.2 * math.sin(i / 3.0), -4 - i * 2.2) for i in range(16)]
    for z, x in ((-10, -4.0), (-18, 4.2), (-26, -3.8), (-33, 3.9)):
        out.append(rec("bush", x, z, yaw=True))
    if d >= 4:
        out += [rec("bush", 0.0, -22.0, yaw=True)]
    return layout(f"coin_meadow_{d}", L, out)


def birch_gates(d):
    """Pairs of trees make gates; the gate moves left, centre, right."""
    L = 57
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
    L = 60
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
    L = 57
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
    L = 60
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
    L = 55
    out = []
    z = -6.0
    xs = [-3.5, 1.5, -0.5, 3.6, -2.6, 2.4]
    for i in range(int(at(d, 4, 6))):
        cx = xs[i % len(xs)]
        out.append(rec("bush", cx, z, yaw=True))
        out.append(rec("bush", cx + 1.2, z - 0.9, yaw=True))
        z -= at(d, 9.0, 7.0)
    return layout(f"bush_garden_{d}", L, out, fill="fillrandomFromLIst", allowed=["bush", "bush", "tree2", "rock1"])


def lone_giants(d):
    """Open snow with a few great boulders and stone circles standing alone."""
    L = 57
    spots = [(-2.6, -10.0, "Rock3Big"), (2.4, -19.0, "RockCircle"), (-1.0, -29.0, "Rock3Big"), (2.8, -37.0, "Rock3Big")]
    out = [rec(k, x, z, lean=False) for (x, z, k) in spots[: int(at(d, 3, 4))]]
    out += coin_line(2.0, -2.6, -12, -26, step=2.5)
    return layout(f"lone_giants_{d}", L, out)


def bush_line(d):
    """Bushes in long diagonal lines, like hedges: cross where a line breaks."""
    L = 57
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
    L = 60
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
    L = 60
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
    L = 57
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
    L = 55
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
    L = 62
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
    L = 57
    out = []
    z = -11.0
    gap = at(d, 3.6, 2.3)
    g = rng.choice([-3.0, 3.0])
    while z > -L + 5:
        x = -5.2
        while x <= 5.3:
            if abs(x - g) > gap / 2 + 0.7:
                out.append(rec("rock1", x, z + rng.uniform(-0.2, 0.2), yaw=True))
            x += 1.3
        out.append(coin(g, z))
        g = -g * rng.uniform(0.3, 0.7)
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
    L = 60
    out = []
    z = -12.0
    gap = at(d, 3.4, 2.0)
    gx = 0.0
    while z > -L + 6:
        # The next gap is never further across than a skier steers comfortably in a row's
        # spacing: the bot's deaths showed the full swing from wall to wall is a guess.
        reach = 0.45 * at(d, 10.0, 7.2)
        # The first gap is near the middle: reached from anywhere the last piece left the skier.
        first = z > -13
        gx = rng.choice([g for g in (-3.2, -1.6, 0.0, 1.6, 3.2) if (abs(g) < 2 if first else 1 < abs(g - gx) <= reach)])
        out += fence_row(gx, gap, z, "fenceDouble" if d % 2 == 0 and abs(gx) < 1 else "fence")
        out += [coin(gx, z + 1.8), coin(gx, z - 1.8)]
        z -= at(d, 10.0, 7.2)
    return layout(f"fence_rows_{d}", L, out)


def fence_chicane(d):
    """Fences from one wall past the middle, then from the other: a zigzag."""
    L = 60
    out = []
    z = -13.0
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
    L = 60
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
    L = 57
    out = []
    z = -9.0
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
    L = 62
    out = []
    gap = at(d, 3.4, 2.2)
    path = [0.4, 2.6, 0.2, -2.4, -0.4]
    for i, z in enumerate(range(-12, -L + 6, -int(at(d, 12, 9)))):
        gx = path[i % len(path)]
        out += fence_row(gx, gap, float(z))
        if i % 2 == 0:
            out.append(rec("bush", gx + (2.5 if gx < 0 else -2.5), float(z) - 4.0, yaw=True))
    return layout(f"fence_maze_{d}", L, out)


def twin_gaps(d):
    """Fence rows with two gaps: the coin side or the safe side."""
    L = 60
    out = []
    gap = at(d, 2.8, 1.9)
    for i, z in enumerate(range(-11, -L + 6, -int(at(d, 11, 8)))):
        a, b = (-3.2, 1.4) if i % 2 == 0 else (-1.2, 3.2)
        out += fence_run(-6.0, a - gap / 2, float(z)) + fence_run(a + gap / 2, b - gap / 2, float(z)) + fence_run(b + gap / 2, 6.0, float(z))
        out.append(coin(a if i % 2 else b, float(z) + 1.5))
    return layout(f"twin_gaps_{d}", L, out)


# ---- set 4: slalom -----------------------------------------------------------------------

def slalom_gates(d):
    L = 60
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
    L = 60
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
    L = 57
    out, tries = [], 0
    spacing = at(d, 5.6, 4.4)
    while tries < 400:
        tries += 1
        x, z = rng.uniform(-4.8, 4.8), rng.uniform(-L + 4, -4)
        if all(math.hypot(x - r["offset"][0], z - r["offset"][2]) > spacing for r in out):
            out.append(rec(rng.choice(["FlagRed", "FlagBlue"]), x, z, lean=False, preserve=True))
    return layout(f"flag_forest_{d}", L, out)


def flag_chicane(d):
    """Flags hung on the ends of fences: a gate at one wall, then at the other."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    for z in range(-12, -L + 6, -int(at(d, 12, 9))):
        # From one side's gate to the other's is under half the row spacing across.
        g = side * at(d, 1.5, 2.2)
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
    L = 65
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
    L = 55
    out = fence_run(-6.0, -2.0, -8.0) + fence_run(2.0, 6.0, -16.0)
    out += [rec("rock2", -3.4, -24.0, yaw=True), rec("rock2", 3.2, -28.0, yaw=True), rec("rock1", 0.0, -33.0, yaw=True)]
    if d >= 6:
        out += fence_run(-6.0, -3.0, -36.0)
    out += coin_line(0, 3, -6, -14, step=2.0) + coin_line(-3, 0, -18, -26, step=2.0)
    return layout(f"groomer_yard_{d}", L, out)


def snowbank_bends(d):
    """Rocks and bushes in bends along the walls, like a groomed track's banks."""
    L = 57
    out = []
    for z in range(-5, -L + 4, -4):
        w = 3.9 + 0.9 * math.sin(z / 6.0) - at(d, 0, 0.6)
        x = min(w + 0.7, 5.0)
        out.append(rec("bush" if (z // 4) % 2 else "rock1", -x, float(z), yaw=True))
        out.append(rec("rock1" if (z // 4) % 2 else "bush", x, float(z) - 2, yaw=True))
    out += coin_line(-1.5, 1.5, -8, -38, step=3.0)
    return layout(f"snowbank_bends_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "bush", "tree2"])


# ---- random fill -------------------------------------------------------------------------

def scatter(d):
    """A few objects of any static kind: each may turn out as large as a double fence."""
    L = 52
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
    L = 60
    splines = [spline_lane(-3.4, -6, 32, 0.7, round(at(d, 6.0, 4.0), 2))]
    if d >= 6:
        splines.append(spline_lane(3.4, -10, 28, 0.7, round(at(d, 5.0, 3.5), 2)))
    out = coin_line(0.0, 0.0, -5, -40, step=2.5) + [tree(5.4, -20.0), tree(-5.4, -40.0)]
    return layout(f"skidude_lanes_{d}", L, out, splines=splines)


def skidude_cross(d):
    """Two weaving skiers whose paths cross in the middle of the piece."""
    L = 60
    a = {"id": 0, "target": "SkiDude", "offset": [-3.6, 0, -6], "rotation": IDENTITY,
         "points": [[0, 0, 0], [0.5, 0, -8], [2.2, 0, -14], [3.6, 0, -22], [5.0, 0, -30], [6.6, 0, -32], [7.2, 0, -34]],
         "duration": round(at(d, 6.5, 4.5), 2)}
    b = {"id": 1, "target": "SkiDude", "offset": [3.6, 0, -8], "rotation": IDENTITY,
         "points": [[0, 0, 0], [-0.5, 0, -8], [-2.2, 0, -14], [-3.6, 0, -22], [-5.0, 0, -28], [-6.6, 0, -30], [-7.2, 0, -32]],
         "duration": round(at(d, 7.0, 5.0), 2)}
    out = [tree(-5.4, -12.0), tree(5.4, -30.0)]
    # The pickup waits above the crossing, before either skier's path.
    return layout(f"skidude_cross_{d}", L, out, splines=[a, b], candidates=[(0.0, -3.2)])


# ---- coin breathers: open snow, coins only, a moment to breathe between the obstacles ----

def coin_snake(d):
    """One long S of coins from wall to wall."""
    L = 30
    amp = at(d, 2.6, 3.8)
    out = [coin(amp * math.sin(i / 2.4), -3 - i * 1.9) for i in range(14)]
    return layout(f"coin_snake_{d}", L, out)


def coin_fork(d):
    """A line that splits round nothing and joins again: both ways pay the same."""
    L = 30
    out = coin_line(0, 0, -3, -8, step=2.5)
    for side in (-1, 1):
        out += [coin(side * 3.0 * math.sin(math.pi * i / 6), -9 - i * 2.0) for i in range(1, 6)]
    out += coin_line(0, 0, -22, -27, step=2.5)
    return layout(f"coin_fork_{d}", L, out)


def coin_chevrons(d):
    """Chevrons of coins pointing down the slope, left, centre, right."""
    L = 28
    out = []
    for k, cx in enumerate([-2.4, 1.8, -0.4][: 3]):
        z0 = -4 - k * 8
        for i in range(3):
            out.append(coin(cx - 1.2 * (2 - i), z0 - i * 1.2))
            out.append(coin(cx + 1.2 * (2 - i), z0 - i * 1.2))
        out.append(coin(cx, z0 - 3.6))
    return layout(f"coin_chevrons_{d}", L, out)


def coin_diamond(d):
    """A diamond of coins: ride one edge and cut across for the middle row."""
    L = 30
    out = []
    for i in range(7):
        w = 3.4 * (1 - abs(i - 3) / 3)
        out.append(coin(-w, -4 - i * 3.0))
        if w > 0.1:
            out.append(coin(w, -4 - i * 3.0))
    out += coin_line(-2.2, 2.2, -13, -13, step=1.1)
    return layout(f"coin_diamond_{d}", L, out)


def coin_steps(d):
    """Short lines of coins stepping across the slope like stairs."""
    L = 30
    out = []
    xs = [-3.4, -1.2, 1.0, 3.2]
    if rng.random() < 0.5:
        xs.reverse()
    for k, x in enumerate(xs):
        out += coin_line(x, x, -3 - k * 6.5, -7 - k * 6.5, step=2.0)
    return layout(f"coin_steps_{d}", L, out)


def coin_zigzag(d):
    """Sharp zigzags of coins from one side to the other."""
    L = 30
    out = []
    for i in range(13):
        k = i % 4
        x = (-3.2, -1.0, 3.2, 1.0)[k] if i % 8 < 4 else (3.2, 1.0, -3.2, -1.0)[k]
        out.append(coin(x, -3 - i * 2.0))
    return layout(f"coin_zigzag_{d}", L, out)


def coin_rings(d):
    """Two rings of coins, one each side: take a ring whole or clip both."""
    L = 30
    out = []
    for cx, cz in ((-2.4, -9.0), (2.4, -21.0)):
        for k in range(8):
            a = k * math.pi / 4
            out.append(coin(cx + 1.6 * math.cos(a), cz + 1.6 * math.sin(a)))
    return layout(f"coin_rings_{d}", L, out)


def coin_twin_waves(d):
    """Two waves of coins side by side, crossing twice."""
    L = 30
    out = []
    for i in range(12):
        z = -3 - i * 2.1
        w = 2.6 * math.cos(i * math.pi / 5.5)
        out.append(coin(w, z))
        if abs(w) > 0.6:
            out.append(coin(-w, z))
    return layout(f"coin_twin_waves_{d}", L, out)


def coin_arrow(d):
    """An arrowhead of coins pointing the way, then its shaft down one side."""
    L = 30
    side = rng.choice([-1, 1])
    out = []
    for i in range(4):
        out.append(coin(-i * 1.1, -4 - i * 1.4))
        if i:
            out.append(coin(i * 1.1, -4 - i * 1.4))
    out += coin_line(0, side * 3.4, -10, -18, step=2.0) + coin_line(side * 3.4, side * 3.4, -20, -27, step=2.3)
    return layout(f"coin_arrow_{d}", L, out)


def coin_scatter(d):
    """Coins strewn loose over the snow, a few in clumps of three."""
    L = 28
    out = []
    for k in range(6):
        cx, cz = rng.uniform(-3.6, 3.6), -4 - k * 4.0
        out += [coin(cx, cz), coin(cx + 0.9, cz - 0.7), coin(cx - 0.9, cz - 0.7)]
    return layout(f"coin_scatter_{d}", L, out)


def coin_spiral(d):
    """A corkscrew of coins turning round the centre line."""
    L = 30
    out = [coin(3.0 * math.sin(i * 0.9) * (0.4 + 0.6 * (i % 5) / 4), -3 - i * 1.6) for i in range(16)]
    return layout(f"coin_spiral_{d}", L, out)


def coin_ladder(d):
    """Rungs of three coins across the slope with an open rail down each side."""
    L = 30
    out = []
    for k in range(5):
        z = -4 - k * 5.0
        cx = (-2.2, 0.6, 2.4, -0.6, -2.6)[k]
        out += [coin(cx - 1.0, z), coin(cx, z), coin(cx + 1.0, z)]
    return layout(f"coin_ladder_{d}", L, out)


def coin_hook(d):
    """A long straight down one side that hooks across at the bottom."""
    L = 30
    side = rng.choice([-1, 1])
    out = coin_line(side * 3.4, side * 3.4, -3, -17, step=2.0)
    out += [coin(side * 3.4 * math.cos(i * math.pi / 6), -19 - 2.4 * math.sin(i * math.pi / 6)) for i in range(1, 7)]
    return layout(f"coin_hook_{d}", L, out)


def coin_switch(d):
    """Two lines of coins that swap sides halfway: cross over to keep a line."""
    L = 30
    out = coin_line(-2.8, -2.8, -3, -11, step=2.0) + coin_line(2.8, 2.8, -3, -11, step=2.0)
    out += coin_line(-2.8, 2.8, -13, -21, step=2.0) + coin_line(2.8, -2.8, -14, -22, step=2.0)
    return layout(f"coin_switch_{d}", L, [r for r in out if abs(r["offset"][0]) > 0.5 or r["offset"][2] > -17])


def coin_bubbles(d):
    """Little circles of coins like bubbles, drifting across."""
    L = 30
    out = []
    for k, (cx, cz) in enumerate(((-3.0, -5.0), (-0.6, -11.0), (2.2, -17.0), (0.0, -23.5))):
        for j in range(5):
            a = j * 2 * math.pi / 5
            out.append(coin(cx + 0.9 * math.cos(a), cz + 0.9 * math.sin(a)))
    return layout(f"coin_bubbles_{d}", L, out)


def tree_crescents(d):
    """Crescents of trees, horns up the slope, on alternate sides: ride round the horns."""
    L = 60
    out = []
    z, side = -9.0, rng.choice([-1, 1])
    while z > -L + 8:
        cx = side * at(d, 2.6, 1.8)
        for k in range(5):
            a = math.pi * (0.15 + 0.7 * k / 4)
            out.append(tree(cx + 1.8 * math.cos(a), z - 1.8 * math.sin(a) + 1.8))
        out.append(coin(-side * 3.2, z))
        side = -side
        z -= at(d, 11.0, 8.5)
    return layout(f"tree_crescents_{d}", L, out)


def fence_pens(d):
    """Pens of three fences open to the middle, one each side by turns: coins wait inside."""
    L = 60
    out = []
    z, side = -12.0, rng.choice([-1, 1])
    while z > -L + 8:
        out.append(rec("fence", side * 5.0, z, lean=False))
        out.append(rec("fence", side * 5.0, z - 3.0, lean=False))
        out.append(coin(side * 4.6, z - 1.5))
        if d >= 5:
            out.append(rec("bush", -side * 1.0, z - 1.5, yaw=True))
        side = -side
        z -= at(d, 9.0, 7.0)
    return layout(f"fence_pens_{d}", L, out)


def boulder_pairs(d):
    """Pairs of great boulders with a tight gap between them and room round the outside."""
    L = 60
    out = []
    gap = at(d, 2.8, 2.2)
    z = -11.0
    cx = rng.choice([-1.4, 1.4])
    while z > -L + 8:
        out.append(rec("Rock3Big", cx - gap / 2 - 1.4, z, lean=False))
        out.append(rec("Rock3Big", cx + gap / 2 + 1.4, z, lean=False))
        out.append(coin(cx, z + 0.4))
        cx = -cx
        z -= at(d, 12.0, 9.5)
    return layout(f"boulder_pairs_{d}", L, out)


def mixed_islands(d):
    """Islands of a tree, a rock and a bush together, dotted in a loose zigzag."""
    L = 60
    out = []
    # It follows a line of enemy skiers: the first island stands well clear of the join.
    z, i = -12.0, 0
    # Islands keep a full lane from the walls: a squeeze beside a wall looks open and is not.
    xs = [-2.0, 1.8, -0.4, 1.9, -1.8, 0.6]
    while z > -L + 8:
        cx = xs[i % len(xs)]
        out += [tree(cx, z), rec("rock1", cx + 1.0, z - 0.6, yaw=True), rec("bush", cx - 0.9, z - 0.8, yaw=True)]
        out.append(coin(cx + (2.8 if cx < 0 else -2.8), z - 0.5))
        z -= at(d, 10.0, 8.0)
        i += 1
    return layout(f"mixed_islands_{d}", L, out)


def flag_wall(d):
    """Walls of red and blue flags across the slope, each with one gap that moves."""
    L = 60
    out = []
    gap = at(d, 3.4, 2.6)
    z, g = -9.0, rng.choice([-2.5, 2.5])
    while z > -L + 8:
        x = -5.2
        k = 0
        while x <= 5.3:
            if abs(x - g) > gap / 2 + 0.6:
                out.append(rec("FlagRed" if k % 2 else "FlagBlue", x, z, lean=False, preserve=True))
            x += 1.3
            k += 1
        out.append(coin(g, z + 1.2))
        g = max(-3.0, min(3.0, -g * 0.6 + rng.uniform(-0.6, 0.6)))
        z -= at(d, 12.0, 9.0)
    return layout(f"flag_wall_{d}", L, out)


def tree_diagonals(d):
    """Three diagonal lines of trees, each broken once: cut through where it breaks."""
    L = 60
    out = []
    for k in range(3):
        z0 = -8.0 - k * 16.0
        x0, x1 = (-5.2, 2.0) if k % 2 == 0 else (5.2, -2.0)
        n = 7
        skip = rng.randrange(2, 5)
        for i in range(n):
            if i not in (skip, skip + 1):
                out.append(tree(lerp(x0, x1, i / (n - 1)), z0 - i * at(d, 1.4, 1.1)))
    out += coin_line(0, 0, -6, -54, step=4.0)
    return layout(f"tree_diagonals_{d}", L, out)


def rock_stairs(d):
    """Rocks stepping down and across in pairs: a stair to run along, then back again."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    z = -8.0
    for i in range(int(at(d, 6, 8))):
        x = side * (4.6 - (i % 4) * 2.6)
        out += [rec("rock1", x, z, yaw=True), rec("rock1", x - side * 0.9, z - 0.4, yaw=True)]
        out.append(coin(x + side * 2.0, z - 1.2) if abs(x + side * 2.0) < 4.4 else coin(x - side * 2.2, z - 1.2))
        if i % 4 == 3:
            side = -side
        z -= at(d, 7.5, 6.5)
    return layout(f"rock_stairs_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "rock1", "bush"])


def cairn_gates(d):
    """A great boulder in the middle with a flag out on each side: left or right of it."""
    L = 60
    out = []
    z = -10.0
    while z > -L + 8:
        cx = rng.uniform(-0.8, 0.8)
        out.append(rec("Rock3Big", cx, z, lean=False))
        out.append(rec("FlagRed", cx - at(d, 4.2, 3.6), z - 0.5, lean=False, preserve=True))
        out.append(rec("FlagBlue", cx + at(d, 4.2, 3.6), z - 0.5, lean=False, preserve=True))
        out.append(coin(cx + rng.choice([-2.2, 2.2]), z))
        z -= at(d, 12.0, 9.0)
    return layout(f"cairn_gates_{d}", L, out)


def coin_heart(d):
    """Two lobes of coins that meet at a point down the slope."""
    L = 30
    out = []
    for i in range(9):
        t = i / 8
        x = 3.2 * math.sin(t * math.pi) * (1 - 0.4 * t)
        out += [coin(x, -4 - t * 20), coin(-x, -4 - t * 20)] if x > 0.3 else [coin(0, -4 - t * 20)]
    return layout(f"coin_heart_{d}", L, out)


def coin_wedges(d):
    """Wedges of coins thickening towards one wall, then towards the other."""
    L = 30
    out = []
    for k in range(2):
        side = 1 if k == 0 else -1
        for i in range(4):
            for j in range(i + 1):
                out.append(coin(side * (1.0 + j * 1.0), -4 - k * 12 - i * 2.2))
    return layout(f"coin_wedges_{d}", L, out)


def coin_comb(d):
    """A comb: a line across the slope with teeth of coins hanging down from it."""
    L = 30
    out = coin_line(-3.6, 3.6, -5, -5, step=1.2)
    for x in (-3.0, 0.0, 3.0):
        out += coin_line(x, x, -7, -15, step=2.0)
    return layout(f"coin_comb_{d}", L, out)


def coin_slalom(d):
    """Coins marking a slalom line with no gates at all: the turns without the flags."""
    L = 32
    out = []
    for i in range(5):
        side = 1 if i % 2 == 0 else -1
        out += [coin(side * 2.8, -4 - i * 5.5), coin(side * 1.8, -5.4 - i * 5.5), coin(side * 0.6, -6.8 - i * 5.5)]
    return layout(f"coin_slalom_{d}", L, out)


def coin_crosses(d):
    """Crosses of five coins, each a little off the last."""
    L = 30
    out = []
    for k, cx in enumerate((-2.6, 0.8, 2.8, -0.8)):
        cz = -5 - k * 6.0
        out += [coin(cx, cz), coin(cx - 1.1, cz), coin(cx + 1.1, cz), coin(cx, cz - 1.1), coin(cx, cz + 1.1)]
    return layout(f"coin_crosses_{d}", L, out)


def tree_pairs(d):
    """Pairs of trees standing close, staggered left and right: an S between them."""
    L = 60
    out = []
    z, side = -8.0, rng.choice([-1, 1])
    while z > -L + 6:
        x = side * at(d, 2.6, 1.6)
        out += [tree(x - 0.8, z), tree(x + 0.8, z - 0.6)]
        out.append(tree(side * 5.3, z - 2.0))
        out.append(coin(-side * 2.4, z))
        side = -side
        z -= at(d, 8.5, 6.5)
    return layout(f"tree_pairs_{d}", L, out)


def rock_gates(d):
    """Gates between two boulders, swinging from side to side like a slalom of stone."""
    L = 60
    out = []
    half = at(d, 2.0, 1.5)
    z, side = -8.0, rng.choice([-1, 1])
    while z > -L + 6:
        cx = side * at(d, 1.8, 2.8)
        out.append(rec("rock2", cx - half - 0.7, z, yaw=True))
        out.append(rec("rock2", cx + half + 0.7, z, yaw=True))
        out.append(coin(cx, z))
        side = -side
        z -= at(d, 10.0, 7.5)
    return layout(f"rock_gates_{d}", L, out)


# ---- more forest ---------------------------------------------------------------------

def tree_ladder(d):
    """Spurs of trees from the left wall and the right wall by turns: a zigzag between."""
    L = 60
    out = []
    reach = at(d, -1.0, 1.0)
    z, side = -6.0, rng.choice([-1, 1])
    while z > -L + 6:
        x = side * 5.3
        while side * x > -reach:
            out.append(tree(x, z + rng.uniform(-0.3, 0.3)))
            x -= side * 1.3
        out.append(coin(-side * 3.0, z))
        side = -side
        z -= at(d, 9.5, 7.0)
    return layout(f"tree_ladder_{d}", L, out)


def clearing(d):
    """Dense woods along both walls that bulge in and fall back: a wide clearing to weave."""
    L = 60
    out = []
    for z in range(-4, -L + 3, -2):
        bulge = 1.4 * max(0.0, math.sin(z / 7.0))
        bulge2 = 1.4 * max(0.0, -math.sin(z / 7.0 + 0.8))
        out.append(tree(-5.3 + bulge * at(d, 0.8, 1.4), float(z)))
        out.append(tree(5.3 - bulge2 * at(d, 0.8, 1.4), float(z) - 1.0))
    if d >= 4:
        out += [tree(0.0, -24.0, "tree2")]
    out += [coin(1.2 * math.sin(zz / 5.0), -zz) for zz in range(6, 42, 3) if d < 4 or abs(zz - 24) > 3]
    return layout(f"clearing_{d}", L, out, fill="fillrandomFromLIst", allowed=["tree1", "tree2"])


# ---- more rocks ----------------------------------------------------------------------

def boulder_field(d):
    """Great boulders and split rocks strewn wide apart, small rocks between."""
    L = 60
    out, tries = [], 0
    spacing = at(d, 6.2, 5.2)
    while tries < 500:
        tries += 1
        x, z = rng.uniform(-4.4, 4.4), rng.uniform(-L + 5, -8)
        if all(math.hypot(x - r["offset"][0], z - r["offset"][2]) > spacing for r in out):
            big = len(out) % 3 == 0
            out.append(rec("Rock3Big" if big else rng.choice(["rock1", "rock2"]), x, z, lean=False, yaw=not big))
    out += coin_line(0, 0, -6, -40, step=3.4)
    # Deep in the field a pickup may sit where no line reaches it: it waits at the top.
    return layout(f"boulder_field_{d}", L, out, candidates=[(0.0, -4.5)], only_candidates=True)


def rock_funnel(d):
    """Two lines of rocks closing into a narrow neck, then opening out again."""
    L = 57
    out = []
    neck = at(d, 3.4, 2.4)
    cx = rng.choice([-1.5, 0.0, 1.5])
    for i in range(7):
        w = neck / 2 + 0.9 + abs(i - 3) * 0.9
        z = -6.0 - i * 2.6
        for side in (-1, 1):
            x = cx + side * w
            if abs(x) < 5.3:
                out.append(rec("rock1", x, z, yaw=True))
    out += coin_line(cx, cx, -10, -20, step=2.0)
    out.append(rec("Rock3Big", -cx * 1.5 + (2.5 if cx == 0 else 0), -32.0, lean=False))
    return layout(f"rock_funnel_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "rock1", "bush"])


# ---- more fences ---------------------------------------------------------------------

def fence_steps(d):
    """Short fences stepping down and across from one wall to the other: a staircase to
    ride along on its open side."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    xs = [side * 5.0, side * 3.0, side * 1.0, -side * 1.0, -side * 3.0, -side * 5.0][: int(at(d, 5, 6))]
    z = -10.0
    for x in xs:
        out.append(rec("fence", x, z, lean=False))
        out.append(coin(x - side * 2.2, z - 1.5))
        z -= at(d, 7.0, 6.0)
    return layout(f"fence_steps_{d}", L, out)


# ---- more slalom ---------------------------------------------------------------------

def flag_corridor(d):
    """Flags marking both sides of a winding course, like a race's gates seen end on."""
    L = 60
    out = []
    width = at(d, 3.6, 2.8)
    phase = rng.uniform(0, math.pi)
    for i, z in enumerate(range(-6, -L + 5, -4)):
        c = 2.0 * math.sin(phase + z / 9.0)
        flag = "FlagRed" if i % 2 else "FlagBlue"
        out.append(rec(flag, c - width / 2 - 0.6, float(z), lean=False, preserve=True))
        out.append(rec(flag, c + width / 2 + 0.6, float(z) - 1.0, lean=False, preserve=True))
        out.append(coin(c, float(z) - 2.0))
    return layout(f"flag_corridor_{d}", L, out)


# ---- mixed ---------------------------------------------------------------------------

def mixed_alley(d):
    """A row of fences, a row of rocks, a row of trees: each row's gap somewhere else."""
    L = 60
    out = []
    gap = at(d, 3.6, 2.4)
    z = -12.0
    g = rng.choice([-2.2, 2.2])
    kinds = ["rock", "fence", "tree"]
    k = 0
    while z > -L + 6:
        kind = kinds[k % 3]
        if kind == "fence":
            out += fence_row(g, gap, z)
        else:
            x = -5.2
            while x <= 5.3:
                if abs(x - g) > gap / 2 + 0.8:
                    out.append(rec("rock1", x, z, yaw=True) if kind == "rock" else tree(x, z))
                x += 1.4
        out.append(coin(g, z))
        # Across the middle each time, but never further than a comfortable turn.
        g = max(-2.4, min(2.4, -g * rng.uniform(0.3, 0.6)))
        k += 1
        z -= at(d, 11.0, 8.0)
    return layout(f"mixed_alley_{d}", L, out)


# ---- more weaving skiers -------------------------------------------------------------

def skidude_slalom(d):
    """One skier carving wide turns across the whole slope; trees mark the edges."""
    L = 60
    pts = []
    for s in range(7):
        t = s / 6
        pts.append([round(2.4 * math.sin(t * math.pi * 3), 2), 0, round(-t * 30, 2)])
    splines = [{"id": 0, "target": "SkiDude", "offset": [0.0, 0, -8], "rotation": IDENTITY, "points": pts,
                "duration": round(at(d, 7.0, 5.0), 2)}]
    out = [tree(-5.4, -14.0), tree(5.4, -26.0), tree(-5.4, -38.0)]
    return layout(f"skidude_slalom_{d}", L, out, splines=splines, candidates=[(0.0, -3.2)])


# ---- designs that each sit in one list only ---------------------------------------------

def fence_sheds(d):
    """Sheds of double fence standing in the snow, left of the middle and right by turns:
    a wide way round one side, a squeeze with the coins on the other."""
    L = 60
    out = []
    z, side = -12.0, rng.choice([-1, 1])
    while z > -L + 8:
        cx = side * 1.6
        out += [rec("fenceDouble", cx, z, lean=False), rec("fenceDouble", cx, z - 1.6, lean=False)]
        out += coin_line(side * 4.8, side * 4.8, z + 1.0, z - 2.6, step=1.8)
        side = -side
        z -= at(d, 12.0, 9.5)
    return layout(f"fence_sheds_{d}", L, out)


def bollard_grid(d):
    """Bollards on a staggered lattice, like a depot's yard: weave from lane to lane."""
    L = 57
    out = []
    z, row = -9.0, 0
    step = at(d, 6.5, 5.0)
    while z > -L + 6:
        xs = [-4.8, -1.6, 1.6, 4.8] if row % 2 == 0 else [-3.2, 0.0, 3.2]
        for x in xs:
            out.append(rec("rock1", x, z + rng.uniform(-0.2, 0.2), yaw=True))
        row += 1
        z -= step
    out += [coin(0.0 if k % 2 else 1.6 * (1 if k % 4 == 1 else -1), -9.0 - (k + 0.5) * step) for k in range(6)]
    return layout(f"bollard_grid_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "bush"])


def brickwork(d):
    """Bricks of three bushes laid like a wall's courses: two bricks with the way between
    them, then one brick in the middle with the ways either side of it."""
    L = 60
    out = []
    z, row = -11.0, 0
    step = at(d, 10.0, 7.5)
    span = at(d, 1.0, 1.3)
    while z > -L + 7:
        centres = [-3.3, 3.3] if row % 2 == 0 else [0.0]
        for cx in centres:
            for k in (-1, 0, 1):
                out.append(rec("bush", cx + k * span, z + rng.uniform(-0.2, 0.2), yaw=True))
        out.append(coin(0.0, z + 1.4) if row % 2 == 0 else coin(rng.choice([-3.4, 3.4]), z + 1.4))
        row += 1
        z -= step
    return layout(f"brickwork_{d}", L, out)


def boulder_spine(d):
    """Great boulders one after another down the middle: ride either side, and cross
    between two of them for the coins on the other."""
    L = 60
    out = []
    z, side = -11.0, rng.choice([-1, 1])
    while z > -L + 8:
        out.append(rec("Rock3Big", rng.uniform(-0.3, 0.3), z, lean=False))
        out += coin_line(side * 3.2, side * 3.2, z + 1.0, z - 2.0, step=1.5)
        if d >= 2:
            out.append(rec("bush", -side * 5.0, z - 4.0, yaw=True))
        side = -side
        z -= at(d, 11.0, 8.5)
    return layout(f"boulder_spine_{d}", L, out)


def split_run(d):
    """A line of trees splits the run in two lanes; it breaks once halfway to let the
    skier change lanes. A bush waits in each lane."""
    L = 60
    c = rng.choice([-0.8, 0.8])
    out = []
    brk = (-24.0, -30.0)
    z = -11.0
    while z > -46:
        if not (brk[1] < z < brk[0]):
            out.append(tree(c, z, "tree1"))
        z -= 2.2
    out += [rec("bush", c - 3.2, -17.0, yaw=True), rec("bush", c + 3.2, -36.0, yaw=True)]
    if d >= 3:
        out += [rec("bush", c + 3.0, -20.0, yaw=True), rec("bush", c - 3.0, -40.0, yaw=True)]
    out += coin_line(c + 2.6, c + 2.6, -12, -22, step=2.5) + coin_line(c - 2.6, c - 2.6, -32, -44, step=2.5)
    return layout(f"split_run_{d}", L, out, candidates=[(c, -27.0)])


def tree_rings(d):
    """Rings of trees with a way in at the top and a way out at the bottom: the coins lie
    in the clearing inside, the safe way goes round."""
    L = 60
    out = []
    z, i = -12.0, 0
    xs = [-2.0, 2.2, -1.4]
    r = at(d, 2.4, 2.0)
    while z > -L + 9 and i < 3:
        cx = xs[i]
        # Two arcs of trees, left and right: the ways in and out face up and down the slope.
        n = int(at(d, 3, 5))
        for arc in (0.0, math.pi):
            for k in range(n):
                a = arc + math.radians(-40 + 80 * k / (n - 1))
                out.append(tree(cx + r * math.cos(a), z + r * math.sin(a)))
        out += [coin(cx, z + 0.8), coin(cx, z), coin(cx, z - 0.8)]
        i += 1
        z -= at(d, 15.0, 13.0)
    return layout(f"tree_rings_{d}", L, out, fill="fillrandomFromLIst", allowed=["tree1", "tree2"])


def deer_trails(d):
    """Thick woods with two winding trails through them that cross in the middle."""
    L = 60
    out = []
    w = at(d, 2.1, 1.7)
    ph = rng.uniform(0, math.pi)

    def trail(z, s):
        return s * 2.6 * math.cos(ph + z / 7.5)
    for row, z in enumerate(range(-10, -L + 6, -3)):
        for k in range(6):
            x = -5.0 + k * 2.0 + (1.0 if row % 2 else 0.0) + rng.uniform(-0.2, 0.2)
            if abs(x) > 5.3:
                continue
            if min(abs(x - trail(z, 1)), abs(x - trail(z, -1))) > w:
                out.append(tree(x, float(z)))
    out += [coin(trail(z, 1), float(z) - 1.5) for z in range(-10, -44, -4)]
    return layout(f"deer_trails_{d}", L, out, fill="fillrandomFromLIst", allowed=["tree1", "tree2", "tree1", "bush"])


def tree_hourglass(d):
    """The woods close in from both walls to a neck and open out again, twice, the second
    neck off to one side."""
    L = 60
    out = []
    neck = at(d, 3.4, 2.6)
    for n, (cx, z0) in enumerate(((rng.uniform(-0.8, 0.8), -10.0), (rng.choice([-2.0, 2.0]), -32.0))):
        for i in range(7):
            w = neck / 2 + 0.7 + abs(i - 3) * 1.1
            z = z0 - i * 2.2
            for side in (-1, 1):
                x = cx + side * w
                while abs(x) < 5.5:
                    out.append(tree(x, z))
                    x += side * 1.5
        out += coin_line(cx, cx, z0 - 4.6, z0 - 8.6, step=2.0)
    return layout(f"tree_hourglass_{d}", L, out)


def rockfall(d):
    """A rockfall covers one half of the slope, then the other: keep to the clear half and
    cross over in the gap between."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    # Thirteen units between the falls: time to cross the slope at any speed.
    for k, z0 in enumerate((-13.0, -41.0)):
        s = side if k == 0 else -side
        tries = 0
        placed = []
        while tries < 300:
            tries += 1
            x, z = s * rng.uniform(0.6, 4.6), rng.uniform(z0 - 14, z0)
            if all(math.hypot(x - a, z - b) > at(d, 2.4, 2.0) for a, b in placed):
                placed.append((x, z))
                out.append(rec(rng.choice(["rock1", "rock1", "rock2"]), x, z, yaw=True))
        out += coin_line(-s * 3.0, -s * 3.0, z0 - 1, z0 - 13, step=2.6)
    return layout(f"rockfall_{d}", L, out)


def fence_hourglass(d):
    """Rows of fence by turns: one across the middle with the ways by the walls, one from
    the walls with the way in the middle."""
    L = 60
    out = []
    z, row = -12.0, 0
    gap = at(d, 3.4, 2.6)
    while z > -L + 7:
        if row % 2 == 0:
            out += fence_run(-2.0, 2.0, z, "fenceDouble")
            out.append(coin(rng.choice([-4.2, 4.2]), z + 1.2))
        else:
            out += fence_row(0.0, gap, z)
            out.append(coin(0.0, z + 1.4))
        row += 1
        z -= at(d, 11.0, 8.5)
    return layout(f"fence_hourglass_{d}", L, out)


def mixed_slalom(d):
    """A slalom whose every gate is made of something else: boulders, trees, flags, bushes."""
    L = 62
    out = []
    half = at(d, 1.9, 1.5)
    z, side = -11.0, rng.choice([-1, 1])
    kinds = ["Rock3Big", "tree", "FlagRed", "bush", "FlagBlue"]
    k = rng.randrange(len(kinds))
    while z > -L + 8:
        cx = side * at(d, 2.0, 2.6)
        kind = kinds[k % len(kinds)]
        pad = {"Rock3Big": 1.5, "tree": 0.7, "bush": 0.7}.get(kind, 0.6)
        for x in (cx - half - pad, cx + half + pad):
            if kind == "tree":
                out.append(tree(x, z))
            elif kind.startswith("Flag"):
                out.append(rec(kind, x, z, lean=False, preserve=True))
            else:
                out.append(rec(kind, x, z, lean=kind != "Rock3Big", yaw=kind == "bush"))
        out.append(coin(cx, z + 1.0))
        k += 1
        side = -side
        z -= at(d, 10.5, 8.5)
    return layout(f"mixed_slalom_{d}", L, out)


def double_doors(d):
    """Two rows of fence close together whose gaps sit a little apart: a quick jog through
    a pair of doors, the next pair elsewhere."""
    L = 60
    out = []
    gap = at(d, 3.4, 2.8)
    jog = at(d, 1.2, 1.8)
    z = -12.0
    g = rng.choice([-2.0, 2.0])
    while z > -L + 9:
        s = rng.choice([-1, 1])
        out += fence_row(g, gap, z) + fence_row(g + s * jog, gap, z - 5.0)
        out.append(coin(g + s * jog / 2, z - 2.5))
        g = max(-2.6, min(2.6, -g * 0.8 + rng.uniform(-0.5, 0.5)))
        z -= at(d, 15.0, 12.5)
    return layout(f"double_doors_{d}", L, out)


def boulder_chokes(d):
    """Great boulders against the walls with a stone circle between them: two ways each
    time, a narrow one with the coins between boulder and circle, a wide one beyond."""
    L = 60
    out = []
    z, side = -14.0, rng.choice([-1, 1])
    while z > -L + 8:
        out.append(rec("Rock3Big", side * 4.6, z, lean=False))
        out.append(rec("RockCircle", -side * 1.2, z - 0.4, lean=False))
        out += coin_line(side * 1.8, side * 1.8, z + 1.0, z - 1.0, step=1.0)
        side = -side
        z -= at(d, 12.0, 9.5)
    return layout(f"boulder_chokes_{d}", L, out)


def crossroads(d):
    """Two lines of trees that cross like an X, each broken once, one above the crossing
    and one below: in at the top, out through one break and in through the other."""
    L = 60
    out = []
    z0, span = -10.0, 22.0
    s = rng.choice([-1, 1])
    n = 11
    for line in (1, -1):
        brk = (2, 3) if line == s else (7, 8)
        for i in range(n):
            if i in brk or i == 5:
                continue
            t = i / (n - 1)
            out.append(tree(line * lerp(-4.8, 4.8, t), z0 - t * span))
    out.append(tree(0.0, z0 - span / 2))
    out += coin_line(0, 0, z0 + 1, z0 - 6, step=2.2) + coin_line(0, 0, z0 - span + 4, z0 - span - 4, step=2.2)
    return layout(f"crossroads_{d}", L, out)


# ---- breathers that each sit in one list ------------------------------------------------

def coin_figure_eight(d):
    """A figure of eight: two loops, crossing in the middle."""
    L = 30
    ts = [2 * math.pi * i / 18 for i in range(18)]
    out = [coin(2.8 * math.sin(2 * t), -14 + 10 * math.cos(t)) for t in ts]
    return layout(f"coin_figure_eight_{d}", L, out)


def coin_burst(d):
    """Rays of coins bursting out from one point: pick a ray."""
    L = 30
    out = [coin(0, -5)]
    for a in (-1.0, -0.5, 0.0, 0.5, 1.0):
        out += [coin(math.sin(a) * r, -5 - math.cos(a) * r) for r in (2.2, 4.4, 6.6, 8.8)]
    return layout(f"coin_burst_{d}", L, out)


def coin_hourglass(d):
    """Two lines from the walls closing to a waist and opening again."""
    L = 30
    out = []
    for i in range(11):
        w = 0.5 + 3.4 * abs(i - 5) / 5
        out += [coin(-w, -3 - i * 2.2), coin(w, -3 - i * 2.2)]
    return layout(f"coin_hourglass_{d}", L, out)


def coin_triangle(d):
    """A solid triangle of coins, its point up the slope: the wider you ride, the later
    you join."""
    L = 30
    out = []
    for row in range(6):
        for j in range(row + 1):
            out.append(coin((j - row / 2) * 1.3, -4 - row * 2.4))
    return layout(f"coin_triangle_{d}", L, out)


def coin_border(d):
    """Two lines hugging the walls with a lone coin now and then in the middle: out wide
    or down the centre."""
    L = 30
    out = coin_line(-4.3, -4.3, -3, -25, step=2.2) + coin_line(4.3, 4.3, -4, -26, step=2.2)
    out += [coin(0, z) for z in (-8, -16, -24)]
    return layout(f"coin_border_{d}", L, out)


def coin_dashes(d):
    """A broken centre line, each dash a little off the last, like road markings."""
    L = 30
    out = []
    for k in range(5):
        x = (-0.8, 0.6, -0.4, 1.0, 0.0)[k]
        out += coin_line(x, x, -3 - k * 5.2, -6 - k * 5.2, step=1.5)
    return layout(f"coin_dashes_{d}", L, out)


def coin_damped_wave(d):
    """A wave that starts from wall to wall and settles to a straight line."""
    L = 30
    out = [coin(4.0 * math.exp(-i / 7.0) * math.sin(i * 0.9), -3 - i * 1.7) for i in range(15)]
    return layout(f"coin_damped_wave_{d}", L, out)


def coin_loop(d):
    """A straight that turns into one wide loop and comes out where it went in."""
    L = 30
    side = rng.choice([-1, 1])
    out = coin_line(0, 0, -3, -9, step=2.0)
    out += [coin(side * (1.8 - 1.8 * math.cos(a)), -12 - 6 * math.sin(a / 2)) for a in [k * math.pi / 5 for k in range(1, 10)]]
    out += coin_line(0, 0, -20, -26, step=2.0)
    return layout(f"coin_loop_{d}", L, out)


def coin_blocks(d):
    """Square blocks of four coins, left, right, left: small prizes to hop between."""
    L = 30
    out = []
    for k, cx in enumerate((-2.6, 2.2, -1.0, 3.0)):
        cz = -5 - k * 6.0
        out += [coin(cx + dx, cz + dz) for dx in (-0.6, 0.6) for dz in (0.6, -0.6)]
    return layout(f"coin_blocks_{d}", L, out)


def coin_arc(d):
    """One long arc from wall to wall, bowed down the slope."""
    L = 30
    out = [coin(lerp(-4.2, 4.2, i / 14), -4 - 18 * math.sin(math.pi * i / 14)) for i in range(15)]
    return layout(f"coin_arc_{d}", L, out)


def coin_trident(d):
    """Three lines that gather into one: come in on any and finish in the middle."""
    L = 30
    out = []
    for x0 in (-3.6, 0.0, 3.6):
        out += coin_line(x0, x0 * 0.1, -3, -15, step=2.4)
    out += coin_line(0, 0, -17, -25, step=2.0)
    return layout(f"coin_trident_{d}", L, out)


def coin_pinwheel(d):
    """Four short arms turning round a centre coin."""
    L = 30
    out = [coin(0, -13)]
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        for r in (1.4, 2.6, 3.8):
            b = a + r * 0.25
            out.append(coin(r * math.cos(b), -13 + r * 2.0 * math.sin(b)))
    return layout(f"coin_pinwheel_{d}", L, out)


# ---- a fifth design for the lists a session meets most -----------------------------------

def lone_firs(d):
    """A few great firs standing alone on a slalom line, coins looping round each."""
    L = 57
    out = []
    for i, (x, z) in enumerate(((-1.8, -12.0), (2.0, -22.0), (-1.2, -32.0), (2.4, -42.0))):
        out.append(tree(x, z, "tree2"))
        side = 1 if x < 0 else -1
        out += [coin(x + side * 2.0, z + 1.2), coin(x + side * 2.3, z), coin(x + side * 2.0, z - 1.2)]
    return layout(f"lone_firs_{d}", L, out)


def pebble_arcs(d):
    """Arcs of small rocks bowed down the slope from one wall, then from the other, like
    breakwaters: ride round the open end of each."""
    L = 60
    out = []
    z, side = -11.0, rng.choice([-1, 1])
    reach = at(d, 0.8, 2.2)
    while z > -L + 9:
        n = 6
        for i in range(n):
            t = i / (n - 1)
            x = side * lerp(5.2, -reach, t)
            out.append(rec("rock1", x, z - 3.0 * math.sin(math.pi * t * 0.8), yaw=True))
        out.append(coin(-side * (reach + 2.2), z - 2.0))
        side = -side
        z -= at(d, 12.0, 9.0)
    return layout(f"pebble_arcs_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "rock1", "bush"])


def plough_ridges(d):
    """Short ridges of bushes running down the slope, as a plough leaves them: ride in the
    furrows and hop across where one ridge ends and the next begins."""
    L = 60
    out = []
    cols = [-3.0, 0.0, 3.0]
    z, k = -10.0, 0
    while z > -L + 10:
        for j, x in enumerate(cols):
            if (j + k) % 2 == 0:
                for i in range(3):
                    out.append(rec("bush", x, z - i * 1.3, yaw=True))
        out.append(coin(cols[(k + 1) % 3] if k % 2 else 1.5, z - 1.3))
        k += 1
        z -= at(d, 8.0, 6.5)
    return layout(f"plough_ridges_{d}", L, out, fill="fillrandomFromLIst", allowed=["bush", "bush", "rock1"])


def pole_slalom(d):
    """Single poles, as in a real slalom: turn round the outside of each, red on the left,
    blue on the right."""
    L = 60
    out = []
    z, side = -10.0, rng.choice([-1, 1])
    while z > -L + 7:
        x = side * at(d, 1.2, 1.8)
        out.append(rec("FlagRed" if side < 0 else "FlagBlue", x, z, lean=False, preserve=True))
        out.append(coin(x + side * 1.6, z))
        side = -side
        z -= at(d, 8.0, 6.5)
    return layout(f"pole_slalom_{d}", L, out)


def paddocks(d):
    """Paddocks in the middle of the slope: a top rail and a bottom rail, each with its
    gate at the other end. Through the paddock for the coins, or round by the walls."""
    L = 60
    out = []
    z, side = -12.0, rng.choice([-1, 1])
    while z > -L + 12:
        top = fence_run(-3.0, 3.0, z)
        out += [r for r in top if side * r["offset"][0] < 1.5]
        out += [r for r in fence_run(-3.0, 3.0, z - 5.0) if -side * r["offset"][0] < 1.5]
        out += [coin(side * 2.0, z - 1.5), coin(0.0, z - 2.5), coin(-side * 2.0, z - 3.5)]
        side = -side
        z -= at(d, 16.0, 13.0)
    return layout(f"paddocks_{d}", L, out)


def forest_edge(d):
    """The edge of the forest juts in and falls back along one wall; the open side has a
    few bushes. Hug the trees for the coins."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    for z in range(-10, -L + 6, -2):
        edge = 2.2 + 1.6 * math.sin(z / 6.0)
        x = side * 5.3
        while side * x > edge - 0.1:
            out.append(tree(x, float(z) + rng.uniform(-0.3, 0.3)))
            x -= side * 1.5
    for z in (-16.0, -30.0, -44.0):
        out.append(rec("bush", -side * rng.uniform(2.0, 4.0), z, yaw=True))
    out += [coin(side * (2.2 + 1.6 * math.sin(z / 6.0) - 1.6), float(z)) for z in range(-12, -44, -4)]
    return layout(f"forest_edge_{d}", L, out)


def stepping_stones(d):
    """Flat stone rings in a long diagonal, then back: the coins skip between them."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    pts = [(side * -2.6, -11.0), (side * 0.2, -20.0), (side * 2.8, -29.0), (side * 0.4, -38.0), (side * -2.4, -47.0)]
    for x, z in pts[: int(at(d, 4, 5))]:
        out.append(rec("RockCircle", x, z, lean=False))
    for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
        out.append(coin((x0 + x1) / 2 - side * 1.6, (z0 + z1) / 2))
    return layout(f"stepping_stones_{d}", L, out)


def coin_fishbone(d):
    """A spine of coins down the middle with short ribs off it, left and right by turns."""
    L = 30
    out = coin_line(0, 0, -3, -25, step=2.2)
    for k in range(5):
        side = 1 if k % 2 == 0 else -1
        z = -5 - k * 4.4
        out += [coin(side * 1.2, z - 0.6), coin(side * 2.4, z - 1.2)]
    return layout(f"coin_fishbone_{d}", L, out)


def coin_rails(d):
    """Two rails of coins a skier's width apart, curving together like a track."""
    L = 30
    out = []
    for i in range(12):
        c = 2.6 * math.sin(i / 3.2)
        out += [coin(c - 0.5, -3 - i * 2.0), coin(c + 0.5, -3 - i * 2.0)]
    return layout(f"coin_rails_{d}", L, out)


def coin_x(d):
    """Two diagonals from wall to wall that cross in the middle: switch at the crossing."""
    L = 30
    out = []
    for i in range(10):
        t = i / 9
        out.append(coin(lerp(-3.8, 3.8, t), -3 - t * 22))
        if abs(t - 0.5) > 0.06:
            out.append(coin(lerp(3.8, -3.8, t), -3 - t * 22))
    return layout(f"coin_x_{d}", L, out)


def coin_chain(d):
    """Small diamonds of coins linked end to end, drifting from one side to the other."""
    L = 30
    out = []
    side = rng.choice([-1, 1])
    for k in range(4):
        cx, cz = side * lerp(-2.8, 2.8, k / 3), -5 - k * 6.0
        out += [coin(cx, cz + 1.4), coin(cx - 1.0, cz), coin(cx + 1.0, cz), coin(cx, cz - 1.4)]
    return layout(f"coin_chain_{d}", L, out)


def coin_meander(d):
    """A line that wanders like a stream, never the same bend twice."""
    L = 30
    out = []
    x = 0.0
    for i in range(14):
        out.append(coin(x, -3 - i * 1.7))
        x = max(-3.6, min(3.6, x + rng.choice([-1, 1]) * rng.uniform(0.4, 1.1)))
    return layout(f"coin_meander_{d}", L, out)


def groves(d):
    """Round groves of trees, two side by side with a bending lane between them, then one
    in the middle with the way round either side."""
    L = 60
    out = []
    def grove(cx, cz, n):
        out.append(tree(cx, cz))
        for k in range(n):
            a = k * 2 * math.pi / n + rng.uniform(-0.2, 0.2)
            out.append(tree(cx + 1.3 * math.cos(a), cz + 1.3 * math.sin(a)))
    n = int(at(d, 5, 7))
    grove(-3.6, -12.0, n)
    grove(3.6, -15.0, n)
    grove(0.0, -32.0, n)
    out += coin_line(0.0, 0.0, -10, -22, step=2.4) + coin_line(3.6, 3.6, -29, -36, step=2.4)
    return layout(f"groves_{d}", L, out)


def fence_windows(d):
    """Two rows of fence, the top one with two windows, the one below with a door between
    them: the window with the coins lines up with the door, the other means a hard turn."""
    L = 60
    out = []
    gap = at(d, 3.0, 2.6)
    z = -13.0
    while z > -L + 14:
        a, b = rng.choice([(-3.0, 2.0), (-2.0, 3.0)])
        through = rng.choice([a, b])
        mid = (a + b) / 2
        door = mid + 0.3 * (through - mid)
        top = fence_run(-6.0, a - gap / 2, z) + fence_run(a + gap / 2, b - gap / 2, z) + fence_run(b + gap / 2, 6.0, z)
        out += top + fence_row(door, gap, z - 7.5)
        out += [coin(through, z + 1.4), coin((through + door) / 2, z - 3.7), coin(door, z - 6.0)]
        z -= at(d, 18.0, 15.0)
    return layout(f"fence_windows_{d}", L, out)


def split_gates(d):
    """Wide gates of red and blue with a bush in the middle of each: take the left half or
    the right."""
    L = 60
    out = []
    z, cx = -11.0, rng.uniform(-1.0, 1.0)
    while z > -L + 7:
        half = at(d, 3.0, 2.6)
        out.append(rec("FlagRed", cx - half - 0.6, z, lean=False, preserve=True))
        out.append(rec("FlagBlue", cx + half + 0.6, z, lean=False, preserve=True))
        out.append(rec("bush", cx, z, yaw=True))
        out.append(coin(cx + rng.choice([-1.5, 1.5]), z + 1.0))
        cx = max(-1.6, min(1.6, -cx + rng.uniform(-0.8, 0.8)))
        z -= at(d, 10.0, 8.0)
    return layout(f"split_gates_{d}", L, out)


def kerbs(d):
    """A wide S-bend track whose outside of every bend is lined with a kerb of bushes, as
    on a race circuit: keep to the inside."""
    L = 60
    out = []
    for i, z in enumerate(range(-9, -L + 6, -2)):
        c = 2.4 * math.sin(z / 8.0)
        bend = math.cos(z / 8.0)
        # The kerb stands on the outside of the bend, the way the track is turning from.
        x = c + (3.6 if bend > 0 else -3.6)
        if abs(x) < 5.4 and i % 2 == 0:
            out.append(rec("bush", x, float(z), yaw=True))
    out += [coin(2.4 * math.sin(z / 8.0), float(z)) for z in range(-10, -46, -3)]
    return layout(f"kerbs_{d}", L, out, fill="fillrandomFromLIst", allowed=["bush", "bush", "rock1"])


def skidude_pair(d):
    """Two skiers weaving in step, side by side: pass them both on one side."""
    L = 60
    dur = round(at(d, 6.5, 4.5), 2)
    splines = []
    for i, x in enumerate((-1.1, 1.1)):
        pts = [[round(1.6 * math.sin(t / 6 * math.pi * 2), 2), 0, round(-t / 6 * 30, 2)] for t in range(7)]
        splines.append({"id": i, "target": "SkiDude", "offset": [x, 0, -8], "rotation": IDENTITY, "points": pts, "duration": dur})
    out = [tree(-5.4, -16.0), tree(5.4, -30.0)]
    return layout(f"skidude_pair_{d}", L, out, splines=splines, candidates=[(0.0, -3.2)])


def glade_rooms(d):
    """Woods in rows with one narrow door each; in every room between them a lone tree
    stands in the middle, so the door below is reached round one side of it."""
    L = 60
    out = []
    z = -10.0
    door = rng.choice([-2.6, 2.6])
    gap = at(d, 3.2, 2.6)
    while z > -L + 8:
        x = -5.2
        while x <= 5.3:
            if abs(x - door) > gap / 2 + 0.6:
                out.append(tree(x, z + rng.uniform(-0.2, 0.2), "tree1"))
            x += 1.3
        out.append(coin(door, z))
        nxt = max(-3.2, min(3.2, -door * rng.uniform(0.5, 0.9)))
        out.append(tree((door + nxt) / 2, z - at(d, 6.0, 5.0), "tree2"))
        door = nxt
        z -= at(d, 12.0, 10.0)
    return layout(f"glade_rooms_{d}", L, out)


def debris_line(d):
    """Debris of every kind strewn over the slope but for one clean channel that crosses it
    once from side to side: read the channel and keep to it."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    w = at(d, 2.2, 1.8)

    def channel(z):
        t = min(1.0, max(0.0, (-z - 10.0) / 30.0))
        return side * lerp(-3.0, 3.0, t)
    tries = 0
    while tries < 500:
        tries += 1
        x, z = rng.uniform(-5.0, 5.0), rng.uniform(-L + 6, -10)
        if abs(x - channel(z)) < w + 0.7:
            continue
        if all(math.hypot(x - r["offset"][0], z - r["offset"][2]) > at(d, 3.0, 2.4) for r in out):
            out.append(rec(rng.choice(["rock1", "bush", "tree1"]), x, z, yaw=True))
    out += [coin(channel(float(z)), float(z)) for z in range(-10, -46, -4)]
    return layout(f"debris_line_{d}", L, out)


def coin_ripples(d):
    """Arcs of coins spreading down the slope like ripples from a stone, each wider."""
    L = 30
    out = []
    for k, r in enumerate((1.4, 2.6, 3.8)):
        for j in range(5 + 2 * k):
            a = math.pi * (0.15 + 0.7 * j / (4 + 2 * k))
            out.append(coin(r * math.cos(a), -4 - k * 3.0 - r * math.sin(a) * 1.6))
    return layout(f"coin_ripples_{d}", L, out)


def coin_lanes(d):
    """Three short lines side by side that end at different heights: the longest pays most."""
    L = 30
    out = []
    for x, n in zip((-3.0, 0.0, 3.0), rng.sample([4, 7, 10], 3)):
        out += [coin(x, -4 - i * 2.2) for i in range(n)]
    return layout(f"coin_lanes_{d}", L, out)


def coin_shimmy(d):
    """Coins a little left, a little right, close together: a quick shimmy down the middle."""
    L = 30
    out = [coin((0.9 if i % 2 else -0.9) + 1.2 * math.sin(i / 5.0), -3 - i * 1.5) for i in range(16)]
    return layout(f"coin_shimmy_{d}", L, out)


def coin_wings(d):
    """Two lines spreading out from one coin like wings: pick a wing and ride it out."""
    L = 30
    out = [coin(0, -4)]
    for i in range(1, 9):
        out += [coin(-i * 0.5, -4 - i * 2.4), coin(i * 0.5, -4 - i * 2.4)]
    return layout(f"coin_wings_{d}", L, out)


def coin_bowtie(d):
    """Two triangles of coins meeting point to point in the middle of the run."""
    L = 30
    out = []
    for row in range(5):
        w = 3.4 * (1 - row / 4)
        z = -4 - row * 2.4
        out += [coin(-w, z), coin(w, z)] if w > 0.1 else [coin(0, z)]
        if row < 4:
            out += [coin(-w, -4 - (8 - row) * 2.4), coin(w, -4 - (8 - row) * 2.4)]
    return layout(f"coin_bowtie_{d}", L, out)


# ---- a sixth design for the lists a new save's runs come back to most ----------------------

def snow_bowl(d):
    """A bowl of trees opening up the slope with a gap at its bottom: ride in for the coins
    and out through the gap, or round it by the walls."""
    L = 57
    out = []
    cx, cz, r = rng.uniform(-0.6, 0.6), -18.0, at(d, 3.4, 3.0)
    for k in range(11):
        a = math.pi * (1.0 + k / 10)
        if k in (4, 5, 6):
            continue
        out.append(tree(cx + r * math.cos(a), cz + r * math.sin(a) * 1.4))
    out += coin_line(cx, cx, -8, -22, step=2.2)
    out.append(tree(cx + rng.choice([-2.5, 2.5]), -36.0, "tree2"))
    return layout(f"snow_bowl_{d}", L, out)


def dogleg(d):
    """Woods along both walls with a straight corridor between them that jinks sideways
    halfway down, then straightens."""
    L = 60
    out = []
    width = at(d, 5.0, 3.6)
    c0 = rng.choice([-1.4, 1.4])
    for z in range(-8, -L + 5, -2):
        t = min(1.0, max(0.0, (-z - 22) / 10.0))
        c = lerp(c0, -c0, t)
        for side in (-1, 1):
            x = c + side * (width / 2 + 0.6)
            if abs(x) < 5.4:
                out.append(tree(x, float(z) + (0.0 if side < 0 else -1.0)))
            if abs(x + side * 1.4) < 5.4 and z % 4 == 0:
                out.append(tree(x + side * 1.4, float(z) - 0.5))
    out += [coin(lerp(c0, -c0, min(1.0, max(0.0, (zz - 22) / 10.0))), -float(zz)) for zz in range(10, 46, 3)]
    return layout(f"dogleg_{d}", L, out, fill="fillrandomFromLIst", allowed=["tree1", "tree2"])


def boulder_arc(d):
    """Three great boulders in an arc bowed down the slope, the middle one lowest: slip
    between two of them where the coins show the way, the ways by the walls closed."""
    L = 57
    out = []
    s = rng.choice([-1, 1])
    w = at(d, 3.9, 3.6)
    out += [rec("Rock3Big", -w, -12.0, lean=False), rec("Rock3Big", 0.0, -16.5, lean=False), rec("Rock3Big", w, -12.0, lean=False)]
    out += coin_line(s * w / 2, s * w / 2, -10, -16, step=2.0)
    out += [rec("rock1", rng.uniform(-3.0, 3.0), -32.0, yaw=True), rec("rock1", rng.choice([-3.8, 3.8]), -40.0, yaw=True)]
    return layout(f"boulder_arc_{d}", L, out)


def scree_bands(d):
    """Bands of scree, rocks strewn in a strip that slants across the slope, each with a
    gap: drop through and ride along the next band to its gap, the coins showing the way."""
    L = 60
    out = []
    side = rng.choice([-1, 1])
    prev = None
    for k, z0 in enumerate((-11.0, -27.0, -43.0)):
        s2 = side if k % 2 == 0 else -side
        gx = s2 * rng.uniform(2.0, 3.4)
        # From wall to wall but for the gap: no squeeze left beside either wall.
        for i in range(9):
            x = lerp(-4.9, 4.9, i / 8)
            z = z0 - s2 * x * 0.4
            if abs(x - gx) > at(d, 1.9, 1.5):
                out.append(rec("rock1", x, z + rng.uniform(-0.3, 0.3), yaw=True))
        gz = z0 - s2 * gx * 0.4
        if prev:
            out += coin_line(prev[0], gx, prev[1] - 2.5, gz + 2.5, step=2.4)
        prev = (gx, gz)
    return layout(f"scree_bands_{d}", L, out, fill="fillrandomFromLIst", allowed=["rock1", "rock1", "rock2"])


def picket_rows(d):
    """Rows of separate fence sections with openings between them, each row's openings in
    front of the last row's fences: weave from opening to opening."""
    L = 60
    out = []
    z, row = -12.0, 0
    while z > -L + 7:
        xs = (-5.0, 0.0, 5.0) if row % 2 == 0 else (-2.5, 2.5)
        out += [rec("fence", x, z, lean=False) for x in xs]
        out.append(coin(rng.choice([-2.5, 2.5]) if row % 2 == 0 else 0.0, z))
        row += 1
        z -= at(d, 10.0, 7.5)
    return layout(f"picket_rows_{d}", L, out)


def gate_stairs(d):
    """Gates stepping across the slope one way, then back: a traverse, not a swing."""
    L = 60
    out = []
    half = at(d, 1.8, 1.4)
    xs = [-2.8, -1.0, 0.8, 2.6, 0.8, -1.0]
    if rng.random() < 0.5:
        xs = [-x for x in xs]
    z = -10.0
    for i, cx in enumerate(xs):
        if z < -L + 7:
            break
        flag = "FlagRed" if i % 2 == 0 else "FlagBlue"
        out.append(rec(flag, cx - half - 0.6, z, lean=False, preserve=True))
        out.append(rec(flag, cx + half + 0.6, z, lean=False, preserve=True))
        out.append(coin(cx, z + 1.0))
        z -= at(d, 8.0, 6.5)
    return layout(f"gate_stairs_{d}", L, out)


def gauntlet(d):
    """A corridor down the middle lined with a bit of everything, each piece of the lining
    leaning in a little further than the last, left and right by turns."""
    L = 60
    out = []
    cx = rng.uniform(-0.8, 0.8)
    kinds = ["rock1", "bush", "tree", "fence"]
    for i, z in enumerate(range(-11, -L + 6, -4)):
        side = 1 if i % 2 == 0 else -1
        w = at(d, 3.2, 2.7) - 0.25 * (i % 3)
        x = cx + side * (w + 0.6)
        kind = kinds[i % len(kinds)]
        if kind == "tree":
            out.append(tree(x, float(z)))
        elif kind == "fence":
            # A fence in the lining runs to its wall: no false way behind it.
            out += fence_run(-6.0, x + 1.0, float(z)) if side < 0 else fence_run(x - 1.0, 6.0, float(z))
        else:
            out.append(rec(kind, x, float(z), yaw=True))
    out += coin_line(cx, cx, -10, -50, step=3.0)
    return layout(f"gauntlet_{d}", L, out)


def guarded_gaps(d):
    """Fence rows with three gaps, each gap guarded just below by something else: a rock,
    a tree, a flag. Pick the gap whose guard you can get round."""
    L = 60
    out = []
    gap = at(d, 2.9, 2.5)
    z = -13.0
    guards = ["rock1", "tree", "FlagRed"]
    while z > -L + 10:
        gs = sorted(rng.sample([-3.4, -0.2, 3.2], 3))
        gs = [g + rng.uniform(-0.3, 0.3) for g in gs]
        edges = [-6.0] + [v for g in gs for v in (g - gap / 2, g + gap / 2)] + [6.0]
        for a, b in zip(edges[0::2], edges[1::2]):
            out += fence_run(a, b, z)
        rng.shuffle(guards)
        for g, kind in zip(gs, guards):
            gz = z - at(d, 4.0, 3.2)
            off = rng.choice([-0.9, 0.9])
            if kind == "tree":
                out.append(tree(g + off, gz))
            elif kind == "FlagRed":
                out.append(rec("FlagRed", g + off, gz, lean=False, preserve=True))
            else:
                out.append(rec(kind, g + off, gz, yaw=True))
        out.append(coin(gs[1], z + 1.4))
        z -= at(d, 15.0, 12.0)
    return layout(f"guarded_gaps_{d}", L, out)


def coin_crown(d):
    """A crown of coins across the slope, its points up the hill, then a second one lower."""
    L = 30
    out = []
    for k in range(2):
        z0 = -5 - k * 12
        for i in range(9):
            x = lerp(-3.8, 3.8, i / 8)
            out.append(coin(x, z0 - (0 if i % 2 == 0 else 2.4) - (k * 0.0)))
    return layout(f"coin_crown_{d}", L, out)


def coin_drops(d):
    """Teardrops of coins, point up the slope, one after another across the run."""
    L = 30
    out = []
    for k, cx in enumerate((-2.4, 1.6, -0.4)):
        cz = -4 - k * 8.0
        out.append(coin(cx, cz))
        for j in range(6):
            a = j * 2 * math.pi / 6
            out.append(coin(cx + 1.1 * math.sin(a), cz - 3.2 - 1.1 * math.cos(a)))
    return layout(f"coin_drops_{d}", L, out)


def coin_coil(d):
    """A coil of coins drawn out down the slope, like a spring seen from the side."""
    L = 30
    side = rng.choice([-1, 1])
    out = []
    for i in range(16):
        t = i * 0.9
        out.append(coin(side * (2.4 * math.cos(t) - 1.2 + i * 0.18), -3 - i * 1.5 + 1.4 * math.sin(t)))
    return layout(f"coin_coil_{d}", L, out)


def skidude_sweep(d):
    """One skier sweeping right across the slope and back in one long traverse, a boulder
    standing in the middle of his path: pass behind him, or wait above the boulder."""
    L = 60
    side = rng.choice([-1, 1])
    pts = [[round(side * 3.6 * math.cos(t / 6 * math.pi), 2), 0, round(-t / 6 * 32, 2)] for t in range(7)]
    splines = [{"id": 0, "target": "SkiDude", "offset": [0.0, 0, -8], "rotation": IDENTITY, "points": pts,
                "duration": round(at(d, 7.5, 5.5), 2)}]
    out = [rec("Rock3Big", 0.0, -24.0, lean=False), tree(-5.4, -12.0), tree(5.4, -36.0)]
    return layout(f"skidude_sweep_{d}", L, out, splines=splines, candidates=[(0.0, -3.2)])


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
    zs = [round(i * at(d, 16.0, 12.0), 1) for i in range(n)]
    # The first groomers keep to the sides and leave the middle lane free.
    xs = [-3.4, 3.4] if d < 4 else [-3.4, 0.0, 3.4]
    return {"kind": "SnowCatPiece2", "xPositions": xs, "zPositions": zs, "usexRandomPositions": d >= 7,
            "emptySpaceAfterLast": 15, "minSpeed": 0.7, "maxSpeed": round(at(d, 1.4, 2.4), 1)}


def enemy_line(d, style):
    curves = {
        "sway": [[[0, -0.5], [0.5, 0.5], [1, -0.5]]],
        "snake": [[[0, -0.7], [0.25, 0.0], [0.5, 0.7], [0.75, 0.0], [1, -0.7]]],
        "drift": [[[0, -0.9], [1, 0.9], [2, -0.9]], [[0, 0.9], [1, -0.9], [2, 0.9]]],
    }[style]
    # Short lines: a line holds the course until the skier has passed it, at half its speed.
    count = {"sway": int(at(d, 2, 3.5)), "snake": int(at(d, 3, 4.5)), "drift": int(at(d, 2, 3.5))}[style]
    gap = at(d, 8.0, 6.0)
    return {"kind": "SkiTestPiece", "count": count, "minoffset": -round(gap + 1, 1), "maxoffset": -round(gap, 1),
            "sameOffsetOnAll": style != "drift", "minTimeOffset": 0.15, "maxTimeOffset": 0.45,
            "sameTimeOffsetOnAll": style == "snake", "minXSpeed": 0.12, "maxXSpeed": round(at(d, 0.16, 0.25), 2),
            "sameXSpeedOnAll": True, "curves": curves, "sameCurveOnAll": style != "drift",
            "relativeSpeedToPlayer": 0.5, "emptyAfterLast": 6}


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


BREATHERS = [coin_snake, coin_fork, coin_chevrons, coin_diamond, coin_steps, coin_zigzag, coin_rings, coin_twin_waves,
             coin_arrow, coin_scatter, coin_spiral, coin_ladder, coin_hook, coin_switch, coin_bubbles,
             coin_heart, coin_wedges, coin_comb, coin_slalom, coin_crosses,
             coin_figure_eight, coin_burst, coin_hourglass, coin_triangle, coin_border, coin_dashes, coin_damped_wave,
             coin_loop, coin_blocks, coin_arc, coin_trident, coin_pinwheel]


# The sets a session plays most get more patterns.
BREATHERS_MORE = {1: [coin_fishbone, coin_ripples], 2: [coin_rails, coin_lanes], 3: [coin_crown], 4: [coin_x, coin_shimmy],
                  5: [coin_chain, coin_wings], 6: [coin_drops], 7: [coin_meander, coin_bowtie], 8: [coin_coil]}


def breather(p, d):
    """A short stretch of open snow and coins. Each set has four patterns of its own: a
    pattern shared between sets would come round in every other set."""
    designs = [BREATHERS[(k * 8 + p - 1) % len(BREATHERS)] for k in range(4)] + BREATHERS_MORE.get(p, [])
    return premade("breather", d, designs)


def set_pieces(p, d):
    """The pieces of the set played p-th (1..8) on a new save's first run, at difficulty d.
    Every set opens on a lead-in and a layout easy enough to read at the start speed (any
    run may begin on any set), then brings its own hazards; each holds one coin breather.
    Every layout list holds four designs or more and every design sits in one list of the
    lap, so over a long session no design comes round much more often than the others."""
    o = d if d > 8 else min(d, 3)
    # Grids stand a column against each wall: no lane by a wall is free for the whole piece.
    if p == 1:  # gentle forest
        return [empty(10), premade("meadow", o, [coin_meadow, glade, islands, avenue, lone_firs, snow_bowl]),
                grid(d, [-4.8, -1.6, 1.6, 4.8], ["tree1", "tree2"], True, 40),
                premade("forest", d, [birch_gates, tree_wedge, tree_ladder, clearing, groves, dogleg]), breather(p, d),
                grid(d, [-4.8, -1.6, 1.6, 4.8], ["bush", "bush", "tree2"], False, 36)]
    if p == 2:  # rock garden; the first groomers
        return [empty(10), premade("rocks", o, [boulder_slalom, rock_gates, boulder_field, lone_giants, pebble_arcs, boulder_arc]),
                groomers_cross(d), premade("rocks_b", d, [rubble_lanes, rock_diamonds, rock_funnel, stone_circles, boulder_pairs, scree_bands]),
                breather(p, d), grid(d, [-4.8, -1.6, 1.6, 4.8], ["rock1", "rock1", "bush"], False, 40)]
    if p == 3:  # fence country; enemy skiers join
        return [empty(10), premade("fences", o, [fence_rows, fence_posts, twin_gaps, fence_steps, paddocks, picket_rows]),
                enemy_line(d, "sway"), premade("fences_b", d, [fence_chicane, fence_corral, fence_maze, fence_pens, fence_windows]),
                breather(p, d), groomers_random(d)]
    if p == 4:  # slalom; the yeti's first chase
        return [empty(10), premade("slalom", o, [slalom_gates, gate_pairs, flag_corridor, flag_forest, pole_slalom, gate_stairs]),
                enemy_line(d, "sway"), breather(p, d),
                premade("slalom_c", d, [flag_chicane, giant_slalom, flag_wall, cairn_gates, split_gates]), yeti(1)]
    if p == 5:  # groomer traffic
        return [empty(10), premade("yard", o, [groomer_yard, snowbank_bends, bush_garden, fence_sheds, plough_ridges]),
                groomers_convoy(d), premade("yard_b", d, [rock_stairs, rock_scatter, bollard_grid, brickwork, kerbs]), breather(p, d),
                groomers_cross(d), groomers_random(d)]
    if p == 6:  # enemy lanes
        return [empty(10), premade("mixed", o, [tree_pairs, bush_line, scatter, boulder_spine, stepping_stones]),
                enemy_line(d, "snake"), premade("lanes", d, [skidude_lanes, skidude_cross, skidude_slalom, mixed_islands, skidude_pair, skidude_sweep]),
                breather(p, d), groomers_random(d)]
    if p == 7:  # yeti chase: the two-strike yeti in the woods
        return [empty(8), premade("tunnel", o, [tree_tunnel, forest_rows, tree_crescents, split_run, forest_edge]),
                premade("woods", d, [tree_diagonals, tree_rings, deer_trails, tree_hourglass, glade_rooms]), breather(p, d),
                yeti(2)]
    return [empty(8), premade("finale_a", o, [rock_walls, mixed_alley, rockfall, fence_hourglass, debris_line, gauntlet]), groomers_random(d),
            premade("finale_b", d, [mixed_slalom, double_doors, boulder_chokes, crossroads, guarded_gaps]), enemy_line(d, "snake"),
            breather(p, d), grid(d, [-4.8, -1.6, 1.6, 4.8], ["rock1", "tree1", "bush"], False, 40),
            groomers_convoy(d)]


# The file each play position is written to. A new save's first run starts on set 3 (the
# scene's own reset counts as one and each run takes the next set), so the gentle forest
# is set 3 and the list wraps from 8 to 1.
def set_file(p):
    return (p + 1) % 8 + 1


def main():
    for p in range(1, 9):
        pieces = set_pieces(p, p)
        late = set_pieces(p, 8 + p)
        write(os.path.join(OUT, f"{set_file(p)}.json"), {"maxSpeed": 10, "pieces": pieces, "latePieces": late})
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
