#!/usr/bin/env python3
"""Writes content/scenes/gameplay.json: the three environments with their levels and waypoint
paths, and the four spawners. The level tables rise with the level; the paths come at the
firing position (the origin, facing +Z) from the far side of each battlefield. Tanks and jeeps
drive along roads laid under their paths; bombers come in from the far side and circle over
the field, firing on one short leg of their loop; aircraft path 0 is the support jet's run.

Run from the repository root: tools/content/gen_gameplay.py
"""
import json
import math
import pathlib

from scenery import LOOKS, air_pieces, cover_wall, ground_far, scenery_pieces
from scenery_checks import check_clear_of_paths, check_tank_lanes

LEVELS_PER_ENVIRONMENT = 35
ENVIRONMENTS = [
    # name, spread of the paths (x), depth of the battle (z: where the soldiers' paths start),
    # depth of the air (z: where the bombers come in), height of the ground (y)
    ("Desert", 20.0, 42.0, 80.0, -10.5),
    ("Forest", 17.0, 38.0, 70.0, -10.5),
    ("Snow", 22.0, 45.0, 90.0, -19.0),
]
# An air-strike missile explodes once it falls below its battlefield's detonation height (-9.5,
# -18 in the third) and vanishes unexploded on touching anything first. Each ground lies just
# below that height, by more than a missile's radius and the fall of one physics step, so
# missiles explode over open ground. Everything of a battlefield (scenery, paths, the firing
# position the player is put at) sits under its root, raised or lowered with it.

# The difficulty curve. A level's place on it is its number in the battlefield plus a head start
# for the later battlefields; each family joins at a place and then grows by one every few
# levels, up to a cap.
CURVE = dict(
    battlefield_head_start=3,      # levels: the second battlefield starts as the first's fourth
    soldiers_first=6,              # soldier quota of the first level
    soldiers_per_level=1,
    alive_soldiers_first=3,        # soldiers on the field at once, one more every few levels
    alive_soldiers_every=5,
    alive_soldiers_cap=9,
    # family: (joins at level, one more every N levels, cap of alive at once, alive one more every)
    tanks=(3, 8, 3, 14),
    jeeps=(5, 10, 2, 14),
    aircraft=(7, 12, 2, 16),
    third_aircraft_from=20,        # from here half the aircraft fly the spawner's own loop
)


def level(env_index, n):
    """Level n (0-based) of an environment: quotas and limits rising with n along CURVE."""
    c = CURVE
    step = n + env_index * c["battlefield_head_start"]
    soldiers = c["soldiers_first"] + c["soldiers_per_level"] * step

    def family(key):
        joins, every, cap, alive_every = c[key]
        if n + 1 < joins:
            return 0, 0
        return 1 + step // every, min(1 + step // alive_every, cap)

    tanks, max_tanks = family("tanks")
    jeeps, max_jeeps = family("jeeps")
    jets, max_jets = family("aircraft")
    k1 = soldiers // 2
    k2 = soldiers // 3
    k3 = soldiers - k1 - k2
    t1 = (tanks + 1) // 2
    t2 = tanks - t1
    j3 = jets // 2 if n + 1 >= c["third_aircraft_from"] else 0
    j1 = jets - j3
    return {
        "m_EnemiesToKill": soldiers,
        "m_MaxActiveEnemies": min(c["alive_soldiers_first"] + step // c["alive_soldiers_every"], c["alive_soldiers_cap"]),
        "m_NumberEnemyType1": k1,
        "m_NumberEnemyType2": k2,
        "m_NumberEnemyType3": k3,
        "m_Tankstokill": tanks,
        "m_MaxActiveTanks": max_tanks,
        "m_NumberTankType1": t1,
        "m_NumberTankType2": t2,
        "m_NumberTankType3": 0,
        "m_Jeepstokill": jeeps,
        "m_MaxActiveJeeps": max_jeeps,
        "m_NumberJeepType1": jeeps,
        "m_NumberJetType1": j1,
        "m_NumberJetType2": 0,
        "m_NumberJetType3": j3,
        "m_FighterJetstokill": jets,
        "m_MaxActiveFighterJets": max_jets,
    }


def ground_path(name, start_x, end_x, depth, stops, shots, drops=0, stay=0, near=16.0):
    """A path over the ground from far (z = depth) to near (z = near), with `stops` waypoints."""
    points = []
    for i in range(stops):
        t = i / max(1, stops - 1)
        x = start_x + (end_x - start_x) * t + 3.0 * math.sin(t * 3.1)
        z = depth - (depth - near) * t
        points.append((x, 0.0, z))
    objects = [{"name": f"WP{i}", "position": [round(p[0], 2), p[1], round(p[2], 2)]} for i, p in enumerate(points)]
    return objects, shots, drops, stay


# A soldier's path is a run of cover posts: at each it fires from behind a low wall between it
# and the player, then steps sideways out past the wall's end (a waypoint with no shots, passed
# without a pause) and advances to the next post. The walls stay below the 1.0 m a soldier's
# obstacle ray is cast at, so soldiers walk round them by their paths and never take a detour;
# at the end of the path a soldier peeks out and back between its last post and the step beside it.
SOLDIER_NEAREST = 13.0   # z of the last post
COVER_AHEAD = 1.3        # the wall's centre, metres in front of the post
COVER_LENGTH = 2.0
SIDE_STEP = 2.6          # clear of the wall's end by more than a soldier's width


def soldier_path(start_x, end_x, depth, posts, shots):
    """Waypoints (objects), shots per waypoint and the cover walls of one soldier path."""
    side = 1.0 if end_x >= start_x else -1.0
    objects, shot_list, walls = [], [], []
    for k in range(posts):
        t = k / max(1, posts - 1)
        x = start_x + (end_x - start_x) * t
        z = depth - (depth - SOLDIER_NEAREST) * t
        # The step out is toward the path's drift, so the way on to the next post bends away
        # from the wall just left.
        for px, n in ((x, shots), (x + side * SIDE_STEP, 0)):
            objects.append({"name": f"WP{len(objects)}", "position": [round(px, 2), 0.0, round(z, 2)]})
            shot_list.append(n)
        # Square to the way forward, so the step out along the post's line stays clear of it.
        walls.append((x, z - COVER_AHEAD, 0.0))
    for o in objects:
        x, _, z = o["position"]
        assert math.degrees(math.atan2(abs(x), z)) <= 28.0, f"soldier waypoint {x}, {z} outside the field of fire"
    return objects, shot_list, walls


# Vehicles stop to fire and drop soldiers at the inner waypoints. A drop number is compared
# with the level's count of kind-2 soldiers so far (spawner-made and dropped alike): a vehicle
# drops until that count reaches it, so numbers above the first levels' few kind-2 soldiers
# really bring soldiers, and a later waypoint's larger number brings more.
TANK_DROPS = [0, 3, 5, 0]
JEEP_DROPS = [0, 2, 4, 0]
# A jeep at its last waypoint fires its number over and over, about six shots a second
# whatever the number; it holds fire there instead, parked as a target.
JEEP_SHOTS = [10, 10, 10, 0]


def bomber_path(side, depth, height):
    """In from the far side (waypoints 0 and 1), then a loop over waypoints 2 to 4 with one
    short strafing leg toward the position; the other legs hold fire."""
    pts = [((side * 45.0, height, depth + 30.0), 0), ((side * 25.0, height, depth * 0.8), 0),
           ((side * 18.0, height, depth * 0.55), 0), ((side * 6.0, height, depth * 0.35), 3),
           ((-side * 20.0, height + 4.0, depth * 0.5), 0)]
    return pts


def support_path(depth, height):
    """The support jet's run: from behind the position, over it and out over the far side,
    dropping its payload on the two legs over the field."""
    return [((0.0, height, -60.0), 0), ((0.0, height, -10.0), 0), ((0.0, height, depth * 0.5), 6),
            ((0.0, height, depth), 6), ((0.0, height + 12.0, depth + 60.0), 0)]


def air_objects(points):
    return [{"name": f"WP{i}", "position": [round(p[0], 2), p[1], round(p[2], 2)]} for i, (p, _) in enumerate(points)]


def road(name, objects, width, look):
    """A track joining a ground path's waypoints: a strip of worn ground with two darker ruts
    where the wheels run; no collider, drawn with the scenery."""
    strips = []
    pts = [o["position"] for o in objects]

    def strip(sname, cx, cz, yaw, w, length, color, y=0.0, h=0.04):
        return {"name": sname, "position": [round(cx, 2), y, round(cz, 2)], "rotation": [0, round(yaw, 2), 0],
                "scale": [round(w, 2), h, round(length, 2)],
                "components": [{"type": "MeshRenderer", "mesh": "box", "color": color, "static": True}]}

    for i in range(len(pts) - 1):
        (x0, _, z0), (x1, _, z1) = pts[i], pts[i + 1]
        length = math.hypot(x1 - x0, z1 - z0) + width * 0.6
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        strips.append(strip(f"{name}Strip{i}", cx, cz, yaw, width, length, look["road"]))
        # The ruts lie a little above the strip, half a track apart either side of its middle.
        ox, oz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
        for k, side in enumerate((-1, 1)):
            d = side * width * 0.28
            strips.append(strip(f"{name}Rut{i}{k}", cx + ox * d, cz + oz * d, yaw, width * 0.16, length,
                                look["rut"], 0.01))
    # Round patches where the strips meet at an angle.
    for i, (x, _, z) in enumerate(pts[1:-1]):
        strips.append({"name": f"{name}Bend{i}", "position": [x, 0.0, z], "scale": [width, 0.02, width],
                       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": look["road"],
                                       "static": True}]})
    return strips


# The ground reaches past the backdrop and beyond the flanks, under the fog's far end.
GROUND_FAR = 170.0
GROUND_WIDTH = 240.0
TANK_ROAD_WIDTH = 4.0
JEEP_ROAD_WIDTH = 3.0


# Where a tank driving at the player ends up after meeting something: its detour point, off
# to its right and nearer, measured in the running game.
TANK_DETOUR = (2.2, -6.7)
DETOURS_IN_A_ROW = 2


def check_tank_detours(battlefield, objs):
    for o in objs:
        x, _, z = o["position"]
        for k in range(DETOURS_IN_A_ROW + 1):
            dx, dz = x + k * TANK_DETOUR[0], z + k * TANK_DETOUR[1]
            a = math.degrees(math.atan2(abs(dx), dz))
            assert dz > 8.0 and a <= 28.0, f"{battlefield}: a tank detouring from {x}, {z} ends at {dx:.1f}, {dz:.1f}"


def ground_surface(name, far):
    """The ground as drawn: a floor grid laid on the collider's top. Light and fog are worked
    out at vertices, so one face 200 m long would take the fog of its far corners all over.
    It comes last in the scenery, so that the static batch draws it after what stands on it and
    the depth test passes over the pixels they already cover."""
    return {"name": "GroundSurface", "position": [0, -0.09, far / 2 - 30],
            "scale": [GROUND_WIDTH / 10, 1, (far + 30) / 10],
            "components": [{"type": "MeshRenderer", "mesh": "plane", "color": LOOKS[name]["ground"], "static": True}]}


def environment(index, name, spread, depth, air_depth, ground_y):
    root = f"Environment{index + 1}"
    paths = {"EnemyPaths": [], "TankPaths": [], "JeepPaths": [], "AeroplanePaths": []}
    records = {"EnemyPaths": [], "TankPaths": [], "JeepPaths": [], "AeroplanePaths": []}

    def add(kind, objects, shots, drops, stay):
        """shots and drops: one number for every waypoint, or a list with one per waypoint."""
        i = len(paths[kind])
        pname = f"Path{i}"
        paths[kind].append({"name": pname, "children": objects})
        shots = shots if isinstance(shots, list) else [shots] * len(objects)
        drops = drops if isinstance(drops, list) else [drops] * len(objects)
        records[kind].append({"m_wayPointList": [
            {"wayPointLocation": f"{root}/Paths/{kind}/{pname}/{o['name']}", "bulletsToFire": shots[k],
             "EnemiesToInstantiate": drops[k] if 0 < k < len(objects) - 1 else 0, "stayTime": stay}
            for k, o in enumerate(objects)]})

    roads = []
    tank_paths = []
    jeep_paths = []
    soldier_paths = []

    # Soldier paths 0-3 from the spawner, 4 for soldiers dropped by vehicles (near the middle).
    cover = []
    for i, (sx, ex) in enumerate([(-spread, -6), (-spread / 3, -2), (spread / 3, 2), (spread, 6)]):
        objs, shots, walls = soldier_path(sx, ex, depth - 3 * (i % 2), 4, 6 + i % 2 * 2)
        add("EnemyPaths", objs, shots, 0, 0)
        cover += walls
        soldier_paths.append(objs)
    objs, shots, walls = soldier_path(-3, 3, depth * 0.6, 2, 6)
    add("EnemyPaths", objs, shots, 0, 0)
    cover += walls
    soldier_paths.append(objs)
    cover_pieces = [cover_wall(name, f"Cover{k}", (x, z), yaw) for k, (x, z, yaw) in enumerate(cover)]
    # Every path ends inside the player's field of fire (his view turns 30 degrees either way).
    # A tank driving at the player detours to its right (toward +x), so both tank roads keep to
    # the left and end left of the middle: a few detours in a row carry a tank toward the middle.
    for i, (sx, ex, near) in enumerate([(-spread * 0.8, -7, 24.0), (spread * 0.45, -3, 28.0)]):
        objs, _, _, _ = ground_path("", sx, ex, depth + 10, 4, 0, near=near)
        add("TankPaths", objs, 3, TANK_DROPS, 2)
        tank_paths.append(objs)
        check_tank_detours(name, objs)
        roads += road(f"TankRoad{i}", objs, TANK_ROAD_WIDTH, LOOKS[name])
    for i, (sx, ex) in enumerate([(-spread, -8), (spread, 8)]):
        objs, _, _, _ = ground_path("", sx, ex, depth + 4, 4, 0, near=17.0)
        add("JeepPaths", objs, JEEP_SHOTS, JEEP_DROPS, 1)
        roads += road(f"JeepRoad{i}", objs, JEEP_ROAD_WIDTH, LOOKS[name])
        jeep_paths.append(objs)
    # Path 0 is the support jet's; bombers take 1 or 2.
    # The support jet drops its payload over the battle; bombers circle wider and higher.
    run = support_path(depth * 1.3, 30.0)
    add("AeroplanePaths", air_objects(run), [n for _, n in run], 0, 0)
    for side, height in [(1.0, 24.0), (-1.0, 28.0)]:
        loop = bomber_path(side, air_depth, height)
        add("AeroplanePaths", air_objects(loop), [n for _, n in loop], 0, 0)

    props = scenery_pieces(name)
    check_tank_lanes(name, props, tank_paths)
    check_clear_of_paths(name, props, soldier_paths, [(o, TANK_ROAD_WIDTH) for o in tank_paths] +
                         [(o, JEEP_ROAD_WIDTH) for o in jeep_paths], [TANK_DROPS, JEEP_DROPS])
    far = ground_far(name, GROUND_FAR)
    env_object = {
        "name": root, "position": [0, ground_y, 0],
        "children": [
            # The scenery of the battlefield: inactive as authored; the chosen one is shown,
            # and with it the player is put at the firing position, its origin.
            {"name": "Scenery", "active": False, "components": [{"type": "FiringPosition"}], "children": [
                # Its top lies 9 cm below the waypoints, so that rays along the soldiers' feet
                # do not graze it, nor a rocket (8 cm round) homing on a vehicle's base.
                {"name": "Ground", "tag": "Dirt", "position": [0, -0.59, far / 2 - 30],
                 "scale": [GROUND_WIDTH, 1, far + 30],
                 "components": [{"type": "BoxCollider"}]},
            ] + air_pieces(name) + cover_pieces + props + roads + [ground_surface(name, far)]},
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


def aeroplane_manager():
    """The aircraft spawner with its own two loops: element 0 for kind 3, element 1 for kind 2."""
    own = {0: bomber_path(1.0, 85.0, 34.0), 1: bomber_path(-1.0, 85.0, 20.0)}
    base = "Spawners/AeroplaneManager/Paths"
    return {"name": "AeroplaneManager",
            "components": [{"type": "AeroplaneManager",
                            "m_aeroplanesPrefabs": [f"templates/hostiles/bomber_{k}.json" for k in (1, 2, 3)],
                            "m_AeroplanePathList": [{"m_wayPointList": [
                                {"wayPointLocation": f"{base}/Path{i}/WP{k}", "bulletsToFire": n}
                                for k, (_, n) in enumerate(own[i])]} for i in (0, 1)]}],
            # The loops are shared by the battlefields: they sit over the first two grounds.
            "children": [{"name": "Paths", "position": [0, ENVIRONMENTS[0][4], 0], "children": [
                {"name": f"Path{i}", "children": air_objects(own[i])} for i in (0, 1)]}]}


def main():
    env_objects, env_records = [], []
    for i, (name, spread, depth, air_depth, ground_y) in enumerate(ENVIRONMENTS):
        o, r = environment(i, name, spread, depth, air_depth, ground_y)
        env_objects.append(o)
        env_records.append(r)
    scene = {"objects": [
        {"name": "EnvironmentManager", "components": [
            {"type": "EnvironmentManager", "m_environmentClasses": env_records}]},
        {"name": "Spawners", "children": [
            {"name": "EnemyManager", "components": [{"type": "EnemyManager", "m_EnemyPrefabs": [
                f"templates/hostiles/soldier_{k}.json" for k in (1, 2, 3)]}]},
            {"name": "TankManager", "components": [{"type": "TankManager",
                                                    "m_TankPrefabs": ["templates/hostiles/tank.json"]}]},
            {"name": "JeepManager", "components": [{"type": "JeepManager",
                                                    "m_JeepPrefabs": ["templates/hostiles/jeep.json"]}]},
            aeroplane_manager(),
        ]},
    ] + env_objects}
    out = pathlib.Path("content/scenes/gameplay.json")
    header = ("// The gameplay scene (build index 1): the environments with their levels and paths, and the\n"
              "// spawners. Written by tools/content/gen_gameplay.py; edit the generator, not this file.\n")
    out.write_text(header + json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
