#!/usr/bin/env python3
"""Hand tuning: moves stages of drafted levels along the ring ladder and redrafts them.
usage: edit.py LEVEL:STAGE:STEPS ... (STAGE 1-based; STEPS > 0 harder, < 0 easier; STAGE:ring=NAME sets one)"""
import json, os, subprocess, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_levels as G
import tune as T

tuning = json.load(open(T.TUNING)) if os.path.exists(T.TUNING) else {}
changed = set()
for arg in sys.argv[1:]:
    n, stage, what = arg.split(":")
    n, stage = int(n), int(stage) - 1
    plan = G.plan_for(n)
    if what.startswith("ring="):
        plan["rings"][stage] = what[5:]
    elif what == "still":
        plan["passers"][stage] = "PassStill"
    elif what.startswith("def"):
        plan["defenders"][stage] = T.step_defender(plan["defenders"][stage], int(what[3:]))
    else:
        plan["rings"][stage] = T.step_ring(plan["rings"][stage], int(what))
    tuning[str(n)] = {k: plan[k] for k in ("rings", "defenders", "passers")}
    G.PLAN_OVERRIDES[n] = tuning[str(n)]
    changed.add(n)
json.dump(tuning, open(T.TUNING, "w"), indent=1, sort_keys=True)
subprocess.run([sys.executable, os.path.join(HERE, "gen_levels.py"), "--only", ",".join(map(str, sorted(changed)))], check=True)
print(" ".join(map(str, sorted(changed))))
