"""The scenery of the three battlefields for gen_gameplay.py: the sky, fog and sun of each, and
its props built from primitives.

Props stand where the fight does not go: on the flanks beyond the widest path, in a backdrop
past the far end of the paths, and a few low ones beside the firing position, outside the
cone the player fires through. Everything here is static, so each battlefield is drawn as a
few merged batches. Props that stop bullets carry a collider and the tag of their surface.
"""
import math

LOOKS = {
    "Desert": dict(
        ground=[0.72, 0.62, 0.46, 1], sky_top=[0.36, 0.56, 0.84, 1], horizon=[0.88, 0.82, 0.70, 1],
        ambient_sky=[0.62, 0.60, 0.58, 1], ambient_ground=[0.45, 0.36, 0.25, 1],
        sun=[1.0, 0.92, 0.78, 1], sun_intensity=1.0, sun_angle=[50, -30, 0], fog=(60, 170),
        rock=[0.66, 0.50, 0.36, 1], wall=[0.78, 0.66, 0.50, 1], bags=[0.70, 0.60, 0.42, 1],
        ridge=[0.84, 0.70, 0.50, 1]),
    "Forest": dict(
        ground=[0.40, 0.50, 0.26, 1], sky_top=[0.40, 0.55, 0.72, 1], horizon=[0.70, 0.76, 0.74, 1],
        ambient_sky=[0.50, 0.56, 0.58, 1], ambient_ground=[0.28, 0.32, 0.20, 1],
        sun=[1.0, 0.96, 0.86, 1], sun_intensity=0.9, sun_angle=[40, 35, 0], fog=(45, 140),
        rock=[0.46, 0.46, 0.44, 1], wall=[0.55, 0.53, 0.50, 1], bags=[0.55, 0.50, 0.36, 1],
        ridge=[0.20, 0.32, 0.18, 1]),
    "Snow": dict(
        ground=[0.90, 0.92, 0.96, 1], sky_top=[0.55, 0.64, 0.76, 1], horizon=[0.84, 0.87, 0.91, 1],
        ambient_sky=[0.66, 0.70, 0.78, 1], ambient_ground=[0.55, 0.57, 0.62, 1],
        sun=[0.95, 0.96, 1.0, 1], sun_intensity=0.75, sun_angle=[30, -50, 0], fog=(35, 130),
        rock=[0.40, 0.42, 0.46, 1], wall=[0.60, 0.60, 0.62, 1], bags=[0.50, 0.46, 0.34, 1],
        ridge=[0.95, 0.96, 0.98, 1]),
}

WOOD = [0.55, 0.38, 0.20, 1]
DARK_WOOD = [0.35, 0.24, 0.14, 1]
BARREL_COLORS = [[0.55, 0.16, 0.12, 1], [0.30, 0.36, 0.22, 1], [0.22, 0.30, 0.45, 1]]
PINE = [0.16, 0.30, 0.16, 1]
SNOW_PINE = [0.22, 0.34, 0.26, 1]
SNOW_CAP = [0.94, 0.95, 0.98, 1]
CONCRETE = [0.58, 0.57, 0.54, 1]
SLIT = [0.08, 0.08, 0.08, 1]


def piece(name, mesh, color, position, scale, rotation=None, tag=None, collider=None):
    o = {"name": name, "position": [round(v, 2) for v in position], "scale": [round(v, 2) for v in scale]}
    if rotation:
        o["rotation"] = rotation
    if tag:
        o["tag"] = tag
    comps = [{"type": "MeshRenderer", "mesh": mesh, "color": color, "static": True}]
    if collider:
        comps.append(collider)
    o["components"] = comps
    return o


def solid_box(name, color, position, scale, tag, rotation=None):
    return piece(name, "box", color, position, scale, rotation, tag, {"type": "BoxCollider"})


def group(name, position, yaw, children):
    return {"name": name, "position": [round(v, 2) for v in position], "rotation": [0, yaw, 0], "children": children}


# --- props -------------------------------------------------------------------------------

def sandbag_wall(name, position, yaw, color, length=3.0):
    """Two courses of bags as long flattened boxes, the top one set back."""
    return group(name, position, yaw, [
        solid_box("Bags", color, [0, 0.25, 0], [length, 0.5, 0.7], "Dirt"),
        piece("TopBags", "box", color, [0, 0.65, -0.05], [length * 0.9, 0.3, 0.55], tag="Dirt",
              collider={"type": "BoxCollider"}),
    ])


def crate_stack(name, position, yaw):
    return group(name, position, yaw, [
        solid_box("Crate", WOOD, [0, 0.6, 0], [1.2, 1.2, 1.2], "Wood"),
        solid_box("Crate2", DARK_WOOD, [1.3, 0.5, 0.2], [1.0, 1.0, 1.0], "Wood", [0, 15, 0]),
        solid_box("Crate3", WOOD, [0.3, 1.6, 0.1], [0.8, 0.8, 0.8], "Wood", [0, -20, 0]),
    ])


def barrels(name, position, count, color_index=0):
    bs = []
    for k in range(count):
        a = k * 2.2
        bs.append(piece(f"Barrel{k}", "cylinder", BARREL_COLORS[(color_index + k) % 3],
                        [0.75 * math.cos(a), 0.55, 0.75 * math.sin(a)], [0.7, 0.55, 0.7], tag="Metal",
                        collider={"type": "BoxCollider", "size": [1, 2, 1]}))
    return group(name, position, 0, bs)


def rock(name, position, size, color, yaw=0):
    return piece(name, "sphere", color, [position[0], size * 0.25, position[1]],
                 [size * 1.4, size * 0.9, size], [0, yaw, 0], "Concrete",
                 {"type": "SphereCollider", "radius": 0.5})


def pine(name, position, height, snowy):
    needles = SNOW_PINE if snowy else PINE
    top = SNOW_CAP if snowy else [0.20, 0.36, 0.18, 1]
    h = height
    return group(name, [position[0], 0, position[1]], 0, [
        piece("Trunk", "cylinder", DARK_WOOD, [0, h * 0.15, 0], [h * 0.08, h * 0.15, h * 0.08], tag="Wood",
              collider={"type": "BoxCollider", "size": [1, 2, 1]}),
        piece("Crown", "cone", needles, [0, h * 0.5, 0], [h * 0.5, h * 0.55, h * 0.5]),
        piece("Top", "cone", top, [0, h * 0.82, 0], [h * 0.32, h * 0.35, h * 0.32]),
    ])


def ruined_wall(name, position, yaw, color):
    """A broken wall: a long low run, a taller stub and a fallen block."""
    return group(name, position, yaw, [
        solid_box("Run", color, [0, 0.7, 0], [5.0, 1.4, 0.5], "Concrete"),
        solid_box("Stub", color, [-2.0, 1.9, 0], [1.0, 1.2, 0.5], "Concrete"),
        solid_box("Fallen", color, [1.5, 0.25, 1.0], [1.2, 0.5, 0.6], "Concrete", [0, 30, 8]),
    ])


def bunker(name, position, yaw):
    """A concrete pillbox with a dark firing slit, facing the player."""
    return group(name, position, yaw, [
        solid_box("Block", CONCRETE, [0, 1.1, 0], [5.0, 2.2, 3.5], "Concrete"),
        solid_box("Roof", [0.50, 0.49, 0.47, 1], [0, 2.4, 0], [5.6, 0.4, 4.0], "Concrete"),
        piece("Slit", "box", SLIT, [0, 1.5, -1.76], [3.0, 0.3, 0.05]),
    ])


def ridge(name, z, spread, color, kind):
    """The backdrop: broad low hills (or rows of hills) past the far end of the paths."""
    hills = []
    for k, x in enumerate([-1.6, -0.7, 0.2, 1.1, 1.9]):
        w = spread * (0.9 + 0.3 * (k % 2))
        hills.append(piece(f"Hill{k}", kind, color, [x * spread, 0, z + 6 * (k % 2)],
                           [w, 5 + 3 * ((k * 2) % 3), w * 0.45]))
    return group(name, [0, 0, 0], 0, hills)


COVER_LOOK = {
    # the wall a soldier fires from behind: mesh colour and impact surface
    "Desert": ("bags", "Dirt"),
    "Forest": ("log", "Wood"),
    "Snow": ("bags", "Dirt"),
}
LOG = [0.42, 0.30, 0.18, 1]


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


# --- layouts -----------------------------------------------------------------------------

def near_props(look, spread):
    """Low cover a few metres off each side of the firing position."""
    return [
        sandbag_wall("SandbagsL", [-9, 0, 6], 70, look["bags"]),
        sandbag_wall("SandbagsR", [10, 0, 7], -65, look["bags"]),
    ]


def flank_xs(spread):
    return spread + 8, spread * 1.5


def desert(look, spread, depth):
    a, b = flank_xs(spread)
    return near_props(look, spread) + [
        crate_stack("CratesL", [-a, 0, depth * 0.55], 20),
        barrels("BarrelsR", [a, 0, depth * 0.45], 3),
        ruined_wall("RuinL", [-b, 0, depth * 0.8], 15, look["wall"]),
        ruined_wall("RuinR", [b + 1, 0, depth * 0.95], -25, look["wall"]),
        bunker("Bunker", [a + 6, 0, depth * 0.7], -30),
        rock("RockL", [-a - 4, depth * 0.35], 2.5, look["rock"], 20),
        rock("RockR", [b, depth * 0.6], 3.0, look["rock"], -40),
        rock("RockFar", [-2, depth + 26], 4.0, look["rock"]),
        ridge("Dunes", depth + 35, spread, look["ridge"], "sphere"),
    ]


def forest(look, spread, depth):
    a, b = flank_xs(spread)
    trees = []
    # Flank trees, then a row behind the far end, clear of the tanks' starts.
    spots = [(-a, 0.5), (-a - 5, 0.8), (-b - 2, 0.9), (a, 0.55), (a + 6, 0.85), (b + 2, 0.9),
             (-a - 3, 0.3), (a + 2, 0.3)]
    far = [(-spread * 0.6, 29), (spread * 0.1, 32), (spread * 0.9, 28)]
    for k, (x, z) in enumerate([(x, depth * zf) for x, zf in spots] + [(x, depth + dz) for x, dz in far]):
        trees.append(pine(f"Pine{k}", [x, z], 9 + 3 * (k % 3), snowy=False))
    return near_props(look, spread) + trees + [
        crate_stack("Crates", [-a + 2, 0, depth * 0.65], -15),
        barrels("Barrels", [a - 2, 0, depth * 0.7], 2, 1),
        bunker("Bunker", [-a - 2, 0, depth * 0.95], 25),
        rock("RockL", [-a + 1, depth * 0.42], 2.0, look["rock"], 10),
        rock("RockR", [a + 1, depth * 0.42], 2.4, look["rock"], 70),
        ridge("Hills", depth + 40, spread, look["ridge"], "sphere"),
    ]


def snow(look, spread, depth):
    a, b = flank_xs(spread)
    trees = []
    spots = [(-a, 0.6), (-b, 0.9), (a, 0.5), (b, 0.95)]
    far = [(-spread * 0.5, 28), (spread * 0.7, 30)]
    for k, (x, z) in enumerate([(x, depth * zf) for x, zf in spots] + [(x, depth + dz) for x, dz in far]):
        trees.append(pine(f"Pine{k}", [x, z], 8 + 3 * (k % 2), snowy=True))
    return near_props(look, spread) + trees + [
        ruined_wall("RuinL", [-a, 0, depth * 0.4], 10, look["wall"]),
        ruined_wall("RuinR", [a, 0, depth * 0.75], -20, look["wall"]),
        bunker("Bunker", [b, 0, depth * 0.55], -35),
        barrels("Barrels", [-a - 3, 0, depth * 0.8], 3, 2),
        crate_stack("Crates", [a + 3, 0, depth * 0.3], 10),
        rock("RockL", [-b, depth * 0.55], 3.0, look["rock"], 30),
        rock("RockFar", [-spread * 0.2, depth + 20], 3.5, look["rock"]),
        ridge("Mountains", depth + 45, spread, look["ridge"], "cone"),
    ]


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


def scenery_pieces(name, spread, depth):
    look = LOOKS[name]
    return air(look) + LAYOUTS[name](look, spread, depth)
