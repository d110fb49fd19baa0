#!/usr/bin/env python3
"""Writes the hostile templates under content/templates/hostiles/: the three foot soldiers
(kinds 1, 2, 3) with their animator clips, the soldier's bullet, the tank shell, and the
explosion and smoke effects. Models are parts built from primitives; the renderer gives each
part its mesh and colour.

Run from the repository root: tools/content/gen_hostiles.py
"""
import json
import pathlib
import re

OUT = pathlib.Path("content/templates/hostiles")

# kind: (health, running, running speed, uniform colour, helmet and webbing colour)
# Uniforms are kept darker than any of the three grounds so a soldier reads as a silhouette.
SOLDIERS = {
    1: (100, True, 6.0, "#4E5E2E", "#2F3A1C"),
    2: (150, True, 5.0, "#6A4A2E", "#3A2A1A"),
    3: (250, False, 4.0, "#2E3A48", "#1A2028"),
}
# Soldiers start their paths at most 46 m from the player. Model and collider are drawn a quarter
# over life size (2.5 m with the helmet), so that a soldier there is over 30 px tall at 720 lines
# with the player's 60-degree view.
MODEL_SCALE = 1.25
SKIN = "#C8956A"
GUN_METAL = "#1C1C1E"
FLASH = [1.0, 0.75, 0.3, 1.0]


def hex_color(text):
    return [round(int(text[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)] + [1.0]


def renderer(mesh, color, shadow=False):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": hex_color(color)}
    if shadow:
        r["castShadow"] = True
    return r


def part(name, position, scale, mesh, color, children=None, rotation=None, shadow=False):
    """A model part; with a mesh it draws that primitive in its colour."""
    o = {"name": name, "position": position, "scale": scale}
    if rotation:
        o["rotation"] = rotation
    if mesh:
        o["components"] = [renderer(mesh, color, shadow)]
    o["children"] = children or []
    return o


def glow(mesh, color, blend="Additive"):
    """An unlit renderer that adds its colour: flashes, tracers, fire."""
    return {"type": "MeshRenderer", "mesh": mesh, "color": color, "unlit": True, "blend": blend}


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


def limb(name, position, size, color, rotation=None):
    """A pivot at the shoulder or hip with the limb hanging below it."""
    return part(name, position, [1, 1, 1], None, None,
                [part("Mesh", [0, -size[1] / 2, 0], size, "box", color)], rotation=rotation)


def soldier_gun():
    # The flash is a cone pointing along the barrel, shown while the soldier fires.
    # Its light shows the flash on the ground round the soldier as it fires.
    flash = {"name": "Muzzle", "active": False, "scale": [0.15, 0.15, 0.25], "children": [
        {"name": "Flash", "position": [0, 0, 0.5], "rotation": [90, 0, 0], "scale": [1.6, 2.0, 1.6],
         "components": [glow("cone", FLASH)]},
        {"name": "Light", "components": [
            {"type": "Light", "lightType": "Point", "color": FLASH[:3], "intensity": 2.0, "range": 8}]}]}
    return part("Gun", [0.2, 1.35, 0.35], [1, 1, 1], None, None, [
        part("Barrel", [0, 0, 0.25], [0.08, 0.08, 0.7], "box", GUN_METAL),
        part("Stock", [0, -0.04, -0.12], [0.07, 0.12, 0.22], "box", "#3B2A1A"),
        {"name": "FirePoint", "position": [0, 0, 0.65], "children": [flash]},
    ])


def soldier_model(color, gear):
    return part("Model", [0, 0, 0], [MODEL_SCALE] * 3, None, None, [
        part("Torso", [0, 1.25, 0], [0.5, 0.7, 0.3], "box", color, shadow=True),
        part("Head", [0, 1.8, 0], [0.28, 0.28, 0.28], "sphere", SKIN),
        part("Helmet", [0, 1.9, 0], [0.34, 0.16, 0.34], "sphere", gear),
        part("Pack", [0, 1.3, -0.2], [0.38, 0.45, 0.14], "box", gear),
        limb("LegL", [-0.13, 0.9, 0], [0.18, 0.9, 0.2], gear),
        limb("LegR", [0.13, 0.9, 0], [0.18, 0.9, 0.2], gear),
        limb("ArmL", [-0.33, 1.5, 0], [0.14, 0.6, 0.14], color),
        limb("ArmR", [0.33, 1.5, 0], [0.14, 0.6, 0.14], color, rotation=[-90, 0, 0]),
        soldier_gun(),
    ])


def soldier(kind):
    health, running, speed, color, gear = SOLDIERS[kind]
    model = soldier_model(color, gear)
    return {"objects": [{
        "name": f"Soldier{kind}", "tag": "Flesh", "layer": "Soldiers",
        "components": [
            {"type": "Enemy", "m_IsRunning": running, "RunningSpeed": speed, "m_EnemyHealth": health,
             "m_GunBullets": "templates/hostiles/bullet_enemy.json",
             "m_BulletPosition": f"Soldier{kind}/Model/Gun/FirePoint",
             "muzzle": f"Soldier{kind}/Model/Gun/FirePoint/Muzzle"},
            # Feet at the origin; the bottom sits 5 cm up so that the detour ray along the
            # ground starts outside it.
            {"type": "CapsuleCollider", "center": [0, 0.95 * MODEL_SCALE, 0], "radius": 0.3 * MODEL_SCALE,
             "height": 1.8 * MODEL_SCALE},
            {"type": "Animator", "parameters": ["AnimState"],
             "states": [{"parameter": "AnimState", "value": v, "clip": c} for v, c in
                        enumerate(["idle", "walk", "run", "shoot", "death", "reload"])],
             "triggers": [{"name": "Attack", "clip": "shoot"}],
             "clips": clips()},
        ],
        "children": [model],
    }]}


def projectile(name, component, length_scale, thickness, color, streak_scale):
    """A glowing streak ahead of the projectile's head. The object's z scale grows fast as it
    flies (the gameplay's reach), so the streak keeps a fraction of it; it spans local z 0..1."""
    return {"objects": [{
        "name": name, "layer": "Ignore Raycast", "scale": [thickness, thickness, length_scale],
        "components": [{"type": component}],
        "children": [{"name": "Streak", "position": [0, 0, 0.5 * streak_scale[2]], "scale": streak_scale,
                      "components": [glow("box", color)]}],
    }]}


def particles(**fields):
    c = {"type": "ParticleEmitter", "softness": 0.9}
    c.update(fields)
    return c


def fireball(count, size, speed):
    return particles(burstCount=count, maxParticles=count, lifetime=0.7, lifetimeVariation=0.3,
                     speed=speed, speedVariation=0.5, spread=180, radius=0.4 * size,
                     startSize=1.6 * size, endSize=0.6 * size, sizeVariation=0.3,
                     startColor=[1.0, 0.75, 0.3, 1.0], endColor=[0.9, 0.25, 0.05, 0.0],
                     drag=2.0, blend="Additive")


def smoke_cloud(count, size, lifetime, loop=False, alpha=0.75):
    fields = dict(maxParticles=count, lifetime=lifetime, lifetimeVariation=0.3, speed=1.5,
                  speedVariation=0.5, spread=60, radius=0.5 * size, startSize=1.0 * size,
                  endSize=3.5 * size, sizeVariation=0.3, startColor=[0.22, 0.21, 0.2, alpha],
                  endColor=[0.45, 0.44, 0.42, 0.0], gravity=-0.4, drag=0.6, softness=1.0)
    if loop:
        fields.update(loop=True, rate=count / lifetime)
    else:
        fields.update(burstCount=count)
    return particles(**fields)


def blast(name, component, size, light_range):
    """A fireball with a smoke column rising from it and a short flash of light."""
    return {"objects": [{"name": name, "components": [{"type": component}], "children": [
        {"name": "Fire", "components": [fireball(24, size, 6.0 * size)]},
        {"name": "Smoke", "rotation": [-90, 0, 0], "components": [smoke_cloud(20, size, 2.5)]},
        {"name": "Flash", "position": [0, 1, 0], "components": [
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.6, 0.25], "intensity": 2.5,
             "range": light_range}]},
    ]}]}


def smoke(name, component):
    return {"objects": [{"name": name, "rotation": [-90, 0, 0], "components": [
        {"type": component}, smoke_cloud(24, 1.2, 3.0)]}]}


def write(name, doc, what):
    header = f"// {what}\n// Written by tools/content/gen_hostiles.py; edit the generator, not this file.\n"
    body = json.dumps(doc, indent=1)
    # Lists of plain numbers on one line, so poses and colours read as rows.
    body = re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", body)
    (OUT / name).write_text(header + body + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for kind in SOLDIERS:
        write(f"soldier_{kind}.json", soldier(kind), f"Foot soldier of kind {kind}.")
    # The projectiles' scale thickens by about a third in their first frame and keeps growing, and
    # they fly at the player's eye: their streaks keep a small share of it, to stay thin lines.
    write("bullet_enemy.json", projectile("BulletEnemy", "bulletEnemy", 0.05, 0.02, [1.0, 0.55, 0.2, 1.0],
                                           [0.01, 0.01, 0.03]),
          "A hostile soldier's bullet.")
    write("tank_shell.json", projectile("TankShell", "scriptTankShell", 0.1, 0.08, [1.0, 0.8, 0.4, 1.0],
                                           [0.05, 0.05, 0.02]),
          "A tank's shell.")
    write("explosion.json", blast("Explosion", "Explosion", 1.0, 10), "An explosion (removed after 3 s).")
    write("tank_explosion.json", blast("TankExplosion", "TankExploding", 2.0, 18),
          "A tank's explosion (removed after 6 s).")
    write("smoke.json", smoke("Smoke", "smokeDes"), "A smoke cloud (removed after 5.5 s).")


if __name__ == "__main__":
    main()
