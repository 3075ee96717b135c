#!/usr/bin/env python3
"""Drafts levels 31 to 100 of the pack from a plan per level: how many passes, which rings, passers,
defenders and keeper, on a zig-zag of attackers up the pitch. Drafts are candidates: check them with
`pitchdash-levels validate` and `pitchdash-levels solve`, then tune the plan (PLAN_OVERRIDES) and draft
again. The same plan and seed always give the same file.

usage: gen_levels.py [CONTENT_DIR] [--only N,N,...]
"""
import json, math, os, random, sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "../../assets/content")

# Level names, from 31. Blocks of ten share a theme on the way to the end of the season.
NAMES = [
    # 31-40: a new season
    "Preseason", "Fresh Legs", "Quick Feet", "Overlap", "One-Two", "Pass and Move", "Wall Pass",
    "Nutmeg", "Rondo", "Derby Day",
    # 41-50: the rain comes
    "Wet Grass", "Puddle Jump", "Slide Rule", "Muddy Boots", "Floodlights", "Against the Wind",
    "Cold Feet", "Long Night", "Second Half", "Late Winner",
    # 51-60: away days
    "Away Day", "Hostile Crowd", "Narrow Pitch", "Park the Bus", "Catenaccio", "Offside Trap",
    "High Line", "False Nine", "Inverted Wingers", "Cup Tie",
    # 61-70: midwinter
    "Snow Day", "Frozen Touch", "Boxing Day", "Holiday Fixtures", "Icebreaker", "Hard Frost",
    "Thaw", "Fog on the Pitch", "Midwinter", "Quarter Final",
    # 71-80: the run-in
    "Spring Rain", "Title Race", "Six-Pointer", "Pressure Cooker", "Nerves of Steel", "Through Ball",
    "Rabona", "Scorpion Kick", "Golden Boot", "Semi-Final",
    # 81-90: the cup
    "Cup Run", "Giant Killers", "Extra Time", "Penalty Box", "Last Line", "Total Football",
    "Clockwork", "Hat-Trick", "Fever Pitch", "The Final Whistle",
    # 91-100: legends
    "Hall of Fame", "Old Rivals", "The Cathedral", "Theatre of Dreams", "Maracana", "Centenary",
    "Invincibles", "Dynasty", "Treble", "Legend",
]

FIELDS = [  # (pattern, colour, field name)
    ("Grass", "#2F9E44", "Training Ground"), ("Stripes", "#3D9970", "Town Park"),
    ("Checks", "#4CA64C", "Riverside"), ("Diagonal", "#2E8B57", "Harbour Ground"),
    ("Grass", "#3E8E3E", "Rain Park"), ("Stripes", "#2D7A4F", "Mud Lane"),
    ("Checks", "#35865A", "Floodlit Field"), ("Diagonal", "#447A3C", "Moor Road"),
    ("Grass", "#5FAD41", "Away End"), ("Stripes", "#6BA84F", "Coast Road"),
    ("Checks", "#4F9A3A", "Hill Top"), ("Diagonal", "#58A65C", "Castle Park"),
    ("Grass", "#6FA58A", "Winter Park"), ("Stripes", "#7BAE92", "Frost Field"),
    ("Checks", "#5E9C80", "Ice Rink Lane"), ("Diagonal", "#6A9F86", "North Bank"),
    ("Grass", "#06AB5F", "Spring Meadow"), ("Stripes", "#1FA85A", "Title Ground"),
    ("Checks", "#23B26B", "City Arena"), ("Diagonal", "#17A267", "Old Stadium"),
    ("Grass", "#2C9C3C", "Cup Ground"), ("Stripes", "#3A9F49", "National Arena"),
    ("Checks", "#299148", "Wembley Road"), ("Diagonal", "#34A853", "Grand Stadium"),
]

# Estimated window (share of winning tap moments) of each ring, for drafting; solve measures them.
RINGS = {
    "RingSteady": 0.45, "RingSteadyCw": 0.42, "RingWide": 0.55, "RingTriple": 0.50,
    "RingNarrow": 0.33, "RingSingleFast": 0.20, "RingUneven": 0.45, "RingUnevenHard": 0.33,
    "RingFlip": 0.45, "RingFlipHard": 0.35, "RingBlink": 0.40, "RingBlinkHard": 0.28,
    "RingSwap": 0.40, "RingSwapHard": 0.45, "RingPulse": 0.40, "RingPulseHard": 0.25,
    "RingNarrowFast": 0.28, "RingSlimPair": 0.22, "RingSingleSlim": 0.15, "RingNeedle": 0.10,
    "RingTripleSlim": 0.25, "RingBlinkFast": 0.20, "RingBlinkSingle": 0.13, "RingSwapFast": 0.30,
    "RingPulseFast": 0.18, "RingPulseSingle": 0.14, "RingUnevenWild": 0.26, "RingUnevenSingle": 0.16,
    "RingFlipFast": 0.27, "RingFlipSingle": 0.16,
}
ZONES = {  # good zones per ring, for stars on zone centres
    "RingTriple": 3, "RingSwapHard": 3, "RingTripleSlim": 3, "RingSingleFast": 1, "RingSingleSlim": 1,
    "RingNeedle": 1, "RingBlinkSingle": 1, "RingPulseSingle": 1, "RingUnevenSingle": 1, "RingFlipSingle": 1,
}
PASSERS = ["PassStill", "PassSweep", "PassSwing", "PassSpin"]
DEFENDERS = {  # kind by config
    "DefenderPatrolSlow": "path", "DefenderPatrol": "path", "DefenderPatrolFast": "path",
    "DefenderPatrolSprint": "path", "DefenderPress": "press", "DefenderPressFast": "press",
    "DefenderLurk": "lurk", "DefenderLurkShort": "lurk", "DefenderDodge": "dodge",
    "DefenderDodgeQuick": "dodge", "DefenderDodgeLocal": "dodgelocal", "DefenderDodgeWild": "dodgelocal",
}
KEEPERS = ["KeeperStill", "KeeperSlide", "KeeperSlideFast", "KeeperSlideWide", "KeeperDive",
           "KeeperDiveQuick", "KeeperDiveWild"]
SHOOTERS = ["ShootStill", "ShootSweep", "ShootSweepFast", "ShootSweepWide"]

# Hand tuning after solving: level number -> changes to its drafted plan.
PLAN_OVERRIDES = {int(k): v for k, v in json.load(open(os.path.join(HERE, "tuning.json"))).items()} \
    if os.path.exists(os.path.join(HERE, "tuning.json")) else {}


def r2(v):
    return round(v, 2)


def yaw_to(a, b):
    return r2(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])))


def dist_point_segment(p, a, b):
    ax, az = a; bx, bz = b; px, pz = p
    dx, dz = bx - ax, bz - az
    L2 = dx * dx + dz * dz
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L2)) if L2 else 0.0
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def plan_for(n):
    """The draft plan of level n (31..100): difficulty rises from 0 to 1 along the levels."""
    rng = random.Random(1000 + n)
    d = (n - 31) / 69.0
    passes = 6 if n < 51 else 7
    if n % 10 == 0:  # the block's last level is its showpiece
        passes += 1
    # Target window: means drift from about 30% down to about 17%.
    target = 0.30 - 0.13 * d
    rings = sorted(RINGS, key=lambda k: abs(RINGS[k] - target))
    pool = rings[:8]
    chosen = []
    for i in range(passes):
        choice = rng.choice(pool)
        while chosen and choice == chosen[-1]:
            choice = rng.choice(pool)
        chosen.append(choice)
    # One stage clearly narrower than the rest: the block's narrowest windows narrow too.
    hard = sorted(RINGS, key=lambda k: abs(RINGS[k] - max(0.12, target * 0.6)))[:4]
    chosen[rng.randrange(1, passes)] = rng.choice(hard)
    passers = []
    for i in range(passes):
        p = "PassStill"
        if i > 0 and rng.random() < 0.25 + 0.2 * d:
            p = rng.choice(PASSERS[1:] if d > 0.3 else PASSERS[1:3])
        passers.append(p)
    defenders = []
    chance = 0.3 + 0.3 * d
    kinds = list(DEFENDERS)
    if d < 0.3:
        kinds = [k for k in kinds if k not in ("DefenderPatrolSprint", "DefenderDodgeWild", "DefenderLurk")]
    for i in range(passes):
        defenders.append(rng.choice(kinds) if i > 0 and rng.random() < chance else None)
    keeper = KEEPERS[min(len(KEEPERS) - 1, 1 + int(rng.random() * (3 + 4 * d)))]
    shooter = rng.choice(SHOOTERS if d > 0.25 else SHOOTERS[:3])
    shot_defender = rng.choice(["DefenderDodgeQuick", "DefenderDodge", "DefenderLurkShort"]) \
        if rng.random() < 0.15 + 0.4 * d else None
    plan = dict(passes=passes, rings=chosen, passers=passers, defenders=defenders, keeper=keeper,
                shooter=shooter, shot_defender=shot_defender, seed=n, obstacles=int(rng.random() * (1 + 2 * d)))
    plan.update(PLAN_OVERRIDES.get(n, {}))
    return plan


def layout(n, plan, attempt):
    """Attackers on a zig-zag up the pitch, defenders on the lines they guard; None when crowded."""
    rng = random.Random(n * 7919 + attempt)
    passes = plan["passes"]
    pts = [(r2(rng.uniform(-4, 4)), 0.0)]
    side = rng.choice([-1, 1])
    for i in range(passes):
        px, pz = pts[-1]
        for _ in range(50):
            dz = rng.uniform(11, 16)
            x = side * rng.uniform(3, 9)
            L = math.hypot(x - px, dz)
            if 12 <= L <= 24:
                break
        pts.append((r2(x), r2(pz + dz)))
        side = -side
    shooter = pts[-1]
    goal = (r2(rng.uniform(-4, 4)), r2(shooter[1] + rng.uniform(20, 26)))
    lines = [(pts[i], pts[i + 1]) for i in range(passes)]
    aim = goal
    if plan["keeper"] == "KeeperStill" and plan["shooter"] == "ShootStill":
        aim = (goal[0] + rng.choice([-4, 4]), goal[1])
    lines_with_shot = lines + [(shooter, aim)]

    attackers = []
    for i, p in enumerate(pts):
        target = pts[i + 1] if i + 1 < len(pts) else aim
        attackers.append({"GUID": f"a{i + 1}", "Position": [p[0], 0, p[1]], "Yaw": yaw_to(p, target)})

    defenders = []
    stage_defenders = []
    for i, cfg in enumerate(plan["defenders"]):
        if not cfg:
            stage_defenders.append(None)
            continue
        a, b = lines[i]
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        ux, uz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        nx, nz = uz, -ux
        kind = DEFENDERS[cfg]
        guid = f"d{len(defenders) + 1}"
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        d = {"GUID": guid}
        if kind == "path":
            h = rng.uniform(4.5, 6)
            s = rng.choice([-1, 1])
            p0 = (r2(mx + s * nx * h), r2(mz + s * nz * h))
            p1 = (r2(mx - s * nx * h), r2(mz - s * nz * h))
            d.update(Position=[p0[0], 0, p0[1]], Yaw=yaw_to(p0, p1), PathPoints=[[p0[0], 0, p0[1]], [p1[0], 0, p1[1]]])
            d["_stand"] = p0
        elif kind in ("press", "lurk"):
            tx, tz = a[0] + ux * 4.5, a[1] + uz * 4.5
            s = 1 if (nx * a[0]) < 0 else -1  # out towards the wing the passer is away from
            reach = rng.uniform(11, 13) if kind == "press" else rng.uniform(12, 14)
            p0 = (r2(tx + s * nx * reach), r2(tz + s * nz * reach))
            if abs(p0[0]) > 14:
                return None
            d.update(Position=[p0[0], 0, p0[1]], Yaw=yaw_to(p0, (tx, tz)))
            d["_stand"] = p0
        else:
            t = rng.uniform(0.45, 0.6)
            p0 = (r2(a[0] + (b[0] - a[0]) * t), r2(a[1] + (b[1] - a[1]) * t))
            yaw = 180 if kind == "dodge" else yaw_to(a, b)
            d.update(Position=[p0[0], 0, p0[1]], Yaw=r2(yaw))
            d["_stand"] = p0
            d["_online"] = i
        defenders.append(d)
        stage_defenders.append(guid)
    shot_guid = None
    if plan["shot_defender"]:
        cfg = plan["shot_defender"]
        a, b = shooter, aim
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        ux, uz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        nx, nz = uz, -ux
        guid = f"d{len(defenders) + 1}"
        if DEFENDERS[cfg] == "lurk":
            tx, tz = a[0] + ux * 4.5, a[1] + uz * 4.5
            s = 1 if a[0] < 0 else -1
            p0 = (r2(tx + s * 13), r2(tz + 1))
            defenders.append({"GUID": guid, "Position": [p0[0], 0, p0[1]], "Yaw": yaw_to(p0, (tx, tz)), "_stand": p0})
        else:
            t = 0.5
            p0 = (r2(a[0] + (b[0] - a[0]) * t), r2(a[1] + (b[1] - a[1]) * t))
            defenders.append({"GUID": guid, "Position": [p0[0], 0, p0[1]], "Yaw": 180, "_stand": p0, "_online": passes})
        shot_guid = guid
    for k in range(plan["obstacles"]):
        for _ in range(40):
            p0 = (r2(rng.uniform(-10, 10)), r2(rng.uniform(4, shooter[1] - 2)))
            if all(dist_point_segment(p0, a, b) > 3.2 for a, b in lines_with_shot):
                break
        else:
            return None
        defenders.append({"GUID": f"d{len(defenders) + 1}", "Position": [p0[0], 0, p0[1]],
                          "Yaw": r2(rng.uniform(150, 210) - 360 if rng.random() < 0.5 else rng.uniform(150, 180)),
                          "_stand": p0})

    # A defender stands where it is until its stage: it must not block another pass before that.
    for d in defenders:
        for j, (a, b) in enumerate(lines_with_shot):
            if d.get("_online") == j:
                continue
            if dist_point_segment(d["_stand"], a, b) < 2.6:
                return None
        for p in pts:
            if math.hypot(d["_stand"][0] - p[0], d["_stand"][1] - p[1]) < 2.0:
                return None
    for i, d in enumerate(defenders):
        for e in defenders[i + 1:]:
            if math.hypot(d["_stand"][0] - e["_stand"][0], d["_stand"][1] - e["_stand"][1]) < 2.0:
                return None
    for i, p in enumerate(pts):
        for j, (a, b) in enumerate(lines_with_shot):
            if p in (a, b):
                continue
            if dist_point_segment(p, a, b) < 2.6:
                return None
    for d in defenders:
        for k in [k for k in d if k.startswith("_")]:
            del d[k]
    return pts, goal, attackers, defenders, stage_defenders, shot_guid, lines


def draft(n, plan):
    for attempt in range(200):
        got = layout(n, plan, attempt)
        if got:
            break
    else:
        raise SystemExit(f"level {n}: no layout found")
    pts, goal, attackers, defenders, stage_defenders, shot_guid, lines = got
    rng = random.Random(n * 31)
    passes = plan["passes"]
    stages = []
    for i in range(passes):
        s = {"PassingAttackerGUID": f"a{i + 1}", "PassingAttackerConfig": plan["passers"][i],
             "ReceivingAttackerGUID": f"a{i + 2}", "ReceivingAttackerConfig": plan["rings"][i]}
        if stage_defenders[i]:
            s["DefenderConfigs"] = [{"DefenderGUID": stage_defenders[i], "Config": plan["defenders"][i]}]
        stages.append(s)
    shot = {"ShootingAttackerGUID": f"a{passes + 1}", "GoalShooterConfig": plan["shooter"],
            "GoalKeeperGUID": "gk", "GoalKeeperConfig": plan["keeper"]}
    if shot_guid:
        shot["DefenderConfigs"] = [{"DefenderGUID": shot_guid, "Config": plan["shot_defender"]}]
    # Stars: three on the flight of still passes (any completed pass takes them), two on zone centres.
    stars = []
    still = [i for i in range(passes) if plan["passers"][i] == "PassStill"]
    rng.shuffle(still)
    for i in sorted(still[:3]):
        a, b = lines[i]
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        t = rng.uniform(0.3, 0.6)
        h = 0.7 + 0.32 * t * (1 - t) * L
        stars.append({"Position": [r2(a[0] + (b[0] - a[0]) * t), r2(h), r2(a[1] + (b[1] - a[1]) * t)]})
    ringed = [i for i in range(passes) if i not in still[:3]]
    rng.shuffle(ringed)
    while len(stars) < 5:
        i = ringed.pop() if ringed else rng.randrange(passes)
        zones = ZONES.get(plan["rings"][i], 2)
        angle = rng.choice([0, 120, 240][:zones] if zones == 3 else ([0, 180] if zones == 2 else [0]))
        stars.append({"LinkedToGUID": f"a{i + 2}", "LinkedAngle": angle})
    pattern, colour, fname = FIELDS[(n - 31) // 3 % len(FIELDS)]
    level = {
        "Title": NAMES[n - 31],
        "LevelDuration": 75 if n < 60 else (80 if n < 85 else 85),
        "SoftCurrencyReward": 800 + 10 * (n - 30),
        "Field": {"CustomPattern": True, "PatternName": pattern, "RandomizedColor": n % 4 == 0,
                  "CustomColor": colour, "Name": fname},
        "Goal": {"Position": [goal[0], 0, goal[1]]},
        "Attackers": attackers,
        "Defenders": defenders,
        "GoalKeeper": {"GUID": "gk", "Position": [goal[0], 0, goal[1]], "Yaw": 180},
        "Stars": stars,
        "GameFlowStagesData": stages,
        "ShotOnGoalStageData": shot,
    }
    if not defenders:
        del level["Defenders"]
    return level


def file_name(n):
    slug = "".join(c if c.isalnum() else "-" for c in NAMES[n - 31].lower()).strip("-")
    while "--" in slug:
        slug = slug.replace("--", "-")
    return f"{n:03d}-{slug}" if n >= 100 else f"{n:02d}-{slug}"


def main():
    args = sys.argv[1:]
    content = CONTENT
    only = None
    while args:
        a = args.pop(0)
        if a == "--only":
            only = {int(x) for x in args.pop(0).split(",")}
        else:
            content = a
    game_path = os.path.join(content, "game.json")
    game = json.load(open(game_path))
    levels = game["Levels"][:30]
    for n in range(31, 101):
        name = file_name(n)
        levels.append(name)
        if only and n not in only:
            continue
        with open(os.path.join(content, "levels", name + ".json"), "w") as f:
            f.write(json.dumps(draft(n, plan_for(n)), indent=2) + "\n")
    game["Levels"] = levels
    with open(game_path, "w") as f:
        f.write(json.dumps(game, indent=2) + "\n")


if __name__ == "__main__":
    main()
