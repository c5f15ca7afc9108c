#!/usr/bin/env python3
"""Writes the course's authored layouts and the eight level sets.

    python3 tools/layout_gen/layout_gen.py [RESOURCE_DIR]

Output goes to RESOURCE_DIR/LevelData/ (default: resources/ beside this tool) and is
committed; run the content checker afterwards (content_check RESOURCE_DIR). The same
seed always writes the same files.

Coordinates: x across the slope (the skier steers within -5..5, the walls stand at
+-6), z down the slope from the layout's start (0) to -length. Difficulty d runs from 1
(set 1) to 8 (set 8): rows come closer and gaps narrow as d grows.
"""
import json
import math
import os
import random
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")
OUT = os.path.join(ROOT, "LevelData")
rng = random.Random(20261222)

IDENTITY = [0, 0, 0, 1]


def rec(target, x, z, lean=True, yaw=False, preserve=False, y=0.0):
    return {"target": target, "preserveTarget": preserve, "offset": [round(x, 2), y, round(z, 2)],
            "rotation": IDENTITY, "autoRotateHillAngle": lean, "randomRotateAroundY": yaw}


def coin(x, z):
    return rec("coin", x, z, lean=False, preserve=True, y=0.0)


def layout(name, length, records, fill="keepOriginals", allowed=None, splines=None, pickups=None):
    records = sorted(records, key=lambda r: r["offset"][2])
    out = {"name": name, "fillMode": fill, "allowedItems": allowed or [], "length": length,
           "instructions": records, "powerupSpawnPoints": pickups if pickups is not None else [[0, 0, -round(length / 2, 1)]]}
    if splines:
        out["splineInstructions"] = sorted(splines, key=lambda s: -s["offset"][2])
    return out


def lerp(a, b, t):
    return a + (b - a) * t


def spacing(d, easy, hard):
    return lerp(easy, hard, (d - 1) / 7.0)


# ---- coins ---------------------------------------------------------------------------

def coin_line(x, z0, z1, step=1.6):
    out, z = [], z0
    while z >= z1:
        out.append(coin(x, z))
        z -= step
    return out


def coin_curve(x0, x1, z0, z1, step=1.6, bow=0.0):
    out = []
    n = max(2, int(abs(z1 - z0) / step))
    for i in range(n + 1):
        t = i / n
        x = lerp(x0, x1, (1 - math.cos(t * math.pi)) / 2) + bow * math.sin(t * math.pi)
        out.append(coin(max(-4.5, min(4.5, x)), lerp(z0, z1, t)))
    return out


def side_trees(length, d, every=None, x=5.2):
    every = every or spacing(d, 7, 4)
    out, z = [], -3.0
    while z > -length + 3:
        out.append(rec("tree1" if rng.random() < 0.5 else "tree2", -x, z, yaw=True))
        out.append(rec("tree2" if rng.random() < 0.5 else "tree1", x, z - every / 2, yaw=True))
        z -= every
    return [r for r in out if r["offset"][2] > -length + 3]


def coin_layouts(d):
    L = 40
    return [
        layout(f"coins_line_centre_{d}", L, coin_line(0, -4, -36) + side_trees(L, d)),
        layout(f"coins_s_curve_{d}", L, coin_curve(-3.5, 3.5, -4, -36) + side_trees(L, d)),
        layout(f"coins_arc_{d}", L, coin_curve(-3, -3, -4, -36, bow=6.0) + side_trees(L, d, x=5.3)),
    ]


# ---- forests ---------------------------------------------------------------------------

def forest_rows(length, d, per_row, gap_width, start=5.0, end=5.0, seed_shift=0):
    """Rows of trees with one gap each, the gap wandering across the slope."""
    out = []
    row_gap = spacing(d, 8.0, 5.5)
    z = -start - 1
    gap_x = rng.uniform(-2.5, 2.5)
    while z > -length + end + 1:
        gap_x = max(-3.5, min(3.5, gap_x + rng.uniform(-3.0, 3.0)))
        xs = [lerp(-4.8, 4.8, i / (per_row - 1)) for i in range(per_row)]
        for x in xs:
            if abs(x - gap_x) < gap_width / 2 + 0.7:
                continue
            out.append(rec("tree1", x + rng.uniform(-0.15, 0.15), z + rng.uniform(-0.3, 0.3), yaw=True))
        z -= row_gap
    return out


def forest_layouts(d):
    L = 44
    per_row = 4 + d // 3
    gap = spacing(d, 4.2, 3.0)
    rows = forest_rows(L, d, per_row, gap)
    corridor = []
    z = -4.0
    while z > -L + 4:
        w = spacing(d, 3.4, 2.6)
        centre = 2.2 * math.sin(-z / 9.0)
        corridor.append(rec("tree2", max(-5.3, centre - w - 0.6), z, yaw=True))
        corridor.append(rec("tree1", min(5.3, centre + w + 0.6), z - 1.0, yaw=True))
        z -= spacing(d, 4.5, 3.4)
    corridor += coin_curve(2.2 * math.sin(4 / 9.0), 2.2 * math.sin(36 / 9.0), -6, -36, step=2.4)
    return [
        layout(f"forest_rows_{d}", L, rows, fill="fillrandomFromLIst", allowed=["tree1", "tree2"]),
        layout(f"forest_single_{d}", L, forest_rows(L, d, per_row, gap), fill="fillSingleFromList",
               allowed=["tree1", "tree2", "bush"]),
        layout(f"forest_corridor_{d}", L, corridor),
    ]


# ---- slalom ----------------------------------------------------------------------------

def slalom_layout(d, name):
    L = 46
    out = []
    step = spacing(d, 9.0, 6.5)
    swing = spacing(d, 2.0, 3.2)
    z, side, i = -6.0, 1, 0
    while z > -L + 5:
        cx = side * swing
        flag = "FlagRed" if side > 0 else "FlagBlue"
        # A gate: two flags with the way through between them.
        half = spacing(d, 1.9, 1.5)
        out.append(rec(flag, cx - half - 0.55, z, lean=False, preserve=True))
        out.append(rec(flag, cx + half + 0.55, z, lean=False, preserve=True))
        out.append(coin(cx, z))
        if d >= 3:
            out.append(rec("bush", -cx * 1.6 if abs(cx) > 0.5 else 4.6, z - step / 2, yaw=True))
        side, z, i = -side, z - step, i + 1
    return layout(name, L, out)


# ---- fences ----------------------------------------------------------------------------

def fence_layout(d, name, double=False):
    L = 44
    out = []
    step = spacing(d, 10.0, 7.0)
    z = -6.0
    gap_x = 0.0
    while z > -L + 5:
        gap_x = rng.choice([-3.0, -1.5, 0.0, 1.5, 3.0])
        gap = spacing(d, 3.2, 2.2)
        # Fence sections (2 wide, or 4 for doubles) from the walls in towards the gap.
        width = 4.0 if double else 2.0
        kind = "fenceDouble" if double else "fence"
        left_edge = gap_x - gap / 2
        x = left_edge - width / 2
        while x - width / 2 >= -6.0 + 0.01:
            out.append(rec(kind, x, z, lean=False))
            x -= width
        right_edge = gap_x + gap / 2
        x = right_edge + width / 2
        while x + width / 2 <= 6.0 - 0.01:
            out.append(rec(kind, x, z, lean=False))
            x += width
        out.append(coin(gap_x, z))
        out.append(coin(gap_x, z + 1.6))
        z -= step
    return layout(name, L, out)


# ---- rocks -----------------------------------------------------------------------------

def rock_field(d, name, fill, allowed, length=42):
    """Staggered rocks: rows of three and rows of two take turns, so lanes alternate."""
    out = []
    step = spacing(d, 8.0, 5.5)
    spread = spacing(d, 3.2, 3.5)
    z, shift = -5.0, 0
    while z > -length + 5:
        xs = [-spread, 0.0, spread] if not shift else [-spread / 2, spread / 2]
        for x in xs:
            out.append(rec("rock1", x + rng.uniform(-0.1, 0.1), z, yaw=True))
        shift ^= 1
        z -= step
    return layout(name, length, out, fill=fill, allowed=allowed)


def big_rocks(d, name):
    L = 44
    out = []
    z = -7.0
    step = spacing(d, 12.0, 9.0)
    side = 1
    while z > -L + 7:
        out.append(rec("Rock3Big", side * 2.5, z, lean=False))
        out.append(rec("RockCircle", -side * 3.8, z - step / 2, lean=False))
        out += coin_line(-side * 1.2, z + 1, z - 3)
        side = -side
        z -= step
    return layout(name, L, out)


# ---- random scatter --------------------------------------------------------------------

def scatter_layout(d, name):
    """A few objects of any kind: each may turn out as large as a double fence or a groomer."""
    L = 40
    out = []
    step = spacing(d, 11.0, 8.5)
    z = -6.0
    side = rng.choice([-1, 1])
    while z > -L + 6:
        out.append(rec("tree1", side * 3.4, z, lean=False))
        side = -side
        z -= step
    return layout(name, L, out, fill="random")


# ---- moving skiers -----------------------------------------------------------------------

def spline_lane(x, z, length, weave):
    pts = []
    segs = 2
    for s in range(segs * 3 + 1):
        t = s / (segs * 3)
        pts.append([round(weave * math.sin(t * math.pi * 2), 2), 0, round(-t * length, 2)])
    return {"id": 0, "target": "SkiDude", "offset": [x, 0, z], "rotation": IDENTITY, "points": pts,
            "duration": round(spacing(1, 5.0, 5.0), 2)}


def skidude_layout(d, name):
    L = 46
    lane = 3.6
    splines = [spline_lane(-lane, -6, 30, 0.6)]
    if d >= 5:
        splines.append(spline_lane(lane, -10, 28, 0.6))
    out = coin_line(0.0, -5, -40, step=2.0) + side_trees(L, d, x=5.4)
    return layout(name, L, out, splines=splines)


# ---- sets ------------------------------------------------------------------------------

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json_dump(data))


def json_dump(data):
    # One record a line keeps the files readable and their diffs small.
    text = json.dumps(data, indent=1)
    return text + "\n"


def main():
    files = {}
    for d in range(1, 9):
        files.setdefault("coins", []).extend(coin_layouts(d) if d in (1, 3, 5, 7) else coin_layouts(d)[:1])
        files.setdefault("forest", []).extend(forest_layouts(d))
        files.setdefault("slalom", []).append(slalom_layout(d, f"slalom_gates_{d}"))
        files.setdefault("fences", []).append(fence_layout(d, f"fence_rows_{d}", double=(d % 2 == 0)))
        files.setdefault("rocks", []).append(rock_field(d, f"rock_field_{d}", "fillrandomFromLIst",
                                                        ["rock1", "bush"] + (["rock2"] if d >= 5 else [])))
        if d >= 3:
            files["rocks"].append(big_rocks(d, f"rock_giants_{d}"))
        files.setdefault("scatter", []).append(scatter_layout(d, f"scatter_{d}"))
        if d >= 3:
            files.setdefault("skiers", []).append(skidude_layout(d, f"skiers_lane_{d}"))

    # Layout lists by difficulty: each set's pieces pick from the layouts of its own level.
    def of(family, d):
        return [l for l in files[family] if l["name"].endswith(f"_{d}")]

    lists = {}
    for d in range(1, 9):
        lists[f"easy_{d}"] = of("coins", d)
        lists[f"forest_{d}"] = of("forest", d)
        lists[f"gates_{d}"] = of("slalom", d) + of("fences", d)
        lists[f"rocks_{d}"] = of("rocks", d)
        lists[f"scatter_{d}"] = of("scatter", d)
        if d >= 3:
            lists[f"skiers_{d}"] = of("skiers", d)
    for name, items in lists.items():
        write(os.path.join(OUT, "Layouts", f"{name}.json"), {"instructions": items})

    for d in range(1, 9):
        cols_easy = [-3.2, 0.0, 3.2]
        pieces = [
            {"kind": "LevelPieceEmpty", "pieceLength": round(spacing(d, 20, 12), 1)},
            {"kind": "PremadeLevelPiece", "layouts": f"LevelData/Layouts/easy_{d}"},
            {"kind": "GridGeneratePiece", "rowXPositions": cols_easy, "allowedObjects": ["tree1", "tree2"],
             "fillWithSameObject": d % 2 == 1, "minZoffset": round(spacing(d, 6.5, 5.5), 1),
             "maxZoffset": round(spacing(d, 9.0, 7.5), 1), "generateLength": 50, "circleRadius": round(spacing(d, 0.3, 0.45), 2)},
            {"kind": "PremadeLevelPiece", "layouts": f"LevelData/Layouts/gates_{d}"},
            {"kind": "PremadeLevelPieceWithSplines", "layouts": f"LevelData/Layouts/rocks_{d}"},
            {"kind": "PremadeLevelPiece", "layouts": f"LevelData/Layouts/forest_{d}"},
            {"kind": "LevelPieceEmpty", "pieceLength": 10},
            {"kind": "PremadeLevelPiece", "layouts": f"LevelData/Layouts/scatter_{d}"},
        ]
        if d >= 3:
            pieces.append({"kind": "PremadeLevelPiece", "layouts": f"LevelData/Layouts/skiers_{d}"})
        pieces.append({"kind": "GridGeneratePiece", "rowXPositions": [-3.4, 0.0, 3.4] if d >= 5 else [-2.5, 2.5],
                       "allowedObjects": ["rock1", "bush"], "fillWithSameObject": False,
                       "minZoffset": round(spacing(d, 7.0, 5.0), 1), "maxZoffset": round(spacing(d, 9.0, 7.0), 1),
                       "generateLength": 45, "circleRadius": 0.3})
        pieces.append({"kind": "PremadeLevelPiece", "layouts": f"LevelData/Layouts/gates_{d}", "randomIndex": False,
                       "selectIndex": 0})
        write(os.path.join(OUT, f"{d}.json"), {"maxSpeed": 10, "pieces": pieces})

    total = sum(len(v) for v in files.values())
    print(f"wrote {total} layouts in {len(lists)} lists and 8 sets to {OUT}")


if __name__ == "__main__":
    main()
