#!/usr/bin/env python3
"""Writes the vehicle and aircraft templates under content/templates/hostiles/ (the tank, the
jeep, the three bomber kinds, the jeep's bullet, the bomber's missile, the wrecks' smoke), the
support jet and its payload under content/templates/support/, and the HUD's three vehicle
health bars in content/templates/hud_vehicle_bars.json.

Models are parts built from primitives, sized and coloured to read as a silhouette at the far
end of a battlefield. The hierarchies the components find by child index are kept in place:
the tank's health-bar marker is child 8 of its root, its point at 8/0/0; the jeep's at 0/0/0;
a bomber's at 2/0.

Run from the repository root: tools/content/gen_vehicles.py
"""
import json
import pathlib
import re

from gen_hostiles import FLASH, fireball, glow, hex_color, part, projectile, smoke_cloud

HOSTILES = pathlib.Path("content/templates/hostiles")
SUPPORT = pathlib.Path("content/templates/support")
HUD = pathlib.Path("content/templates")

TANK_HEALTH = 2000
JEEP_HEALTH = 1000
BOMBER_HEALTH = 1500

TANK_GREEN = "#3F4A2A"
TANK_DARK = "#262B1C"
TRACK = "#1E1E1E"
JEEP_SAND = "#7A6A45"
JEEP_DARK = "#3C3424"
TYRE = "#151515"
STEEL = "#2A2C2E"
GLASS = "#4A6378"


def empty(name, position=None, children=None, active=True, rotation=None):
    o = {"name": name, "children": children or []}
    if position:
        o["position"] = position
    if rotation:
        o["rotation"] = rotation
    if not active:
        o["active"] = False
    return o


def flash(name, scale, length):
    """A muzzle flash along +Z, hidden until a shot shows it for a frame."""
    return {"name": name, "active": False, "scale": scale, "children": [
        {"name": "Flash", "position": [0, 0, length * 0.5], "rotation": [90, 0, 0],
         "scale": [1.6, length, 1.6], "components": [glow("cone", FLASH)]},
        {"name": "Glow", "components": [
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.7, 0.3], "intensity": 1.5, "range": 6}]}]}


def wheel(name, position, diameter, width):
    return part(name, position, [diameter, width / 2, diameter], "cylinder", TYRE, rotation=[0, 0, 90])


# --- tank ------------------------------------------------------------------------------------

def tank():
    barrel = empty("Barrel", [0, 0.25, 0.95], [
        part("Tube", [0, 0, 1.35], [0.2, 1.35, 0.2], "cylinder", TANK_DARK, rotation=[90, 0, 0]),
        part("Brake", [0, 0, 2.7], [0.32, 0.22, 0.32], "cylinder", STEEL, rotation=[90, 0, 0]),
        empty("ShellPoint", [0, 0, 2.95]),
        dict(flash("Muzzle", [0.5, 0.5, 0.5], 2.4), position=[0, 0, 2.95]),
    ])
    turret = empty("Turret", [0, 1.3, -0.25], [
        part("Dome", [0, 0.3, 0], [1.9, 0.6, 2.2], "box", TANK_GREEN, shadow=True),
        part("Mantlet", [0, 0.25, 1.05], [0.9, 0.45, 0.3], "box", TANK_DARK),
        part("Hatch", [-0.4, 0.65, -0.3], [0.6, 0.08, 0.6], "cylinder", TANK_DARK),
        barrel,
    ])
    children = [
        part("Hull", [0, 0.85, 0], [2.5, 0.8, 4.2], "box", TANK_GREEN, shadow=True),  # 0
        part("TrackL", [-1.35, 0.5, 0], [0.55, 0.95, 4.5], "box", TRACK),              # 1
        part("TrackR", [1.35, 0.5, 0], [0.55, 0.95, 4.5], "box", TRACK),               # 2
        turret,                                                                          # 3
        empty("DropPoint", [0, 0, -3.2]),                                                # 4
        part("Glacis", [0, 1.05, 2.05], [2.4, 0.5, 0.6], "box", TANK_DARK, rotation=[-30, 0, 0]),  # 5
        part("Stowage", [0, 1.4, -2.0], [1.6, 0.4, 0.5], "box", TANK_DARK),            # 6
        part("Antenna", [0.8, 2.6, -1.2], [0.04, 0.9, 0.04], "cylinder", STEEL),       # 7
        # The health bar floats over this point (child 8, its first child's first child).
        empty("HealthBarMarker", None, [empty("Mount", None, [empty("Point", [0, 3.6, 0])])]),  # 8
    ]
    return {"objects": [{
        "name": "Tank", "tag": "Tank",
        "components": [
            {"type": "Tank", "m_turret": "Tank/Turret", "m_barel": "Tank/Turret/Barrel",
             "tankShellPosition": "Tank/Turret/Barrel/ShellPoint",
             "tankShell": "templates/hostiles/tank_shell.json",
             "muzzleSplash": "Tank/Turret/Barrel/Muzzle", "EnemyInstantiatingPoint": "Tank/DropPoint",
             "m_TankHealth": TANK_HEALTH,
             "m_Explosion": "templates/hostiles/tank_explosion.json",
             "m_smoke": "templates/hostiles/wreck_smoke.json", "m_FireSoundType": "TANKFIRE"},
            {"type": "BoxCollider", "center": [0, 1.1, 0], "size": [3.2, 2.2, 4.6]},
        ],
        "children": children,
    }]}


# --- jeep ------------------------------------------------------------------------------------

def jeep():
    gun = empty("Gun", [0, 0.55, 0], [
        part("Post", [0, -0.2, 0], [0.12, 0.25, 0.12], "cylinder", STEEL),
        part("Body", [0, 0.05, 0.2], [0.22, 0.22, 0.7], "box", STEEL),
        part("Tube", [0, 0.05, 0.9], [0.08, 0.45, 0.08], "cylinder", STEEL, rotation=[90, 0, 0]),
        part("Shield", [0, 0.2, 0.45], [0.7, 0.45, 0.06], "box", JEEP_DARK),
        empty("ShellPoint", [0, 0.05, 1.4]),
        dict(flash("Muzzle", [0.25, 0.25, 0.3], 1.8), position=[0, 0.05, 1.4]),
    ])
    children = [
        # The health bar floats over this point (child 0, 0, 0).
        empty("HealthBarMarker", None, [empty("Mount", None, [empty("Point", [0, 2.9, 0])])]),  # 0
        part("Body", [0, 0.85, 0], [1.9, 0.6, 3.6], "box", JEEP_SAND, shadow=True),
        part("Bonnet", [0, 1.2, 1.15], [1.8, 0.15, 1.3], "box", JEEP_SAND),
        part("Windscreen", [0, 1.5, 0.45], [1.7, 0.55, 0.06], "box", GLASS, rotation=[-15, 0, 0]),
        part("Seats", [0, 1.25, -0.4], [1.5, 0.3, 0.9], "box", JEEP_DARK),
        part("Spare", [0, 1.0, -1.9], [0.65, 0.12, 0.65], "cylinder", TYRE, rotation=[90, 0, 0]),
        wheel("WheelFL", [-1.0, 0.45, 1.2], 0.9, 0.35),
        wheel("WheelFR", [1.0, 0.45, 1.2], 0.9, 0.35),
        wheel("WheelRL", [-1.0, 0.45, -1.2], 0.9, 0.35),
        wheel("WheelRR", [1.0, 0.45, -1.2], 0.9, 0.35),
        dict(empty("Turret", [0, 1.35, -0.6], [gun])),
        empty("DropPoint", [1.8, 0, -1.0]),
    ]
    return {"objects": [{
        "name": "Jeep", "tag": "Jeep",
        "components": [
            {"type": "Jeep", "m_turret": "Jeep/Turret", "jeepShellPosition": "Jeep/Turret/Gun/ShellPoint",
             "JeepShell": "templates/hostiles/jeep_bullet.json", "muzzleSplash": "Jeep/Turret/Gun/Muzzle",
             "EnemyInstantiatingPoint": "Jeep/DropPoint", "m_JeepHealth": JEEP_HEALTH,
             "m_Explosion": "templates/hostiles/tank_explosion.json",
             "m_smoke": "templates/hostiles/wreck_smoke.json"},
            {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [2.4, 1.8, 3.8]},
        ],
        "children": children,
    }]}


# --- aircraft --------------------------------------------------------------------------------

# kind: (name, body colour, trim colour, wing span, length, speed, fire sound)
BOMBERS = {
    1: ("Bomber1", "#5A6066", "#2E3236", 11.0, 8.0, 5.0),
    2: ("Bomber2", "#4B5540", "#2A3024", 14.0, 10.0, 4.5),
    3: ("Bomber3", "#6E5A48", "#3A2E24", 9.0, 7.0, 6.0),
}


def propeller(name, position, size, axis_rotation=None):
    """A hub with two crossed blades; the component spins the hub."""
    blades = [part("BladeA", [0, 0, 0], [size, 0.12 * size / 2, 0.05], "box", "#111111"),
              part("BladeB", [0, 0, 0], [0.12 * size / 2, size, 0.05], "box", "#111111")]
    hub = part("Hub", [0, 0, 0], [0.25, 0.25, 0.35], "sphere", "#202020")
    return {"name": name, "position": position, "rotation": axis_rotation or [0, 0, 0],
            "children": [hub] + blades}


def bomber(kind):
    name, body, trim, span, length, speed = BOMBERS[kind]
    half = length / 2
    # The bomber's propeller spins about its local vertical axis: a rotor on the nose turned so
    # that its vertical axis points forward.
    prop = {"name": "Propeller", "position": [0, 0, half + 0.25], "rotation": [90, 0, 0], "children": [
        part("Hub", [0, 0, 0], [0.35, 0.35, 0.35], "sphere", "#202020"),
        part("BladeA", [0, 0, 0], [2.4, 0.05, 0.18], "box", "#111111"),
        part("BladeB", [0, 0, 0], [0.18, 0.05, 2.4], "box", "#111111")]}
    children = [
        part("Fuselage", [0, 0, 0], [1.3, half, 1.3], "capsule", body, rotation=[90, 0, 0], shadow=True),  # 0
        part("Wings", [0, -0.1, 0.3], [span, 0.18, 2.0], "box", body, shadow=True),                        # 1
        # The health bar floats over this point (child 2, its first child).
        empty("HealthBarMarker", None, [empty("Point", [0, 2.0, 0])]),                                     # 2
        prop,                                                                                               # 3
        part("TailPlane", [0, 0.1, -half + 0.4], [span * 0.38, 0.12, 1.1], "box", trim),
        part("Fin", [0, 0.8, -half + 0.5], [0.12, 1.4, 1.2], "box", trim),
        part("Canopy", [0, 0.55, half * 0.45], [0.8, 0.5, 1.3], "sphere", GLASS),
        part("EngineL", [-span * 0.28, -0.2, 0.8], [0.6, 0.9, 0.6], "capsule", trim, rotation=[90, 0, 0]),
        part("EngineR", [span * 0.28, -0.2, 0.8], [0.6, 0.9, 0.6], "capsule", trim, rotation=[90, 0, 0]),
        empty("FirePointL", [-span * 0.28, -0.5, 1.8], [dict(flash("Muzzle", [0.4, 0.4, 0.4], 2.0))]),
        empty("FirePointR", [span * 0.28, -0.5, 1.8], [dict(flash("Muzzle", [0.4, 0.4, 0.4], 2.0))]),
    ]
    return {"objects": [{
        "name": name, "tag": "Jet",
        "components": [
            {"type": "Bomber", "m_BomberSpeed": speed, "BomberMissiles": "templates/hostiles/bomber_missile.json",
             "BombsFiringPosition": f"{name}/FirePointL", "BombsFiringPosition1": f"{name}/FirePointR",
             "muzzleSplash": f"{name}/FirePointL/Muzzle", "muzzleSplash1": f"{name}/FirePointR/Muzzle",
             "propeller": f"{name}/Propeller", "m_BomberHealth": BOMBER_HEALTH,
             "m_smoke": "templates/hostiles/wreck_trail.json", "m_FireSoundType": "FIRE_HMG"},
            # Flies by code with gravity off; a hit that shoots it down lets it fall.
            {"type": "Rigidbody", "mass": 1.0, "useGravity": False, "angularDrag": 0.5},
            {"type": "BoxCollider", "center": [0, 0, 0], "size": [span, 1.6, length]},
        ],
        "children": children,
    }]}


def support_jet():
    span, length = 10.0, 7.5
    children = [
        part("Fuselage", [0, 0, 0], [1.1, length / 2, 1.1], "capsule", "#8C9AA6", rotation=[90, 0, 0], shadow=True),
        part("Wings", [0, -0.1, 0.2], [span, 0.16, 1.8], "box", "#7C8A96", shadow=True),
        part("TailPlane", [0, 0.1, -length / 2 + 0.4], [3.6, 0.1, 1.0], "box", "#6C7A86"),
        part("Fin", [0, 0.7, -length / 2 + 0.5], [0.1, 1.2, 1.0], "box", "#6C7A86"),
        part("Roundel", [-span * 0.35, 0.0, 0.2], [1.0, 0.2, 1.0], "cylinder", "#2C4C9C"),
        # Four engines; their rotors spin about the local z axis, which points forward.
        propeller("Propeller1", [-span * 0.4, -0.15, 1.3], 1.6),
        propeller("Propeller2", [-span * 0.2, -0.15, 1.3], 1.6),
        propeller("Propeller3", [span * 0.2, -0.15, 1.3], 1.6),
        propeller("Propeller4", [span * 0.4, -0.15, 1.3], 1.6),
        empty("DropL", [-1.2, -0.7, 0]),
        empty("DropR", [1.2, -0.7, 0]),
    ]
    return {"objects": [{
        "name": "SupportJet",
        "components": [{"type": "Aeroplane", "m_AeroplaneSpeed": 8.0,
                        "AeroplaneBullets": "templates/support/payload.json",
                        "BulletsFiringPositionL": "SupportJet/DropL", "BulletsFiringPositionR": "SupportJet/DropR",
                        "propeller1": "SupportJet/Propeller1", "propeller2": "SupportJet/Propeller2",
                        "propeller3": "SupportJet/Propeller3", "propeller4": "SupportJet/Propeller4"}],
        "children": children,
    }]}


def payload():
    """The air-strike missile: it falls from the support jet under gravity and explodes below the
    battlefield's detonation height; touching anything first removes it unexploded."""
    return {"objects": [{
        "name": "Payload", "layer": "Ignore Raycast",
        "components": [{"type": "Missileee", "m_Explosion": "templates/support/strike_explosion.json"},
                       {"type": "Rigidbody", "mass": 50.0}, {"type": "SphereCollider", "radius": 0.3}],
        "children": [part("Body", [0, 0, 0], [0.3, 0.4, 0.3], "capsule", "#30343A"),
                     part("Fins", [0, 0.45, 0], [0.5, 0.1, 0.5], "box", "#30343A")],
    }]}


def rocket():
    """The homing rocket: its motor pushes it along +Z, no gravity; drag holds its speed near
    thrust / (mass x drag), 25 m/s."""
    return {"objects": [{
        "name": "Rocket", "layer": "Ignore Raycast",
        "components": [{"type": "Rocket", "m_Explosion": "templates/support/strike_explosion.json"},
                       {"type": "Rigidbody", "mass": 1.0, "useGravity": False, "drag": 0.8},
                       # Thin, so that it meets a vehicle's side before the ground in front of it.
                       {"type": "SphereCollider", "radius": 0.08}],
        "children": [part("Body", [0, 0, 0], [0.22, 0.45, 0.22], "cylinder", "#D8D8D0", rotation=[90, 0, 0]),
                     part("Nose", [0, 0, 0.55], [0.22, 0.22, 0.22], "sphere", "#B83A2A"),
                     part("Fins", [0, 0, -0.38], [0.5, 0.05, 0.16], "box", "#505860"),
                     {"name": "Flame", "position": [0, 0, -0.62], "scale": [0.18, 0.18, 0.4],
                      "components": [glow("sphere", [1.0, 0.62, 0.2, 1.0])], "children": []},
                     {"name": "Glow", "position": [0, 0, -0.7], "components": [
                         {"type": "Light", "lightType": "Point", "color": [1.0, 0.6, 0.25], "intensity": 1.5,
                          "range": 6}], "children": []}],
    }]}


def strike_explosion():
    """The blast of a missile or rocket: larger than a hostile's explosion. Its smoke grows to
    8 m puffs, which near the firing position cover the screen several times over: half as many
    puffs, each denser, keep the cloud's look at half the pixels."""
    return {"objects": [{"name": "StrikeExplosion", "components": [{"type": "Explosion"}], "children": [
        {"name": "Fire", "components": [fireball(30, 2.4, 12.0)]},
        {"name": "Smoke", "rotation": [-90, 0, 0], "components": [smoke_cloud(12, 2.4, 2.5, alpha=0.9)]},
        {"name": "Flash", "position": [0, 1, 0], "components": [
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.6, 0.25], "intensity": 3.0, "range": 24}]},
    ]}]}


def wreck_smoke():
    """Smoke rising from a burning wreck, attached to it while it lasts."""
    return {"objects": [{"name": "WreckSmoke", "position": [0, 1.5, 0], "rotation": [-90, 0, 0], "components": [
        {"type": "smokeDes"}, smoke_cloud(40, 1.3, 3.0, loop=True)]}]}


def wreck_trail():
    """Smoke trailing a falling bomber: left where it was emitted, so it marks the fall."""
    return {"objects": [{"name": "WreckTrail", "rotation": [-90, 0, 0], "components": [
        {"type": "smokeDes"}, smoke_cloud(60, 1.5, 2.5, loop=True)]}]}


# --- HUD -------------------------------------------------------------------------------------

def bar(name, max_value, fill):
    """A floating health bar: a dark plate with a slider spanning the vehicle's health."""
    return {"name": name, "active": False, "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [120, 14]},
        {"type": "Image", "color": [0.02, 0.03, 0.05, 0.6], "cornerRadius": 7, "raycastTarget": False},
        {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": max_value, "value": max_value,
         "trackColor": [1, 1, 1, 0.25], "fillColor": fill, "handleColor": [0, 0, 0, 0]}]}


def hud_bars():
    return {"objects": [{
        "name": "VehicleBars",
        "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [
            bar("TankBar", TANK_HEALTH, [1.0, 0.55, 0.2, 1]),
            bar("JeepBar", JEEP_HEALTH, [1.0, 0.8, 0.25, 1]),
            bar("BomberBar", BOMBER_HEALTH, [1.0, 0.35, 0.3, 1]),
        ]}]}


def write(path, doc, what):
    header = f"// {what}\n// Written by tools/content/gen_vehicles.py; edit the generator, not this file.\n"
    body = json.dumps(doc, indent=1)
    body = re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", body)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(header + body + "\n")


def main():
    write(HOSTILES / "tank.json", tank(), "A hostile tank.")
    write(HOSTILES / "jeep.json", jeep(), "A hostile armed jeep.")
    for kind in BOMBERS:
        write(HOSTILES / f"bomber_{kind}.json", bomber(kind), f"A hostile bomber of kind {kind}.")
    # Both fly fast and start thin: a streak grows wider the longer it flies, and these come
    # in bursts at the player's eye.
    bullet = projectile("JeepBullet", "bulletEnemy", 0.05, 0.02, [1.0, 0.6, 0.25, 1.0], [0.05, 0.05, 0.02])
    bullet["objects"][0]["components"][0]["m_Speed"] = 30.0
    write(HOSTILES / "jeep_bullet.json", bullet, "A jeep's machine-gun bullet.")
    missile = projectile("BomberMissile", "bulletEnemy", 0.05, 0.02, [1.0, 0.45, 0.2, 1.0], [0.06, 0.06, 0.012])
    missile["objects"][0]["components"][0]["m_Speed"] = 25.0
    write(HOSTILES / "bomber_missile.json", missile, "A bomber's missile.")
    write(HOSTILES / "wreck_smoke.json", wreck_smoke(), "Smoke over a wreck (removed after 5.5 s).")
    write(HOSTILES / "wreck_trail.json", wreck_trail(), "Smoke trailing a falling bomber (removed after 5.5 s).")
    write(SUPPORT / "support_jet.json", support_jet(), "The player's support jet.")
    write(SUPPORT / "payload.json", payload(), "The support jet's payload: the air-strike missile.")
    write(SUPPORT / "rocket.json", rocket(), "The homing rocket.")
    write(SUPPORT / "strike_explosion.json", strike_explosion(), "The blast of a missile or rocket (removed after 3 s).")
    write(HUD / "hud_vehicle_bars.json", hud_bars(),
          "The hostile vehicles' health-bar templates; copies float over the vehicles they belong to.")


if __name__ == "__main__":
    main()
