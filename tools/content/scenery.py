"""The scenery of the three battlefields for gen_gameplay.py: the sky, fog and sun of each, its
relief and its buildings, built from primitives (scenery_props.py).

The fight keeps to a wedge ahead of the firing position (the origin, facing +Z): soldiers within
28 degrees of the forward line, vehicles on roads inside it. The ground stays flat there, since
paths are waypoints at ground height and shadows lie on the plane. A battlefield's character
stands round that wedge, where the turning view finds it: buildings on the flanks, a backdrop
past the vehicles' starts, relief beyond and low berms between the lanes. gen_gameplay.py checks
that nothing stands in a lane or on a road, in a tank's way, or in front of the fight.
"""
from scenery_props import (
    CONCRETE, DARK_WOOD, STEEL, barrels, bollard, broken_wall, container_stack, crane, crate_stack,
    domed_house, drum_row, face_yaw, far_pine, flat_house, log_cabin, log_fence, minaret, mound, piece,
    rock, sandbag_wall, ship, solid_box, spruce, tent, truck, warehouse, water_tower, watchtower, group)

LOOKS = {
    "Desert": dict(
        ground=[0.72, 0.62, 0.46, 1], sky_top=[0.36, 0.56, 0.84, 1], horizon=[0.88, 0.82, 0.70, 1],
        ambient_sky=[0.62, 0.60, 0.58, 1], ambient_ground=[0.45, 0.36, 0.25, 1],
        sun=[1.0, 0.92, 0.78, 1], sun_intensity=1.0, sun_angle=[50, -30, 0], fog=(60, 170),
        rock=[0.66, 0.50, 0.36, 1], wall=[0.78, 0.66, 0.50, 1], bags=[0.58, 0.50, 0.35, 1],
        ridge=[0.84, 0.70, 0.50, 1], road=[0.64, 0.55, 0.41, 1], rut=[0.44, 0.36, 0.26, 1]),
    "Forest": dict(
        ground=[0.40, 0.50, 0.26, 1], sky_top=[0.40, 0.55, 0.72, 1], horizon=[0.70, 0.76, 0.74, 1],
        ambient_sky=[0.50, 0.56, 0.58, 1], ambient_ground=[0.28, 0.32, 0.20, 1],
        sun=[1.0, 0.96, 0.86, 1], sun_intensity=0.9, sun_angle=[40, 35, 0], fog=(45, 140),
        rock=[0.46, 0.46, 0.44, 1], wall=[0.55, 0.53, 0.50, 1], bags=[0.55, 0.50, 0.36, 1],
        ridge=[0.20, 0.32, 0.18, 1], road=[0.36, 0.28, 0.19, 1], rut=[0.25, 0.19, 0.13, 1]),
    "Snow": dict(
        ground=[0.90, 0.92, 0.96, 1], sky_top=[0.55, 0.64, 0.76, 1], horizon=[0.84, 0.87, 0.91, 1],
        ambient_sky=[0.66, 0.70, 0.78, 1], ambient_ground=[0.55, 0.57, 0.62, 1],
        sun=[0.95, 0.96, 1.0, 1], sun_intensity=0.75, sun_angle=[30, -50, 0], fog=(35, 130),
        rock=[0.40, 0.42, 0.46, 1], wall=[0.60, 0.60, 0.62, 1], bags=[0.50, 0.46, 0.34, 1],
        ridge=[0.95, 0.96, 0.98, 1], road=[0.76, 0.78, 0.82, 1], rut=[0.52, 0.54, 0.58, 1]),
}

COVER_LOOK = {
    # the wall a soldier fires from behind: mesh colour and impact surface
    "Desert": ("bags", "Dirt"),
    "Forest": ("log", "Wood"),
    "Snow": ("bags", "Dirt"),
}
LOG = [0.42, 0.30, 0.18, 1]

# The harbour's ground ends at the quay; open water lies beyond it.
QUAY_Z = 80.0
WATER = [0.22, 0.29, 0.34, 1]


def cover_wall(battlefield, name, position, yaw):
    """Low cover in front of a soldier's post, facing the player: sandbags, or logs in the
    forest. Its top (0.95 m) stays below a soldier's obstacle ray and hides him to the hips."""
    look = LOOKS[battlefield]
    kind, tag = COVER_LOOK[battlefield]
    if kind == "log":
        parts = [piece(f"Log{k}", "cylinder", LOG if k % 2 == 0 else DARK_WOOD, [0, 0.16 + 0.3 * k, 0],
                       [0.32, 1.0, 0.32], [0, 0, 90], tag, {"type": "BoxCollider", "size": [1, 2, 1]})
                 for k in range(3)]
    else:
        c = look["bags"]
        parts = [solid_box("Bags", c, [0, 0.3, 0], [2.0, 0.6, 0.7], tag),
                 solid_box("TopBags", c, [0, 0.75, -0.05], [1.8, 0.3, 0.55], tag)]
    return group(name, [position[0], 0, position[1]], round(yaw, 2), parts)


def ground_far(battlefield, default):
    """How far the ground reaches (z): to the quay in the harbour."""
    return QUAY_Z if battlefield == "Snow" else default


def near_props(look):
    """Low cover a few metres off each side of the firing position."""
    return [
        sandbag_wall("SandbagsL", [-9, 0, 6], 70, look["bags"]),
        sandbag_wall("SandbagsR", [10, 0, 7], -65, look["bags"]),
    ]


def house_at(kind, name, x, z, *args, turn=0.0, **kw):
    return kind(name, [x, 0, z], face_yaw(x, z, turn), *args, **kw)


# --- the desert town -------------------------------------------------------------------------

ADOBE = [0.80, 0.68, 0.52, 1]
ADOBE_DARK = [0.70, 0.56, 0.42, 1]
ADOBE_TRIM = [0.88, 0.80, 0.66, 1]
WHITEWASH = [0.90, 0.87, 0.80, 1]
DOME = [0.36, 0.52, 0.58, 1]
TOWER = [0.52, 0.50, 0.44, 1]


def desert(look):
    dune = look["ridge"]
    berm = [0.76, 0.65, 0.48, 1]
    town = [
        # The left edge of the town: houses stepping back along the flank.
        house_at(flat_house, "HouseL1", -29, 16, 6, 5, 3.2, ADOBE, ADOBE_TRIM, windows=2, glass=True),
        house_at(flat_house, "HouseL2", -36, 28, 7, 6, 5.6, WHITEWASH, ADOBE_TRIM, windows=2, glass=True, storeys=2),
        house_at(domed_house, "HouseL3", -42, 42, 6, 6, 3.6, ADOBE_DARK, DOME),
        water_tower("WaterTower", [-40, 0, 60], [0.55, 0.56, 0.55, 1]),
        # The right edge.
        house_at(flat_house, "HouseR1", 29, 15, 6, 5, 3.0, ADOBE_DARK, ADOBE_TRIM, windows=2),
        house_at(flat_house, "HouseR2", 36, 27, 7, 5, 3.6, ADOBE, ADOBE_TRIM, windows=3, glass=True),
        house_at(flat_house, "HouseR3", 42, 41, 6, 6, 5.4, WHITEWASH, ADOBE_TRIM, windows=2, storeys=2),
        house_at(domed_house, "HouseR4", 44, 56, 6, 6, 3.4, ADOBE, DOME),
        # The broken town wall past the vehicles' starts, and the roofs behind it.
        broken_wall("TownWall", [0, 0, 72], 0, 96, 3.6, look["wall"], gaps=(0.36, 0.64)),
        house_at(flat_house, "HouseB1", -30, 80, 8, 6, 6.0, ADOBE, ADOBE_TRIM, windows=3, storeys=2),
        house_at(domed_house, "HouseB2", -16, 82, 7, 7, 5.0, WHITEWASH, DOME),
        house_at(flat_house, "HouseB3", -3, 79, 6, 6, 4.6, ADOBE_DARK, ADOBE_TRIM, windows=2),
        minaret("Minaret", [10, 0, 86], WHITEWASH, ADOBE_TRIM, 21.0),
        house_at(flat_house, "HouseB4", 20, 80, 8, 6, 5.8, ADOBE, ADOBE_TRIM, windows=3, storeys=2),
        house_at(flat_house, "HouseB5", 33, 83, 7, 6, 4.4, WHITEWASH, ADOBE_TRIM, windows=2),
        # Clutter by the houses.
        crate_stack("CratesL", [-25, 0, 24], 20),
        barrels("BarrelsR", [26, 0, 22], 3),
        sandbag_wall("SandbagsTownL", [-27, 0, 36], 35, look["bags"], 3.4),
        sandbag_wall("SandbagsTownR", [31, 0, 36], -40, look["bags"], 3.4),
        rock("RockL", [-20, 6], 2.0, look["rock"], 20),
        rock("RockR", [22, 8], 2.4, look["rock"], -40),
    ]
    relief = [
        # Dunes rolling away past the town and along both flanks.
        mound("DuneFar0", -70, 120, 70, 34, 14, dune, 10),
        mound("DuneFar1", -10, 132, 80, 36, 18, dune, -5),
        mound("DuneFar2", 60, 118, 70, 30, 12, dune, 15),
        mound("DuneFar3", 120, 100, 60, 40, 16, dune, 30),
        mound("DuneFar4", -120, 96, 60, 44, 16, dune, -25),
        mound("DuneL0", -84, 34, 70, 80, 9, dune, 10),
        mound("DuneR0", 86, 40, 70, 80, 10, dune, -15),
        # Low berms between the lanes and off their sides, under a soldier's knee.
        mound("BermC0", 0, 49, 5, 3, 0.7, berm, 5),
        mound("BermL0", -25, 31, 4, 2.5, 0.6, berm, -30),
        mound("BermR0", 25, 34, 4, 2.5, 0.7, berm, 25),
        mound("BermL1", -22, 10, 7, 4, 0.9, berm, 40),
        mound("BermR1", 20, 12, 7, 4, 0.9, berm, -35),
    ]
    return near_props(look) + town + relief


# --- the forest camp ---------------------------------------------------------------------------

CANVAS = [0.40, 0.42, 0.28, 1]
CANVAS_DARK = [0.33, 0.35, 0.24, 1]
SHINGLE = [0.30, 0.22, 0.16, 1]
OLIVE = [0.30, 0.34, 0.20, 1]
FUEL = [[0.45, 0.14, 0.10, 1], [0.28, 0.34, 0.20, 1]]


def back_trees(rows, xs, snowy):
    """Dense rows of pines behind the camp, staggered, with heights that vary; seen past the
    camp and the flank's pines, single cones are enough."""
    trees = []
    for r, z in enumerate(rows):
        for k, x in enumerate(xs):
            x2 = x + (3.0 if r % 2 else 0.0) + ((k * 7 + r * 3) % 5 - 2) * 0.6
            z2 = z + ((k * 3 + r) % 4 - 1.5) * 1.5
            h = 11 + 2 * ((k + 2 * r) % 4)
            trees.append(far_pine(f"Pine{r}_{k}", [x2, z2], h + 3, snowy, k + r))
    return trees


def forest(look):
    hill = look["ridge"]
    camp = [
        # The camp on the left: a row of tents, a cabin and the watchtower over them.
        tent("TentL0", [-24, 0, 13], face_yaw(-24, 13, 90), CANVAS),
        tent("TentL1", [-28, 0, 19], face_yaw(-28, 19, 90), CANVAS_DARK),
        tent("TentL2", [-29, 0, 26], face_yaw(-29, 26, 90), CANVAS, 4.4, 2.6),
        house_at(log_cabin, "CabinL", -34, 36, 6, 4.5, 2.6, SHINGLE),
        watchtower("Watchtower", [-34, 0, 50], face_yaw(-34, 50)),
        drum_row("DrumsL", [-22, 0, 30], face_yaw(-22, 30), 3, FUEL[0]),
        # The right: a fuel dump, a truck, a cabin and tents behind a log fence.
        log_fence("Fence", [25, 0, 20], 90 - 8, 18),
        drum_row("DrumsR", [28, 0, 12], face_yaw(28, 12), 4, FUEL[1]),
        barrels("BarrelsR", [30, 0, 15], 3, 1),
        truck("Truck", [30, 0, 24], face_yaw(30, 24, 90), OLIVE),
        house_at(log_cabin, "CabinR", 34, 36, 7, 5, 2.8, SHINGLE),
        tent("TentR0", [33, 0, 44], face_yaw(33, 44, -90), CANVAS_DARK),
        crate_stack("CratesR", [24, 0, 31], -15),
        rock("RockL", [-20, 6], 2.0, look["rock"], 10),
        rock("RockR", [20, 6], 2.4, look["rock"], 70),
    ]
    # Pines close in on the flanks and stand dense behind the camp.
    flank = [(-40, 16, 13), (-44, 26, 11), (-45, 44, 14), (-38, 58, 12), (40, 14, 12), (45, 26, 14),
             (44, 46, 11), (40, 58, 13), (-25, 66, 11), (22, 64, 12)]
    trees = [spruce(f"PineF{k}", [x, z], h + 2, k) for k, (x, z, h) in enumerate(flank)]
    trees += back_trees([68, 75, 82, 90], [-52 + 8 * k for k in range(14)], snowy=False)
    relief = [
        # A wooded ridge behind the camp and hills round it.
        mound("Ridge0", -50, 118, 90, 36, 22, hill, 8),
        mound("Ridge1", 30, 126, 100, 40, 26, hill, -6),
        mound("Ridge2", 110, 104, 60, 40, 18, hill, 25),
        mound("HillL", -84, 40, 70, 76, 12, [0.30, 0.40, 0.22, 1], 5),
        mound("HillR", 86, 40, 70, 76, 13, [0.30, 0.40, 0.22, 1], -10),
        mound("BermC0", 0, 53, 6, 3, 0.6, [0.36, 0.45, 0.24, 1], 0),
        mound("BermL1", -19, 9, 6, 4, 0.9, [0.36, 0.45, 0.24, 1], 40),
        mound("BermR1", 18, 9, 6, 4, 0.9, [0.36, 0.45, 0.24, 1], -35),
    ]
    return near_props(look) + camp + trees + relief


# --- the snowbound harbour -------------------------------------------------------------------

RUST = [0.56, 0.24, 0.16, 1]
BLUE = [0.22, 0.34, 0.52, 1]
GREEN = [0.24, 0.40, 0.32, 1]
ORANGE = [0.74, 0.42, 0.16, 1]
GREY = [0.50, 0.52, 0.55, 1]
CRANE = [0.80, 0.62, 0.16, 1]
SHED = [0.62, 0.63, 0.64, 1]
SHED_ROOF = [0.36, 0.42, 0.50, 1]


def snow(look):
    drift = look["ridge"]
    quay = [
        # The quay's edge, its bollards, and the water past it.
        solid_box("QuayEdge", CONCRETE, [0, -0.3, QUAY_Z - 0.5], [220, 0.5, 1.0], "Concrete"),
        # The water lies only a little below the quay, so that it shows past the edge from the
        # firing position instead of dropping out of sight under the fog.
        piece("Water", "box", WATER, [0, -0.55, QUAY_Z + 60], [260, 0.2, 120], tag="Dirt",
              collider={"type": "BoxCollider"}),
        solid_box("Kerb", [0.45, 0.45, 0.46, 1], [0, 0.12, QUAY_Z - 0.4], [220, 0.3, 0.6], "Concrete"),
        ship("Freighter", [-14, 0, QUAY_Z + 9], 0),
    ] + [bollard(f"Bollard{k}", [x, 0, QUAY_Z - 1.4]) for k, x in enumerate(range(-60, 61, 20))]
    yard = [
        # Stacks of containers on both flanks, sheds and a crane on the quay behind the fight.
        container_stack("StackL0", [-31, 0, 14], face_yaw(-31, 14, 90), [RUST, BLUE, GREY], [(0, 0), (1, 0), (0, 1)]),
        container_stack("StackL1", [-38, 0, 30], face_yaw(-38, 30, 90), [GREEN, ORANGE, BLUE, RUST],
                        [(0, 0), (1, 0), (2, 0), (1, 1)]),
        container_stack("StackL2", [-42, 0, 48], face_yaw(-42, 48, 90), [BLUE, RUST, GREEN], [(0, 0), (1, 0), (0, 1), (1, 1), (0, 2)]),
        container_stack("StackR0", [31, 0, 15], face_yaw(31, 15, -90), [ORANGE, GREY, GREEN], [(0, 0), (1, 0), (1, 1)]),
        container_stack("StackR1", [39, 0, 33], face_yaw(39, 33, -90), [BLUE, RUST, ORANGE, GREY],
                        [(0, 0), (1, 0), (2, 0), (0, 1), (2, 1)]),
        warehouse("ShedL", [-42, 0, 66], face_yaw(-42, 66), 20, 12, 8, SHED, SHED_ROOF),
        warehouse("ShedR", [42, 0, 62], face_yaw(42, 62), 18, 12, 7, SHED, SHED_ROOF),
        container_stack("StackB0", [-27, 0, 73], 0, [RUST, GREEN, BLUE], [(0, 0), (1, 0), (0, 1)]),
        container_stack("StackB1", [22, 0, 71], 8, [GREY, ORANGE, BLUE, GREEN], [(0, 0), (1, 0), (2, 0), (1, 1)]),
        crane("Crane", [4, 0, 74], 65, CRANE),
        barrels("Barrels", [-26, 0, 26], 3, 2),
        crate_stack("Crates", [27, 0, 26], 10),
        rock("RockL", [-20, 5], 2.2, look["rock"], 30),
    ]
    relief = [
        # Drifts banked against the stacks and across the yard, and the far shore's mountains.
        mound("DriftL0", -26, 8, 8, 4, 1.0, drift, 40),
        mound("DriftR0", 22, 7, 8, 4, 1.0, drift, -35),
        mound("DriftC0", 0, 57, 6, 3, 0.6, drift, 0),
        mound("DriftL1", -84, 36, 70, 80, 7, drift, 10),
        mound("DriftR1", 86, 34, 70, 80, 7, drift, -10),
    ]
    shore = [piece(f"Peak{k}", "cone", drift if k % 2 else [0.80, 0.83, 0.88, 1], [x, 9 + h / 2 - 11, 128 + dz],
                   [w, h, w * 0.6]) for k, (x, dz, w, h) in enumerate(
                       [(-90, 6, 70, 40), (-40, 0, 60, 34), (10, 8, 80, 46), (62, 2, 64, 38), (110, 6, 70, 42)])]
    return near_props(look) + quay + yard + relief + shore


LAYOUTS = {"Desert": desert, "Forest": forest, "Snow": snow}


def air(look):
    """The sky, fog and sun of a battlefield; on only while its scenery is."""
    start, end = look["fog"]
    return [
        {"name": "Sky", "components": [{
            "type": "SkyAndFog", "skyTopColor": look["sky_top"], "skyHorizonColor": look["horizon"],
            "skyBottomColor": look["horizon"], "ambientSkyColor": look["ambient_sky"],
            "ambientGroundColor": look["ambient_ground"], "fog": True, "fogColor": look["horizon"],
            "fogStart": start, "fogEnd": end}]},
        {"name": "Sun", "rotation": look["sun_angle"], "components": [{
            "type": "Light", "lightType": "Directional", "color": look["sun"],
            "intensity": look["sun_intensity"]}]},
    ]


def air_pieces(name):
    return air(LOOKS[name])


def scenery_pieces(name):
    return LAYOUTS[name](LOOKS[name])
