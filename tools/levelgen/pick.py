#!/usr/bin/env python3
"""Picks, for one stage of a drafted level, the ring whose solved window comes nearest a target:
tries every ring of the ladder in a copy of the content, keeps the best in tuning.json and redrafts.
usage: pick.py LEVEL:STAGE:TARGET_PERCENT ... (STAGE 1-based)"""
import json, os, re, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_levels as G
import tune as T

CONTENT = os.path.join(HERE, "../../assets/content")


def trial(n, plan, work):
    levels = os.path.join(work, "levels")
    with open(os.path.join(levels, G.file_name(n) + ".json"), "w") as f:
        f.write(json.dumps(G.draft(n, plan), indent=2) + "\n")
    out = subprocess.run([T.SOLVER, "solve", work, "--level", str(n), "--jobs", "1"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r"\s*(\d+)\s+.*?\s+(\d+)\s+(yes| NO)\s+(\d+)\*?\s+(.*)$", line)
        if m and int(m.group(1)) == n:
            return m.group(3) == "yes", int(m.group(4)), [float(x) / 100 for x in re.findall(r"([\d.]+)%", m.group(5))]
    return False, 0, []


def main():
    tuning = json.load(open(T.TUNING))
    root = tempfile.mkdtemp(prefix="pick-")
    for choice in sys.argv[1:]:
        n, stage, target = choice.split(":")
        n, stage, target = int(n), int(stage) - 1, float(target) / 100
        base = G.plan_for(n)
        works = []
        for i, ring in enumerate(T.LADDER):
            work = os.path.join(root, f"{n}-{i}")
            shutil.copytree(CONTENT, work)
            plan = json.loads(json.dumps(base))
            plan["rings"][stage] = ring
            works.append((ring, plan, work))
        with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "12"))) as pool:
            results = list(pool.map(lambda w: (w[0], w[1], trial(n, w[1], w[2])), works))
        best = None
        for ring, plan, (won, stars, shares) in results:
            if not won or stars < 3 or min(shares) < T.FLOOR * 0.9:
                continue
            score = abs(shares[stage] - target) + 0.3 * abs(min(shares) - min(shares[stage], target))
            if best is None or score < best[0]:
                best = (score, ring, plan, shares)
        if not best:
            print(f"level {n} stage {stage + 1}: no ring works")
            continue
        _, ring, plan, shares = best
        tuning[str(n)] = {k: plan[k] for k in ("rings", "defenders", "passers")}
        G.PLAN_OVERRIDES[n] = tuning[str(n)]
        print(f"level {n} stage {stage + 1}: {ring} -> " + " ".join(f"{s * 100:.1f}" for s in shares))
        json.dump(tuning, open(T.TUNING, "w"), indent=1, sort_keys=True)
        with open(os.path.join(CONTENT, "levels", G.file_name(n) + ".json"), "w") as f:
            f.write(json.dumps(G.draft(n, plan), indent=2) + "\n")
    shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
