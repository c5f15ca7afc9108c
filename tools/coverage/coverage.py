#!/usr/bin/env python3
"""How much of the course a player meets: reads slopes traces (--trace) and prints, for
each trace and over all of them, the layout designs met and how often, which special
pieces each set laid, and where the runs ended.

    for s in $(seq 1 12); do slopes --headless --bot --seconds 300 --seed $s --trace t$s.jsonl; done
    python3 tools/coverage/coverage.py t*.jsonl

A layout named "<design>_<d>@<list>" counts as its design; special pieces count by kind.
Exit 1 when a trace meets a design more than --max-repeats times (default 3) or a set
from 2 on lays none of its special pieces while it was played (--require-specials).
"""
import argparse
import collections
import json
import sys

SPECIAL = ("SnowCatPiece", "SnowCatPiece2", "SkiTestPiece", "YetiPiece", "LevelPieceHeadStart")
# What each set must show from its number on: groomers from 2, enemy lines from 3, the yeti from 4.
EXPECTED = {"groomers": (2, ("SnowCatPiece", "SnowCatPiece2")), "enemy lines": (3, ("SkiTestPiece",)),
            "yeti": (4, ("YetiPiece",))}


def design(layout):
    return layout.split("@")[0].rsplit("_", 1)[0] if layout else ""


def read(path):
    laid, deaths, runs = [], [], []
    with open(path) as f:
        for line in f:
            e = json.loads(line)
            if e["event"] == "pieceLaid":
                laid.append(e)
            elif e["event"] == "runSummary":
                runs.append(e)
                # The run ended in the last piece that starts above where the skier got to.
                z = -e["distance"]
                here = [p for p in laid if p["z"] >= z]
                deaths.append(design(here[-1].get("layout", "")) or here[-1]["kind"] if here else "?")
    return laid, deaths, runs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("traces", nargs="+")
    ap.add_argument("--max-repeats", type=int, default=3)
    ap.add_argument("--require-specials", action="store_true")
    a = ap.parse_args()
    all_designs = collections.Counter()
    specials_by_set = collections.defaultdict(collections.Counter)
    sets_played = set()
    deaths_total = collections.Counter()
    worst = 0
    bad = False
    for path in a.traces:
        laid, deaths, runs = read(path)
        met = collections.Counter(design(p.get("layout", "")) for p in laid if p.get("layout"))
        all_designs.update(met)
        for p in laid:
            sets_played.add(p["set"])
            if p["kind"] in SPECIAL:
                specials_by_set[p["set"]][p["kind"]] += 1
        deaths_total.update(deaths)
        top = met.most_common(1)[0] if met else ("-", 0)
        worst = max(worst, top[1])
        dist = [round(r["distance"]) for r in runs]
        print(f"{path}: {len(laid)} pieces, {sum(met.values())} layouts of {len(met)} designs, "
              f"most met {top[0]} x{top[1]}; runs {len(runs)}, distances {dist}")
        if top[1] > a.max_repeats:
            bad = True
    print(f"all: {sum(all_designs.values())} layouts of {len(all_designs)} distinct designs; "
          f"the most any trace met one design: {worst} (limit {a.max_repeats})")
    print("designs met: " + ", ".join(f"{d} {n}" for d, n in sorted(all_designs.items())))
    for s in sorted(sets_played):
        kinds = specials_by_set[s]
        missing = [name for name, (start, ks) in EXPECTED.items() if s >= start and not any(kinds[k] for k in ks)]
        print(f"set {s}: specials " + (", ".join(f"{k} {n}" for k, n in sorted(kinds.items())) or "none") +
              (f"; missing {', '.join(missing)}" if missing else ""))
        if missing and a.require_specials:
            bad = True
    print("runs ended in: " + ", ".join(f"{d} {n}" for d, n in deaths_total.most_common()))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
