#!/usr/bin/env python3
"""Writes content/templates/weapons.json: the five player guns and the weapon manager.

Run from the repository root: python3 tools/content/gen_weapons.py
Gun order is the gun number of the menus and the save data; gun 0 is owned from the start.
"""
import json
import re
from pathlib import Path

# Sound kinds: fire, reload, ready.
SOUNDS = {k: (f"FIRE_{k}", f"RELOAD_{k}", f"READY_{k}") for k in ["PISTOL", "MP5", "HMG", "SNIPER", "ROCKET"]}

GUNS = [
    # name, aim spread (viewport units), sound family, price, model length (z),
    # stats: (current, max, first tier price)
    dict(name="Pistol", spread=0.01, sound="PISTOL", price=0, length=0.25,
         mag=(12, 24, 400), fire=(0.3, 0.3, 400), range=(80, 200, 400), dmg=(25, 60, 500), zoom=(60, 60, 300),
         clips=dict(Fire=0.18, Ready=0.4, Reload=1.2, Hide=0.3)),
    dict(name="MP5", spread=0.014, sound="MP5", price=3000, length=0.45,
         mag=(30, 60, 600), fire=(0.1, 0.1, 600), range=(120, 250, 600), dmg=(8, 24, 700), zoom=(60, 60, 400),
         clips=dict(Fire=0.09, Ready=0.5, Reload=1.5, Hide=0.35)),
    dict(name="Minigun", spread=0.02, sound="HMG", price=8000, length=0.7, barrel=True,
         mag=(100, 200, 900), fire=(0.06, 0.06, 900), range=(150, 300, 900), dmg=(9, 27, 1000), zoom=(60, 60, 500),
         clips=dict(Fire=0.06, Ready=0.8, Reload=2.2, Hide=0.5)),
    dict(name="Sniper", spread=0.003, sound="SNIPER", price=12000, length=1.1,
         mag=(5, 10, 1200), fire=(1.0, 1.0, 1200), range=(400, 800, 1200), dmg=(60, 150, 1500), zoom=(40, 60, 800),
         clips=dict(Fire=0.6, Ready=0.7, Reload=2.0, Hide=0.45)),
    dict(name="RocketLauncher", spread=0.01, sound="ROCKET", price=20000, length=0.9, rocket=True,
         mag=(1, 3, 2000), fire=(1.5, 1.5, 2000), range=(300, 500, 2000), dmg=(100, 250, 2500), zoom=(60, 60, 1000),
         clips=dict(Fire=0.5, Ready=0.9, Reload=1.8, Hide=0.5)),
]


def stat(v):
    cur, top, price = v
    return {"u_Current": cur, "u_Max": top, "u_Price": price, "u": 0}


def clips(lengths, barrel):
    """Fire kicks the model back and up, Ready raises it from below, Reload dips and tilts it,
    Hide lowers it out of view."""
    f, r, rl, h = lengths["Fire"], lengths["Ready"], lengths["Reload"], lengths["Hide"]
    rest = [0, 0, 0]
    out = [
        {"name": "Fire", "length": f, "tracks": [
            {"path": "Model", "property": "position",
             "keys": [[0, *rest], [f * 0.3, 0, 0.01, -0.04], [f, *rest]]},
            {"path": "Model", "property": "rotation",
             "keys": [[0, 0, 0, 0], [f * 0.3, -4, 0, 0], [f, 0, 0, 0]]}]},
        {"name": "Ready", "length": r, "tracks": [
            {"path": "Model", "property": "position", "keys": [[0, 0, -0.35, 0], [r, *rest]]},
            {"path": "Model", "property": "rotation", "keys": [[0, 30, 0, 0], [r, 0, 0, 0]]}]},
        {"name": "Reload", "length": rl, "tracks": [
            {"path": "Model", "property": "position",
             "keys": [[0, *rest], [rl * 0.3, 0, -0.12, 0], [rl * 0.7, 0, -0.12, 0], [rl, *rest]]},
            {"path": "Model", "property": "rotation",
             "keys": [[0, 0, 0, 0], [rl * 0.3, 20, 0, 25], [rl * 0.7, 20, 0, 25], [rl, 0, 0, 0]]}]},
        {"name": "Hide", "length": h, "tracks": [
            {"path": "Model", "property": "position", "keys": [[0, *rest], [h, 0, -0.35, 0]]},
            {"path": "Model", "property": "rotation", "keys": [[0, 0, 0, 0], [h, 30, 0, 0]]}]},
    ]
    return out


# Colours of the models.
STEEL = [0.2, 0.21, 0.23, 1]
BLACK = [0.09, 0.09, 0.1, 1]
WOOD = [0.42, 0.26, 0.14, 1]
OLIVE = [0.3, 0.34, 0.2, 1]
BRASS = [0.75, 0.6, 0.3, 1]
FLASH = [1.0, 0.72, 0.3, 1]
ALONG_Z = [90, 0, 0]  # turns a cylinder's or cone's Y axis to point down the barrel


def piece(name, mesh, color, position, scale, rotation=None, children=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = children
    return o


def tube(name, color, z, length, diameter, y=0.0, x=0.0):
    """A cylinder lying along the barrel axis, centred at z."""
    return piece(name, "cylinder", color, [x, y, z], [diameter, length / 2, diameter], ALONG_Z)


def pistol_parts(L):
    return [
        piece("Body", "box", STEEL, [0, 0, L * 0.5], [0.045, 0.05, L]),
        piece("Frame", "box", BLACK, [0, -0.035, L * 0.45], [0.04, 0.025, L * 0.8]),
        piece("Grip", "box", BLACK, [0, -0.09, L * 0.15], [0.04, 0.11, 0.055], [15, 0, 0]),
        piece("Sight", "box", BLACK, [0, 0.03, L * 0.9], [0.01, 0.012, 0.015]),
        tube("Barrel", STEEL, L + 0.02, 0.05, 0.022, y=0.005),
    ]


def mp5_parts(L):
    return [
        piece("Body", "box", BLACK, [0, 0, L * 0.5], [0.06, 0.08, L]),
        piece("Handguard", "box", [0.14, 0.14, 0.15, 1], [0, -0.005, L * 0.85], [0.065, 0.07, L * 0.3]),
        piece("Grip", "box", BLACK, [0, -0.09, L * 0.2], [0.04, 0.1, 0.05], [15, 0, 0]),
        piece("Magazine", "box", STEEL, [0, -0.11, L * 0.55], [0.03, 0.16, 0.05], [-12, 0, 0]),
        piece("Stock", "box", BLACK, [0, -0.01, -0.08], [0.03, 0.06, 0.16]),
        piece("Sight", "box", BLACK, [0, 0.055, L * 0.75], [0.015, 0.03, 0.02]),
        tube("Barrel", STEEL, L + 0.05, 0.12, 0.025, y=0.01),
    ]


def minigun_parts(L):
    spokes = [(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)]
    # Six barrels round the spin axis; the cluster turns on every shot.
    barrel = {"name": "Barrel", "position": [0, 0, L], "children": [
        tube(f"Tube{k}", STEEL, 0.15, 0.3, 0.018, y=0.028 * sn, x=0.028 * c)
        for k, (c, sn) in enumerate(spokes)] + [
        tube("Clamp", BLACK, 0.2, 0.02, 0.085), tube("Hub", BLACK, 0.02, 0.05, 0.08)]}
    return [
        piece("Body", "box", [0.25, 0.26, 0.27, 1], [0, 0, L * 0.5], [0.12, 0.12, L]),
        tube("Motor", BLACK, L * 0.3, 0.2, 0.09, y=-0.07),
        piece("Grip", "box", BLACK, [0, -0.12, L * 0.2], [0.05, 0.12, 0.06], [15, 0, 0]),
        piece("Handle", "box", BLACK, [0, 0.1, L * 0.5], [0.03, 0.03, L * 0.5]),
        piece("AmmoBox", "box", OLIVE, [-0.1, -0.04, L * 0.45], [0.08, 0.12, 0.16]),
        piece("Belt", "box", BRASS, [-0.045, 0.0, L * 0.6], [0.02, 0.03, 0.12]),
        barrel,
    ]


def sniper_parts(L):
    return [
        piece("Body", "box", STEEL, [0, 0, L * 0.35], [0.05, 0.07, L * 0.3]),
        piece("Stock", "box", WOOD, [0, -0.02, L * 0.1], [0.045, 0.09, L * 0.3]),
        piece("Forend", "box", WOOD, [0, -0.015, L * 0.62], [0.05, 0.055, L * 0.3]),
        piece("Grip", "box", WOOD, [0, -0.08, L * 0.22], [0.04, 0.09, 0.05], [20, 0, 0]),
        piece("Magazine", "box", BLACK, [0, -0.06, L * 0.4], [0.035, 0.06, 0.07]),
        tube("Scope", BLACK, L * 0.4, 0.3, 0.045, y=0.075),
        tube("ScopeLens", BLACK, L * 0.4 + 0.15, 0.03, 0.06, y=0.075),
        piece("Bolt", "sphere", STEEL, [0.04, 0.01, L * 0.3], [0.025, 0.025, 0.025]),
        tube("Barrel", STEEL, L * 0.92, L * 0.42, 0.022, y=0.01),
    ]


def rocket_launcher_parts(L):
    rocket = {"name": "Rocket", "position": [0, 0, L + 0.12], "children": [
        piece("Warhead", "cone", OLIVE, [0, 0, 0.08], [0.085, 0.14, 0.085], ALONG_Z),
        tube("Tail", [0.4, 0.4, 0.38, 1], -0.04, 0.12, 0.06)]}
    return [
        tube("Body", OLIVE, L * 0.5, L, 0.11),
        piece("Grip", "box", BLACK, [0, -0.1, L * 0.35], [0.04, 0.1, 0.05], [15, 0, 0]),
        piece("FrontGrip", "box", BLACK, [0, -0.09, L * 0.65], [0.035, 0.08, 0.045]),
        piece("Sight", "box", BLACK, [-0.07, 0.04, L * 0.55], [0.03, 0.06, 0.08]),
        piece("Flare", "cone", BLACK, [0, 0, -0.04], [0.15, 0.1, 0.15], [-90, 0, 0]),
        tube("Barrel", BLACK, L + 0.01, 0.04, 0.125),
        rocket,
    ]


MODELS = {"Pistol": pistol_parts, "MP5": mp5_parts, "Minigun": minigun_parts,
          "Sniper": sniper_parts, "RocketLauncher": rocket_launcher_parts}


def flash_renderer(mesh):
    return {"type": "MeshRenderer", "mesh": mesh, "color": FLASH,
            "unlit": True, "blend": "Additive"}


def muzzle(z):
    """The flash: a cone of fire down the barrel, a bright disc facing the eye and a small
    light. CustomMuzzle shows them on each shot and fades the tint and the light out."""
    return {"name": "Muzzle", "position": [0, 0.01, z],
            "components": [{"type": "CustomMuzzle"}],
            "children": [
                {"name": "Flame", "position": [0, 0, 0.09], "rotation": ALONG_Z, "scale": [0.08, 0.18, 0.08],
                 "components": [flash_renderer("cone")]},
                {"name": "Disc", "position": [0, 0, 0.01], "rotation": [0, 0, 45], "scale": [0.05, 0.05, 0.05],
                 "components": [flash_renderer("quad")]},
                {"name": "Light", "position": [0, 0, 0.05],
                 "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.75, 0.4, 1],
                                 "intensity": 2.0, "range": 4.0, "lightsGround": False}]},
            ]}


def gun(i, g):
    fire, reload_, ready = SOUNDS[g["sound"]]
    n = g["name"]
    L = g["length"]
    model_children = MODELS[n](L)
    muzzle_z = L + (0.3 if g.get("barrel") else 0.12)
    model_children += [{"name": "BulletOrigin", "position": [0, 0.01, muzzle_z]}, muzzle(muzzle_z)]
    path = f"Weapons/{n}/Model"
    w = {
        "type": "Weapon",
        "m_BulletOrigin": f"{path}/BulletOrigin",
        "m_Bullet": "templates/effects/tracer.json",
        "m_Barrel": f"{path}/Barrel",
        "m_RotateBarrel": bool(g.get("barrel")),
        "m_Rocket": f"{path}/Rocket" if g.get("rocket") else None,
        "m_MuzzleFlashObj": f"{path}/Muzzle",
        "m_FireSoundType": fire, "m_ReloadSoundType": reload_, "m_ReadySoundType": ready,
        "Magzine": stat(g["mag"]), "FireRate": stat(g["fire"]), "Range": stat(g["range"]),
        "Damage": stat(g["dmg"]), "Zoom": stat(g["zoom"]),
        "m_WeaponPrice": g["price"],
        # Aim spread in viewport units: the gun's accuracy.
        "m_RandomRangeForBullet": g["spread"],
        "m_IsLocked": i != 0,
        "m_BarrelRotationSpeed": 900.0 if g.get("barrel") else 0.0,
    }
    return {
        "name": n, "active": i == 0,
        "position": [-0.02, 0.14, 0.2],
        "components": [{"type": "Animation", "clips": clips(g["clips"], g.get("barrel"))}, w],
        "children": [{"name": "Model", "children": model_children}],
    }


def main():
    root = {
        "name": "Weapons",
        "components": [{
            "type": "WeaponManager",
            "m_Weapons": [f"Weapons/{g['name']}" for g in GUNS],
            "m_BulletHitMetal": "templates/effects/impact_metal.json",
            "m_BulletHitWood": "templates/effects/impact_wood.json",
            "m_BulletHitConcrete": "templates/effects/impact_concrete.json",
            "m_BulletHitDirt": "templates/effects/impact_dirt.json",
            "m_BulletHitGlass": "templates/effects/impact_glass.json",
            "m_BulletHitEnemy": "templates/effects/impact_flesh.json",
        }],
        "children": [gun(i, g) for i, g in enumerate(GUNS)],
    }
    text = ("// The player's five guns (written by tools/content/gen_weapons.py; edit the script) and\n"
            "// the weapon manager. Gun 0 is owned from the start; the Minigun spins its barrels, the\n"
            "// RocketLauncher shows its rocket; the Sniper has the longest model.\n")
    body = json.dumps({"objects": [root]}, indent=1)
    # Lists of plain numbers on one line, so keys and poses read as rows.
    body = re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", body)
    text += body + "\n"
    Path("content/templates/weapons.json").write_text(text)


if __name__ == "__main__":
    main()
