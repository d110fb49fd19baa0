"""Checks gen_gameplay.py runs on each battlefield's scenery against its paths: nothing stands in
a soldier's lane or on a road, nothing tall in a tank's way, and nothing tall in front of the
fight where it would hide a hostile from the firing position (the origin, facing +Z).

Each part's footprint on the ground is the rectangle under its scaled mesh, turned by the yaws
of its groups; a part tipped over on another axis (a tent, a log) counts as a square as wide as
its longest diagonal, which errs on the safe side.
"""
import math
from dataclasses import dataclass

# A tank looks 10 m ahead at 1 m up and, meeting anything, drives to a point off to its side
# and takes the waypoint as reached there, so one obstacle can send it off its path for good.
# It is put down at its first waypoint facing away from the player and turns round on the
# spot's far side. Scenery that stands above the look-ahead keeps clear of all that.
LOOK_AHEAD_HEIGHT = 1.0
CLEAR_OF_TANK_START = 16.0
CLEAR_OF_TANK_ROAD = 8.0
# A soldier looks 3 m ahead at 1 m up and takes a detour from anything it meets there.
SOLDIER_RAY_HEIGHT = 1.0
CLEAR_OF_SOLDIER_RAY = 3.5
CLEAR_OF_LANE = 1.0          # anything else, so no soldier walks through it
CLEAR_OF_ROAD_EDGE = 1.0
# The view turns 30 degrees either way; hostiles keep within 28 of the forward line. A part
# taller than this that stands within the turn must stand behind the farthest waypoint.
HIDES_ABOVE = 1.2
FIELD_OF_FIRE = 30.0
BEHIND_THE_FIGHT = 3.0

# Half the height of each mesh at scale 1 (cylinders and capsules are 2 m tall).
HALF_HEIGHT = {"cylinder": 1.0, "capsule": 1.0}


@dataclass
class Part:
    name: str
    x: float
    z: float
    yaw: float          # degrees, of the footprint
    hx: float           # half extents of the footprint
    hz: float
    top: float
    collider: bool
    solid: tuple = (1.0, 1.0)   # the collider's share of the footprint, along its x and z

    def distance_to(self, px, pz, solid=False):
        """From a point to the footprint, or to the collider's (0 inside)."""
        a = math.radians(self.yaw)
        dx, dz = px - self.x, pz - self.z
        lx = dx * math.cos(a) - dz * math.sin(a)
        lz = dx * math.sin(a) + dz * math.cos(a)
        hx, hz = (self.hx * self.solid[0], self.hz * self.solid[1]) if solid else (self.hx, self.hz)
        return math.hypot(max(0.0, abs(lx) - hx), max(0.0, abs(lz) - hz))

    def distance_to_segment(self, a, b, solid=False):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.5))
        return min(self.distance_to(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n, solid)
                   for i in range(n + 1))


def placed(objects, x=0.0, y=0.0, z=0.0, yaw=0.0, path=""):
    """Every part with a mesh or a collider, in the scenery's frame."""
    for o in objects:
        p = o.get("position", [0, 0, 0])
        rot = o.get("rotation", [0, 0, 0])
        a = math.radians(yaw)
        # A yaw of a turns local +Z toward +X: x' = x cos a + z sin a, z' = -x sin a + z cos a.
        wx = x + p[0] * math.cos(a) + p[2] * math.sin(a)
        wz = z - p[0] * math.sin(a) + p[2] * math.cos(a)
        wy = y + p[1]
        name = f"{path}{o['name']}"
        comps = o.get("components", [])
        mesh = next((c["mesh"] for c in comps if c["type"] == "MeshRenderer"), None)
        collider = next((c for c in comps if c["type"].endswith("Collider")), None)
        if mesh or collider:
            s = o.get("scale", [1, 1, 1])
            hx, hy, hz = 0.5 * s[0], HALF_HEIGHT.get(mesh, 0.5) * s[1], 0.5 * s[2]
            tipped = abs(rot[0]) > 1e-3 or abs(rot[2]) > 1e-3
            size = collider.get("size", [1, 1, 1]) if collider and collider["type"] == "BoxCollider" else [1, 1, 1]
            solid = (1.0, 1.0) if tipped else (min(1.0, size[0]), min(1.0, size[2]))
            if tipped:
                hx = hy = hz = math.sqrt(hx * hx + hy * hy + hz * hz)
            yield Part(name, wx, wz, yaw + rot[1], hx, hz, wy + hy, collider is not None, solid)
        yield from placed(o.get("children", []), wx, wy, wz, yaw + rot[1], name + "/")


def segments(points):
    return [(points[i], points[i + 1]) for i in range(len(points) - 1)]


def xz(objects):
    return [(o["position"][0], o["position"][2]) for o in objects]


def check_tank_lanes(battlefield, scenery, tank_paths):
    faults = []
    for objs in tank_paths:
        pts = xz(objs)
        for part in placed(scenery):
            if not part.collider or part.top < LOOK_AHEAD_HEIGHT:
                continue
            start = part.distance_to(*pts[0], solid=True)
            road = min(part.distance_to_segment(a, b, solid=True) for a, b in segments(pts))
            if start < CLEAR_OF_TANK_START or road < CLEAR_OF_TANK_ROAD:
                faults.append(f"{part.name} at {part.x:.1f}, {part.z:.1f} ({start:.1f} m from a tank's start, "
                              f"{road:.1f} from its road)")
    assert not faults, f"{battlefield}: scenery in a tank's way: " + "; ".join(faults)


def check_clear_of_paths(battlefield, scenery, soldier_paths, roads, drops):
    """soldier_paths: waypoint objects per path, the last one the path of soldiers a vehicle
    drops; roads: (waypoint objects, width) per vehicle path; drops: per road kind, the soldiers
    dropped at each waypoint (tank roads first)."""
    lanes = [seg for objs in soldier_paths for seg in segments(xz(objs))]
    # A dropped soldier walks from the vehicle to the first waypoint of its path.
    dropped_to = xz(soldier_paths[-1])[0]
    for objs, _ in roads:
        kind_drops = drops[0] if len(objs) == len(drops[0]) else drops[1]
        lanes += [(p, dropped_to) for p, n in zip(xz(objs), kind_drops) if n > 0]
    road_segments = [(seg, width) for objs, width in roads for seg in segments(xz(objs))]
    farthest = max(math.hypot(*p) for objs in soldier_paths + [o for o, _ in roads] for p in xz(objs))
    faults = []
    for part in placed(scenery):
        lane = min(part.distance_to_segment(a, b) for a, b in lanes)
        solid_lane = min(part.distance_to_segment(a, b, solid=True) for a, b in lanes)
        if lane < CLEAR_OF_LANE or (part.collider and part.top >= SOLDIER_RAY_HEIGHT and
                                    solid_lane < CLEAR_OF_SOLDIER_RAY):
            faults.append(f"{part.name} {lane:.1f} m from a soldier's lane")
        for (a, b), width in road_segments:
            d = part.distance_to_segment(a, b)
            if d < width / 2 + CLEAR_OF_ROAD_EDGE:
                faults.append(f"{part.name} {d:.1f} m from a road's middle")
                break
        if part.top >= HIDES_ABOVE:
            dist = math.hypot(part.x, part.z)
            reach = math.hypot(part.hx, part.hz)
            half_width = math.degrees(math.asin(min(1.0, reach / max(dist, 1e-6))))
            bearing = abs(math.degrees(math.atan2(part.x, part.z)))
            if part.z > 0 and bearing - half_width < FIELD_OF_FIRE and dist - reach < farthest + BEHIND_THE_FIGHT:
                faults.append(f"{part.name} at {part.x:.1f}, {part.z:.1f} stands in front of the fight")
    assert not faults, f"{battlefield}: scenery in the way: " + "; ".join(faults)
