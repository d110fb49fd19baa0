#!/usr/bin/env python3
"""Writes the hostile templates under content/templates/hostiles/: the three foot soldiers
(kinds 1, 2, 3) with their animator clips, the soldier's bullet, the tank shell, and the
explosion and smoke effects. Models are parts built from primitives; the renderer gives each
part its mesh and colour.

Run from the repository root: tools/content/gen_hostiles.py
"""
import json
import pathlib

OUT = pathlib.Path("content/templates/hostiles")

# kind: (health, running, running speed, uniform colour)
SOLDIERS = {
    1: (100, True, 6.0, "#6B7A45"),
    2: (150, True, 5.0, "#7A6A4A"),
    3: (250, False, 4.0, "#4A5560"),
}


def part(name, position, scale, mesh, color, children=None, rotation=None):
    o = {"name": name, "position": position, "scale": scale}
    if rotation:
        o["rotation"] = rotation
    # mesh and color become the part's renderer component once the renderer is in place.
    o["children"] = children or []
    return o


def rot(path, keys):
    return {"path": path, "property": "rotation", "keys": keys}


def pos(path, keys):
    return {"path": path, "property": "position", "keys": keys}


def clips():
    legs = "Model/LegL", "Model/LegR"
    arms = "Model/ArmL", "Model/ArmR"
    def stride(length, swing):
        h = length / 2
        return [rot(legs[0], [[0, swing, 0, 0], [h, -swing, 0, 0], [length, swing, 0, 0]]),
                rot(legs[1], [[0, -swing, 0, 0], [h, swing, 0, 0], [length, -swing, 0, 0]]),
                rot(arms[0], [[0, -swing / 2, 0, 0], [h, swing / 2, 0, 0], [length, -swing / 2, 0, 0]])]
    return [
        {"name": "idle", "length": 2.0, "loop": True,
         "tracks": [pos("Model/Torso", [[0, 0, 1.25, 0], [1.0, 0, 1.22, 0], [2.0, 0, 1.25, 0]])]},
        {"name": "walk", "length": 1.0, "loop": True, "tracks": stride(1.0, 25)},
        {"name": "run", "length": 0.6, "loop": True,
         "tracks": stride(0.6, 45) + [rot("Model", [[0, 12, 0, 0], [0.6, 12, 0, 0]])]},
        {"name": "shoot", "length": 0.1,
         "tracks": [rot(arms[1], [[0, -90, 0, 0], [0.05, -95, 0, 0], [0.1, -90, 0, 0]]),
                    rot("Model/Gun", [[0, 0, 0, 0], [0.05, -5, 0, 0], [0.1, 0, 0, 0]])]},
        {"name": "reload", "length": 2.0,
         "tracks": [rot(arms[1], [[0, -90, 0, 0], [0.5, -30, 0, 0], [1.5, -30, 0, 0], [2.0, -90, 0, 0]]),
                    rot("Model/Gun", [[0, 0, 0, 0], [0.5, 40, 0, 0], [1.5, 40, 0, 0], [2.0, 0, 0, 0]])]},
        {"name": "death", "length": 1.2,
         "tracks": [rot("Model", [[0, 0, 0, 0], [1.0, -90, 0, 0], [1.2, -90, 0, 0]]),
                    pos("Model", [[0, 0, 0, 0], [1.0, 0, 0.3, 0], [1.2, 0, 0.3, 0]])]},
    ]


def soldier(kind):
    health, running, speed, color = SOLDIERS[kind]
    model = part("Model", [0, 0, 0], [1, 1, 1], None, None, [
        part("Torso", [0, 1.25, 0], [0.5, 0.7, 0.3], "box", color),
        part("Head", [0, 1.8, 0], [0.28, 0.28, 0.28], "sphere", "#C8A27A"),
        part("Helmet", [0, 1.9, 0], [0.32, 0.14, 0.32], "sphere", color),
        part("LegL", [-0.13, 0.9, 0], [1, 1, 1], None, None,
             [part("Mesh", [0, -0.45, 0], [0.18, 0.9, 0.18], "box", color)]),
        part("LegR", [0.13, 0.9, 0], [1, 1, 1], None, None,
             [part("Mesh", [0, -0.45, 0], [0.18, 0.9, 0.18], "box", color)]),
        part("ArmL", [-0.33, 1.5, 0], [1, 1, 1], None, None,
             [part("Mesh", [0, -0.3, 0], [0.14, 0.6, 0.14], "box", color)]),
        part("ArmR", [0.33, 1.5, 0], [1, 1, 1], None, None,
             [part("Mesh", [0, -0.3, 0], [0.14, 0.6, 0.14], "box", color)], rotation=[-90, 0, 0]),
        part("Gun", [0.2, 1.35, 0.35], [1, 1, 1], None, None, [
            part("Barrel", [0, 0, 0.25], [0.08, 0.08, 0.7], "box", "#202020"),
            {"name": "FirePoint", "position": [0, 0, 0.65], "children": [
                {"name": "Muzzle", "active": False, "scale": [0.15, 0.15, 0.25]}]},
        ]),
    ])
    return {"objects": [{
        "name": f"Soldier{kind}", "tag": "Flesh",
        "components": [
            {"type": "Enemy", "m_IsRunning": running, "RunningSpeed": speed, "m_EnemyHealth": health,
             "m_GunBullets": "templates/hostiles/bullet_enemy.json",
             "m_BulletPosition": f"Soldier{kind}/Model/Gun/FirePoint",
             "muzzle": f"Soldier{kind}/Model/Gun/FirePoint/Muzzle"},
            # Feet at the origin; the bottom sits 5 cm up so that the detour ray along the
            # ground starts outside it.
            {"type": "CapsuleCollider", "center": [0, 0.95, 0], "radius": 0.3, "height": 1.8},
            {"type": "Animator", "parameters": ["AnimState"],
             "states": [{"parameter": "AnimState", "value": v, "clip": c} for v, c in
                        enumerate(["idle", "walk", "run", "shoot", "death", "reload"])],
             "triggers": [{"name": "Attack", "clip": "shoot"}],
             "clips": clips()},
        ],
        "children": [model],
    }]}


def projectile(name, component, length_scale):
    # A thin streak along its forward axis; it grows as it flies.
    return {"objects": [{
        "name": name, "layer": "Ignore Raycast", "scale": [0.02, 0.02, length_scale],
        "components": [{"type": component}],
    }]}


def effect(name, component, fields=None):
    c = {"type": component}
    c.update(fields or {})
    return {"objects": [{"name": name, "components": [c]}]}


def write(name, doc, what):
    header = f"// {what}\n// Written by tools/content/gen_hostiles.py; edit the generator, not this file.\n"
    (OUT / name).write_text(header + json.dumps(doc, indent=1) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for kind in SOLDIERS:
        write(f"soldier_{kind}.json", soldier(kind), f"Foot soldier of kind {kind}.")
    write("bullet_enemy.json", projectile("BulletEnemy", "bulletEnemy", 0.05), "A hostile soldier's bullet.")
    write("tank_shell.json", projectile("TankShell", "scriptTankShell", 0.1), "A tank's shell.")
    write("explosion.json", effect("Explosion", "Explosion"), "An explosion (removed after 3 s).")
    write("tank_explosion.json", effect("TankExplosion", "TankExploding"), "A tank's explosion (removed after 6 s).")
    write("smoke.json", effect("Smoke", "smokeDes"), "A smoke cloud (removed after 5.5 s).")


if __name__ == "__main__":
    main()
