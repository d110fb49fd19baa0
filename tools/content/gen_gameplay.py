#!/usr/bin/env python3
"""Writes content/scenes/gameplay.json: the three environments with their levels and waypoint
paths, and the four spawners. The level tables rise with the level; the paths come at the
firing position (the origin, facing +Z) from the far side of each battlefield.

Run from the repository root: tools/content/gen_gameplay.py
"""
import json
import math
import pathlib

from scenery import LOOKS, scenery_pieces

LEVELS_PER_ENVIRONMENT = 35
ENVIRONMENTS = [
    # name, scenery colour hint, spread of the paths (x), depth of the field (z)
    ("Desert", 28.0, 80.0),
    ("Forest", 22.0, 70.0),
    ("Snow", 32.0, 90.0),
]


def level(env_index, n):
    """Level n (0-based) of an environment: quotas and limits rising with n."""
    step = n + env_index * 3
    soldiers = 6 + step
    tanks = 0 if n < 2 else 1 + step // 8
    jeeps = 0 if n < 4 else 1 + step // 10
    jets = 0 if n < 6 else 1 + step // 12
    k1 = soldiers // 2
    k2 = soldiers // 3
    k3 = soldiers - k1 - k2
    t1 = (tanks + 1) // 2
    t2 = tanks - t1
    return {
        "m_EnemiesToKill": soldiers,
        "m_MaxActiveEnemies": min(3 + step // 4, 10),
        "m_NumberEnemyType1": k1,
        "m_NumberEnemyType2": k2,
        "m_NumberEnemyType3": k3,
        "m_Tankstokill": tanks,
        "m_MaxActiveTanks": 0 if tanks == 0 else min(1 + step // 12, 3),
        "m_NumberTankType1": t1,
        "m_NumberTankType2": t2,
        "m_NumberTankType3": 0,
        "m_Jeepstokill": jeeps,
        "m_MaxActiveJeeps": 0 if jeeps == 0 else min(1 + step // 14, 2),
        "m_NumberJeepType1": jeeps,
        "m_NumberJetType1": jets,
        "m_NumberJetType2": 0,
        "m_NumberJetType3": 0,
        "m_FighterJetstokill": jets,
        "m_MaxActiveFighterJets": 0 if jets == 0 else min(1 + step // 16, 2),
    }


def ground_path(name, start_x, end_x, depth, stops, shots, drops=0, stay=0):
    """A path over the ground from far (z = depth) to near (z about 16), with `stops` waypoints."""
    points = []
    for i in range(stops):
        t = i / max(1, stops - 1)
        x = start_x + (end_x - start_x) * t + 3.0 * math.sin(t * 3.1)
        z = depth - (depth - 16.0) * t
        points.append((x, 0.0, z))
    objects = [{"name": f"WP{i}", "position": [round(p[0], 2), p[1], round(p[2], 2)]} for i, p in enumerate(points)]
    return objects, shots, drops, stay


def air_path(name, side, depth, height):
    """A loop over the battlefield: in from the far side, over the position, out and back."""
    pts = [(side * 40.0, height, depth + 20.0), (side * 12.0, height, depth * 0.5),
           (-side * 6.0, height, 10.0), (-side * 35.0, height, depth * 0.6), (side * 40.0, height, depth + 20.0)]
    return [{"name": f"WP{i}", "position": [p[0], p[1], p[2]]} for i, p in enumerate(pts)]


def ground_renderer(name):
    return {"type": "MeshRenderer", "mesh": "box", "color": LOOKS[name]["ground"], "static": True}


def environment(index, name, spread, depth):
    root = f"Environment{index + 1}"
    paths = {"EnemyPaths": [], "TankPaths": [], "JeepPaths": [], "AeroplanePaths": []}
    records = {"EnemyPaths": [], "TankPaths": [], "JeepPaths": [], "AeroplanePaths": []}

    def add(kind, objects, shots, drops, stay):
        i = len(paths[kind])
        pname = f"Path{i}"
        paths[kind].append({"name": pname, "children": objects})
        records[kind].append({"m_wayPointList": [
            {"wayPointLocation": f"{root}/Paths/{kind}/{pname}/{o['name']}", "bulletsToFire": shots,
             "EnemiesToInstantiate": drops if 0 < k < len(objects) - 1 else 0, "stayTime": stay}
            for k, o in enumerate(objects)]})

    # Soldier paths 0-3 from the spawner, 4 for soldiers dropped by vehicles (near the middle).
    for i, (sx, ex) in enumerate([(-spread, -8), (-spread / 3, -3), (spread / 3, 3), (spread, 8)]):
        objs, shots, _, _ = ground_path("", sx, ex, depth, 5, 6 + i % 2 * 2)
        add("EnemyPaths", objs, shots, 0, 0)
    objs, shots, _, _ = ground_path("", 0, 0, depth * 0.6, 4, 6)
    add("EnemyPaths", objs, shots, 0, 0)
    for sx, ex in [(-spread * 0.8, -10), (spread * 0.8, 10)]:
        objs, _, _, _ = ground_path("", sx, ex, depth + 10, 4, 0)
        add("TankPaths", objs, 3, 1, 2)
    for sx, ex in [(-spread, -6), (spread, 6)]:
        objs, _, _, _ = ground_path("", sx, ex, depth, 4, 0)
        add("JeepPaths", objs, 5, 1, 1)
    for i, side in enumerate([1.0, -1.0, 1.0]):
        add("AeroplanePaths", air_path("", side, depth, 24.0 + 4 * i), 4, 0, 0)

    env_object = {
        "name": root,
        "children": [
            # The scenery of the battlefield: inactive as authored; the chosen one is shown.
            {"name": "Scenery", "active": False, "children": [
                # Its top lies 2 cm below the waypoints, so that rays along the soldiers' feet
                # do not graze it.
                {"name": "Ground", "tag": "Dirt", "position": [0, -0.52, depth / 2], "scale": [spread * 4, 1, depth * 1.6],
                 "components": [{"type": "BoxCollider"}, ground_renderer(name)]},
            ] + scenery_pieces(name, spread, depth)},
            {"name": "Paths", "children": [{"name": k, "children": v} for k, v in paths.items()]},
        ],
    }
    record = {
        "m_environmentParent": f"{root}/Scenery",
        "m_levelClasses": [level(index, n) for n in range(LEVELS_PER_ENVIRONMENT)],
        "m_tankPaths": records["TankPaths"],
        "m_enemyPaths": records["EnemyPaths"],
        "m_AeroplanePaths": records["AeroplanePaths"],
        "m_JeepPaths": records["JeepPaths"],
    }
    return env_object, record


def main():
    env_objects, env_records = [], []
    for i, (name, spread, depth) in enumerate(ENVIRONMENTS):
        o, r = environment(i, name, spread, depth)
        env_objects.append(o)
        env_records.append(r)
    scene = {"objects": [
        {"name": "EnvironmentManager", "components": [
            {"type": "EnvironmentManager", "m_environmentClasses": env_records}]},
        {"name": "Spawners", "children": [
            {"name": "EnemyManager", "components": [{"type": "EnemyManager", "m_EnemyPrefabs": [
                f"templates/hostiles/soldier_{k}.json" for k in (1, 2, 3)]}]},
            {"name": "TankManager", "components": [{"type": "TankManager"}]},
            {"name": "JeepManager", "components": [{"type": "JeepManager"}]},
            {"name": "AeroplaneManager", "components": [{"type": "AeroplaneManager"}]},
        ]},
    ] + env_objects}
    out = pathlib.Path("content/scenes/gameplay.json")
    header = ("// The gameplay scene (build index 1): the environments with their levels and paths, and the\n"
              "// spawners. Written by tools/content/gen_gameplay.py; edit the generator, not this file.\n")
    out.write_text(header + json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
