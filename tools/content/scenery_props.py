"""Props built from primitives for the battlefields' scenery (see scenery.py).

Every part is static, so a battlefield's scenery merges into a few draws. A part that stops
bullets carries a collider and the tag of its surface, which picks the impact's mark. A group's
local -Z is its front: face_yaw turns a group's front toward the firing position (the origin).
Lit static faces are split into 1.5 m triangles up to 8 m long (for flashes to light a round
patch), so mid-sized faces cost triangles: openings are thin boxes laid on a face rather than
holes cut into it, and they and other dark trim are drawn unlit, which keeps their faces whole;
long parts are made longer than 8 m where that suits them (a 40-foot container, a tower's legs).
"""
import math

WOOD = [0.55, 0.38, 0.20, 1]
DARK_WOOD = [0.35, 0.24, 0.14, 1]
LOG = [0.42, 0.30, 0.18, 1]
BARREL_COLORS = [[0.55, 0.16, 0.12, 1], [0.30, 0.36, 0.22, 1], [0.22, 0.30, 0.45, 1]]
PINE = [0.16, 0.30, 0.16, 1]
SNOW_PINE = [0.22, 0.34, 0.26, 1]
SNOW_CAP = [0.94, 0.95, 0.98, 1]
CONCRETE = [0.58, 0.57, 0.54, 1]
OPENING = [0.07, 0.06, 0.06, 1]     # a door or window seen into a dark room
GLASS = [0.16, 0.22, 0.28, 1]       # panes: dark, a little blue
STEEL = [0.36, 0.38, 0.40, 1]


def piece(name, mesh, color, position, scale, rotation=None, tag=None, collider=None, unlit=None):
    """A static part; dark openings and panes are drawn unlit unless told otherwise."""
    o = {"name": name, "position": [round(v, 2) for v in position], "scale": [round(v, 2) for v in scale]}
    if rotation:
        o["rotation"] = rotation
    if tag:
        o["tag"] = tag
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color, "static": True}
    if unlit if unlit is not None else color in (OPENING, GLASS):
        renderer["unlit"] = True
    comps = [renderer]
    if collider:
        comps.append(collider)
    o["components"] = comps
    return o


def solid_box(name, color, position, scale, tag, rotation=None):
    return piece(name, "box", color, position, scale, rotation, tag, {"type": "BoxCollider"})


def solid_cylinder(name, color, position, scale, tag, rotation=None):
    """A cylinder (2 m tall before scale) stopping shots over its whole height."""
    return piece(name, "cylinder", color, position, scale, rotation, tag, {"type": "BoxCollider", "size": [1, 2, 1]})


def group(name, position, yaw, children):
    return {"name": name, "position": [round(v, 2) for v in position], "rotation": [0, round(yaw, 2), 0],
            "children": children}


def face_yaw(x, z, turn=0.0):
    """The yaw that turns a group at (x, z) to show its front to the firing position."""
    return math.degrees(math.atan2(x, z)) + turn


def at(x, z, y=0.0):
    return [x, y, z]


# --- cover and clutter -----------------------------------------------------------------

def sandbag_wall(name, position, yaw, color, length=3.0):
    """Two courses of bags as long flattened boxes, the top one set back."""
    return group(name, position, yaw, [
        solid_box("Bags", color, [0, 0.25, 0], [length, 0.5, 0.7], "Dirt"),
        solid_box("TopBags", color, [0, 0.65, 0.05], [length * 0.9, 0.3, 0.55], "Dirt"),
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
        bs.append(solid_cylinder(f"Barrel{k}", BARREL_COLORS[(color_index + k) % 3],
                                 [0.75 * math.cos(a), 0.55, 0.75 * math.sin(a)], [0.7, 0.55, 0.7], "Metal"))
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
        solid_cylinder("Trunk", DARK_WOOD, [0, h * 0.15, 0], [h * 0.08, h * 0.15, h * 0.08], "Wood"),
        piece("Crown", "cone", needles, [0, h * 0.5, 0], [h * 0.5, h * 0.55, h * 0.5]),
        piece("Top", "cone", top, [0, h * 0.82, 0], [h * 0.32, h * 0.35, h * 0.32]),
    ])


def far_pine(name, position, height, snowy, shade=0):
    """A pine seen past others: one tall cone standing on the ground. Its faces are long
    enough to be drawn whole, so a dense stand behind a camp stays cheap; a thin core stops
    shots."""
    colors = ([SNOW_PINE, [0.28, 0.38, 0.32, 1]] if snowy else [PINE, [0.20, 0.34, 0.19, 1], [0.13, 0.26, 0.14, 1]])
    w = height * 0.34
    return piece(name, "cone", colors[shade % len(colors)], [position[0], height / 2, position[1]], [w, height, w],
                 tag="Wood", collider={"type": "BoxCollider", "size": [0.12, 1, 0.12]})


def spruce(name, position, height, shade=0):
    """A tall narrow pine on a short trunk, as cheap as one cone and a post."""
    colors = [PINE, [0.20, 0.34, 0.19, 1], [0.13, 0.26, 0.14, 1]]
    w = height * 0.36
    return group(name, [position[0], 0, position[1]], 0, [
        solid_box("Trunk", DARK_WOOD, [0, 1.0, 0], [0.55, 2.0, 0.55], "Wood"),
        piece("Crown", "cone", colors[shade % 3], [0, 1.4 + height / 2, 0], [w, height, w]),
    ])


def mound(name, x, z, width, depth, height, color, yaw=0.0):
    """Relief: a smooth bump whose foot sits just under the ground's top, so no seam shows.
    It has no collider: mounds stand off the paths, and shots that reach one fly on to the
    ground behind it."""
    return piece(name, "mound", color, [x, height / 2 - 0.1, z], [width, height, depth], [0, round(yaw, 1), 0])


def drum_row(name, position, yaw, count, color):
    """Fuel drums standing in a row."""
    return group(name, position, yaw, [
        solid_cylinder(f"Drum{k}", color, [k * 0.75 - (count - 1) * 0.375, 0.45, 0], [0.62, 0.45, 0.62], "Metal")
        for k in range(count)])


# --- buildings ---------------------------------------------------------------------------

def openings(front_z, width, height, windows, glass, door, storeys=1):
    """Dark door and windows laid on a front face at local z = front_z. Glass panes carry a thin
    collider tagged "Glass", so they take the shot before the wall behind them."""
    parts = []
    if door:
        parts.append(piece("Door", "box", OPENING, [width * 0.18, 1.0, front_z - 0.03], [1.1, 2.0, 0.06]))
    for s in range(storeys):
        y = height * (0.62 if storeys == 1 else 0.35 + 0.4 * s)
        for k in range(windows):
            x = (k + 0.5) * width / windows - width / 2
            if door and s == 0 and abs(x - width * 0.18) < 1.0:
                continue
            name = f"Window{s}{k}"
            if glass:
                parts.append(piece(name, "box", GLASS, [x, y, front_z - 0.04], [0.9, 0.8, 0.06], tag="Glass",
                                   collider={"type": "BoxCollider"}))
            else:
                parts.append(piece(name, "box", OPENING, [x, y, front_z - 0.03], [0.8, 0.9, 0.06]))
    return parts


def flat_house(name, position, yaw, w, d, h, color, trim, windows=2, glass=False, door=True, storeys=1):
    """A low flat-roofed house with a parapet round the roof; its front faces local -Z."""
    parts = [solid_box("Body", color, [0, h / 2, 0], [w, h, d], "Concrete"),
             piece("Parapet", "box", trim, [0, h + 0.15, 0], [w + 0.2, 0.3, d + 0.2])]
    return group(name, position, yaw, parts + openings(-d / 2, w, h, windows, glass, door, storeys))


def domed_house(name, position, yaw, w, d, h, color, dome):
    parts = [solid_box("Body", color, [0, h / 2, 0], [w, h, d], "Concrete"),
             piece("Dome", "sphere", dome, [0, h, 0], [w * 0.6, w * 0.5, w * 0.6])]
    return group(name, position, yaw, parts + openings(-d / 2, w, h, 1, False, True))


def minaret(name, position, color, trim, height=18.0):
    shaft = height * 0.72
    return group(name, position, 0, [
        solid_box("Base", color, [0, 1.5, 0], [3.2, 3.0, 3.2], "Concrete"),
        solid_cylinder("Shaft", color, [0, shaft / 2, 0], [2.2, shaft / 2, 2.2], "Concrete"),
        piece("Balcony", "cylinder", trim, [0, shaft, 0], [3.2, 0.25, 3.2]),
        piece("Upper", "cylinder", color, [0, shaft + 1.4, 0], [1.6, 1.2, 1.6]),
        piece("Slit", "box", OPENING, [0, shaft + 1.5, -0.78], [0.4, 1.0, 0.1]),
        piece("Cap", "cone", trim, [0, shaft + 3.8, 0], [2.0, 2.4, 2.0]),
    ])


def water_tower(name, position, color, height=11.0):
    legs = [solid_box(f"Leg{k}", STEEL, [sx * 1.6, height / 2, sz * 1.6], [0.3, height, 0.3], "Metal")
            for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)])]
    return group(name, position, 0, legs + [
        piece("BraceA", "box", STEEL, [0, height * 0.45, -1.6], [3.4, 0.2, 0.2]),
        piece("BraceB", "box", STEEL, [0, height * 0.45, 1.6], [3.4, 0.2, 0.2]),
        solid_cylinder("Tank", color, [0, height + 1.6, 0], [5.0, 1.6, 5.0], "Metal"),
        piece("Lid", "cone", STEEL, [0, height + 3.8, 0], [5.4, 1.2, 5.4]),
    ])


def broken_wall(name, position, yaw, length, height, color, gaps=()):
    """A town wall in runs of broken height, with gaps (fractions of its length) knocked out."""
    parts = []
    runs = 7
    for k in range(runs):
        mid = (k + 0.5) / runs
        if any(abs(mid - g) < 0.5 / runs for g in gaps):
            continue
        hk = height * (0.55 + 0.45 * ((k * 5) % 3) / 2)
        x = (mid - 0.5) * length
        parts.append(solid_box(f"Run{k}", color, [x, hk / 2, 0], [length / runs + 0.02, hk, 0.8], "Concrete"))
    parts.append(solid_box("Rubble", color, [(gaps[0] - 0.5) * length if gaps else 0, 0.3, -1.2],
                           [2.2, 0.6, 1.2], "Concrete", [0, 25, 6]))
    return group(name, position, yaw, parts)


def tent(name, position, yaw, color, length=3.6, size=2.3):
    """A ridge tent: a box turned on its edge, half under the ground; the flap faces -Z."""
    return group(name, position, yaw, [
        piece("Canvas", "box", color, [0, 0, 0], [size, size, length], [0, 0, 45], "Dirt",
              {"type": "BoxCollider"}),
        piece("Flap", "box", OPENING, [0, 0.3, -length / 2 - 0.02], [0.7, 0.9, 0.04]),
    ])


def log_cabin(name, position, yaw, w, d, h, roof):
    parts = [solid_box("Logs", LOG, [0, h / 2, 0], [w, h, d], "Wood")]
    # Darker seams between the logs, along the front.
    parts += [piece(f"Seam{k}", "box", DARK_WOOD, [0, 0.45 + k * 0.55, -d / 2 - 0.02], [w + 0.3, 0.12, 0.06],
                    unlit=True) for k in range(int(h / 0.55))]
    s = w * 0.72
    parts.append(piece("Roof", "box", roof, [0, h, 0], [s, s, d + 0.6], [0, 0, 45], "Wood", {"type": "BoxCollider"}))
    return group(name, position, yaw, parts + openings(-d / 2 - 0.02, w, h, 2, False, True))


def watchtower(name, position, yaw, height=8.2):
    legs = [solid_box(f"Leg{k}", DARK_WOOD, [sx * 1.5, height / 2, sz * 1.5], [0.35, height, 0.35], "Wood")
            for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)])]
    rails = [solid_box(f"Rail{k}", WOOD, [rx, height + 0.65, rz], size, "Wood")
             for k, (rx, rz, size) in enumerate([(0, -1.7, [3.6, 1.0, 0.15]), (0, 1.7, [3.6, 1.0, 0.15]),
                                                 (-1.7, 0, [0.15, 1.0, 3.6]), (1.7, 0, [0.15, 1.0, 3.6])])]
    return group(name, position, yaw, legs + rails + [
        solid_box("Floor", WOOD, [0, height + 0.1, 0], [3.8, 0.25, 3.8], "Wood"),
        piece("Roof", "cone", DARK_WOOD, [0, height + 2.6, 0], [5.2, 1.4, 5.2]),
        piece("PostL", "box", DARK_WOOD, [-1.7, height + 1.3, -1.7], [0.15, 2.2, 0.15]),
        piece("PostR", "box", DARK_WOOD, [1.7, height + 1.3, -1.7], [0.15, 2.2, 0.15]),
    ])


def log_fence(name, position, yaw, length):
    """Posts every 2.5 m and two rails; it stops shots at rail height."""
    n = max(2, int(length / 2.5) + 1)
    parts = [piece(f"Post{k}", "box", DARK_WOOD, [k * length / (n - 1) - length / 2, 0.65, 0], [0.22, 1.3, 0.22])
             for k in range(n)]
    parts += [solid_box(f"Rail{k}", LOG, [0, 0.45 + 0.5 * k, 0], [length, 0.2, 0.16], "Wood") for k in range(2)]
    return group(name, position, yaw, parts)


def truck(name, position, yaw, color):
    """An army truck parked side-on: cab, canvas-covered bed and wheels."""
    wheels = [piece(f"Wheel{k}", "cylinder", OPENING, [wx, 0.5, wz], [1.0, 0.15, 1.0], [0, 0, 90], unlit=False)
              for k, (wx, wz) in enumerate([(-1.9, -1.0), (-1.9, 1.0), (1.2, -1.0), (1.2, 1.0)])]
    return group(name, position, yaw, wheels + [
        solid_box("Cab", color, [-2.1, 1.3, 0], [1.6, 1.7, 2.1], "Metal"),
        piece("Windscreen", "box", GLASS, [-2.92, 1.6, 0], [0.04, 0.6, 1.7], tag="Glass", collider={"type": "BoxCollider"}),
        solid_box("Bed", color, [0.8, 0.95, 0], [4.0, 0.5, 2.2], "Metal"),
        piece("Canvas", "box", [0.42, 0.40, 0.28, 1], [0.8, 1.9, 0], [4.0, 1.4, 2.2], tag="Dirt",
              collider={"type": "BoxCollider"}),
    ])


# --- the harbour ----------------------------------------------------------------------------

def container(name, position, color, yaw=0.0):
    """A 40-foot shipping container with its doors at one end, along local x."""
    return group(name, position, yaw, [
        solid_box("Box", color, [0, 1.3, 0], [12.2, 2.6, 2.45], "Metal"),
        piece("Doors", "box", [c * 0.7 for c in color[:3]] + [1], [6.12, 1.3, 0], [0.05, 2.4, 2.2], unlit=True),
    ])


def container_stack(name, position, yaw, colors, layout):
    """layout: (column, tier) per container, columns 2.55 m apart along local z."""
    parts = []
    for k, (col, tier) in enumerate(layout):
        parts.append(container(f"C{k}", [0, tier * 2.6, col * 2.55], colors[k % len(colors)]))
    return group(name, position, yaw, parts)


def warehouse(name, position, yaw, w, d, h, wall, roof):
    """A shed of concrete walls and a metal roof, a wide dark door and a row of high panes."""
    parts = [solid_box("Walls", wall, [0, h / 2, 0], [w, h, d], "Concrete"),
             solid_box("Roof", roof, [0, h + 0.25, 0], [w + 0.6, 0.5, d + 0.6], "Metal"),
             piece("Door", "box", OPENING, [-w * 0.2, 2.0, -d / 2 - 0.03], [4.0, 4.0, 0.06])]
    for k in range(4):
        x = w * (0.05 + 0.13 * k)
        parts.append(piece(f"Pane{k}", "box", GLASS, [x, h * 0.7, -d / 2 - 0.04], [1.6, 1.0, 0.06], tag="Glass",
                           collider={"type": "BoxCollider"}))
    return group(name, position, yaw, parts)


def crane(name, position, yaw, color, height=16.0):
    """A quay crane: a gantry on four legs with a boom reaching out over the water (+Z)."""
    legs = [solid_box(f"Leg{k}", color, [sx * 3.0, height / 2, sz * 2.5], [0.6, height, 0.6], "Metal")
            for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)])]
    return group(name, position, yaw, legs + [
        piece("Beam", "box", color, [0, height * 0.45, -2.5], [6.6, 0.5, 0.5]),
        solid_box("Deck", color, [0, height + 0.5, 0], [7.0, 1.0, 6.0], "Metal"),
        solid_box("House", [0.85, 0.85, 0.82, 1], [1.5, height + 2.0, -1.0], [3.0, 2.0, 2.5], "Metal"),
        piece("Boom", "box", color, [0, height + 1.3, 9.0], [1.2, 0.8, 26.0]),
        piece("Jib", "box", color, [0, height + 1.3, -7.0], [1.2, 0.8, 8.0]),
        piece("Weight", "box", STEEL, [0, height + 0.6, -10.0], [2.6, 1.6, 2.0]),
        piece("Cable", "box", OPENING, [0, height - 4.0, 12.0], [0.08, 10.0, 0.08]),
    ])


def ship(name, position, yaw, hull=(0.22, 0.20, 0.22, 1), length=44.0):
    """A freighter moored along the quay: a hull riding low, a bridge aft and a funnel."""
    hull = list(hull)
    white = [0.86, 0.87, 0.88, 1]
    return group(name, position, yaw, [
        solid_box("Hull", hull, [0, 1.4, 0], [length, 4.6, 9.0], "Metal"),
        piece("Boot", "box", [0.50, 0.16, 0.14, 1], [0, -0.6, 0], [length + 0.1, 0.6, 9.1]),
        solid_box("Bridge", white, [length * 0.36, 5.4, 0], [7.0, 3.6, 7.5], "Metal"),
        piece("Windows", "box", GLASS, [length * 0.36 - 3.52, 6.3, 0], [0.06, 0.8, 6.0]),
        piece("Funnel", "box", RED_FUNNEL, [length * 0.42, 8.6, 0], [2.4, 3.0, 2.4]),
        piece("HatchA", "box", [0.30, 0.34, 0.30, 1], [-length * 0.25, 3.9, 0], [8.0, 0.5, 6.5]),
        piece("HatchB", "box", [0.30, 0.34, 0.30, 1], [-length * 0.02, 3.9, 0], [8.0, 0.5, 6.5]),
    ])


RED_FUNNEL = [0.62, 0.18, 0.14, 1]


def bollard(name, position):
    return solid_cylinder(name, [0.18, 0.18, 0.20, 1], [position[0], 0.35, position[2]], [0.45, 0.35, 0.45], "Metal")
