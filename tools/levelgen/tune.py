#!/usr/bin/env python3
"""Tunes the drafted levels (31 on) towards the pack's ramp: solves them, then eases or hardens one
stage at a time (its ring a step along LADDER, or its defender a step along its kind's ladder) and
keeps the changes in tuning.json, which gen_levels.py applies. Run from the repository root after a
build: tools/levelgen/tune.py [ROUNDS] [--only N,N]."""
import json, os, re, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_levels as G

SOLVER = os.path.join(HERE, "../../build/dev/tools/pitchdash-levels")
TUNING = os.path.join(HERE, "tuning.json")
LADDER = sorted(G.RINGS, key=lambda k: -G.RINGS[k])  # easiest first
DEFENDER_LADDERS = [
    ["DefenderPatrolSlow", "DefenderPatrol", "DefenderPatrolFast", "DefenderPatrolSprint"],
    ["DefenderPress", "DefenderPressFast"],
    ["DefenderLurkShort", "DefenderLurk"],
    ["DefenderDodge", "DefenderDodgeQuick"],
    ["DefenderDodgeLocal", "DefenderDodgeWild"],
]
FLOOR = 0.025  # no stage narrower than this (two frames are 1.1% of three seconds)


def targets(n):
    """(mean, narrowest) windows aimed at for level n, by block of ten."""
    b = (n - 1) // 10  # 3..9
    mean = {3: 0.30, 4: 0.275, 5: 0.25, 6: 0.225, 7: 0.20, 8: 0.18, 9: 0.16}[b]
    low = {3: 0.12, 4: 0.105, 5: 0.09, 6: 0.075, 7: 0.06, 8: 0.05, 9: 0.04}[b]
    return mean, low


def solve(n):
    out = subprocess.run([SOLVER, "solve", "--level", str(n), "--jobs", "1"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r"\s*(\d+)\s+.*?\s+(\d+)\s+(yes| NO)\s+(\d+)\*?\s+(.*)$", line)
        if m and int(m.group(1)) == n:
            shares = [float(x) / 100 for x in re.findall(r"([\d.]+)%", m.group(5))]
            return m.group(3) == "yes", int(m.group(4)), shares
    return False, 0, []


def step_ring(ring, by):
    i = LADDER.index(ring) + by
    return LADDER[max(0, min(len(LADDER) - 1, i))]


def step_defender(cfg, by):
    for ladder in DEFENDER_LADDERS:
        if cfg in ladder:
            i = max(0, min(len(ladder) - 1, ladder.index(cfg) + by))
            return ladder[i]
    return cfg


def adjust(n, plan, won, shares):
    """One change towards the targets; False when the level is where it should be."""
    mean_t, low_t = targets(n)
    passes = plan["passes"]
    stage = shares[:passes]
    if not won or min(stage) < FLOOR:
        # Ease the first stage that is too narrow: its defender first when it has one, else its ring.
        i = next(i for i, s in enumerate(stage) if s < FLOOR)
        d = plan["defenders"][i]
        if d and step_defender(d, -1) != d:
            plan["defenders"][i] = step_defender(d, -1)
        elif plan["passers"][i] != "PassStill" and G.RINGS[plan["rings"][i]] < 0.2:
            plan["passers"][i] = "PassStill"
        else:
            plan["rings"][i] = step_ring(plan["rings"][i], -2)
        return True
    mean = sum(shares) / len(shares)
    low = min(stage)
    if low > low_t * 1.35:
        i = stage.index(low)
        plan["rings"][i] = step_ring(plan["rings"][i], +2)
        return True
    if low < low_t * 0.6:
        i = stage.index(low)
        plan["rings"][i] = step_ring(plan["rings"][i], -1)
        return True
    if mean > mean_t + 0.03:
        i = max(range(passes), key=lambda k: stage[k] if k != stage.index(low) else -1)
        plan["rings"][i] = step_ring(plan["rings"][i], +2)
        return True
    if mean < mean_t - 0.03:
        i = min(range(passes), key=lambda k: stage[k] if k != stage.index(low) else 9)
        plan["rings"][i] = step_ring(plan["rings"][i], -2)
        return True
    return False


def main():
    args = sys.argv[1:]
    rounds = 4
    only = None
    while args:
        a = args.pop(0)
        if a == "--only":
            only = [int(x) for x in args.pop(0).split(",")]
        else:
            rounds = int(a)
    tuning = json.load(open(TUNING)) if os.path.exists(TUNING) else {}
    todo = only or list(range(31, 101))
    for r in range(rounds):
        with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "8"))) as pool:
            results = dict(zip(todo, pool.map(solve, todo)))
        changed = []
        for n in todo:
            won, stars, shares = results[n]
            plan = G.plan_for(n)
            if not shares:
                print(f"level {n}: no result")
                continue
            mean = sum(shares) / len(shares)
            print(f"round {r} level {n}: {'won' if won else 'LOST'} stars {stars} mean {mean:.3f} "
                  f"min {min(shares[:-1]):.3f} target {targets(n)}")
            if adjust(n, plan, won, shares):
                tuning[str(n)] = {k: plan[k] for k in ("rings", "defenders", "passers")}
                changed.append(n)
        json.dump(tuning, open(TUNING, "w"), indent=1, sort_keys=True)
        G.PLAN_OVERRIDES = {int(k): v for k, v in tuning.items()}
        if not changed:
            break
        # Redraft the changed levels.
        subprocess.run([sys.executable, os.path.join(HERE, "gen_levels.py"), "--only", ",".join(map(str, changed))], check=True)
        todo = changed
        print("changed", changed)


if __name__ == "__main__":
    main()
