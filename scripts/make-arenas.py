#!/usr/bin/env python3
"""Writes the seven arena maps, assets/maps/map1.json .. map7.json, their palettes, and the
battle royale island, assets/maps/island.json.

The arenas share one plan so that every mode finds what it needs in the same places:
120 x 120 inside a wall and an invisible barrier, team 1 spawning in the south and team 2
in the north, three lanes running north-south split by dividers with crossings, a raised
level reached by two ramps, the helicopter pad in the south-east and the offline root
(protected objects, captives, spawners 0..2 as the northern entrances, supplies). Each
theme brings its own palette, lighting, divider style, cover, raised level and landmarks.

Cover is scattered from a random source seeded by the map's number, so running this again
writes the same files. Edit the themes here, run it, then `boxfire-content review mapN`.
"""
import json
import math
import os
import random

H = 60.0  # half the arena's side
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

TEAM1 = [(-21 + 6 * i, -52.0) for i in range(8)]
TEAM2 = [(-21 + 6 * i, 52.0) for i in range(8)]
HELI = (46.0, -46.0)
PROTECT = [(-9.0, -34.0), (-40.0, -8.0), (40.0, 6.0)]
CAPTIVES = [(30.0, -40.0), (-40.0, -38.0), (40.0, -14.0), (-42.0, 18.0), (30.0, 34.0), (-30.0, 44.0)]
SPAWNERS = [(-48.0, 47.0), (48.0, 47.0), (0.0, 42.0),       # the three main entrances
            (-54.0, 0.0), (54.0, -2.0), (-30.0, -20.0), (30.0, 20.0), (0.0, 24.0)]
SUPPLIES = [("HP", (-28.0, -30.0)), ("Ammo", (28.0, -28.0)), ("HP", (-28.0, 28.0)), ("Ammo", (30.0, 2.0))]


# Palettes hold five colours and an accent; the names the pieces use fold onto them.
SLOT = {"ground2": "ground", "cover2": "wall", "ramp": "raised", "pad": "trim", "lamp": "accent"}


def r2(v):
    return round(v, 2)


class Map:
    def __init__(self, number, theme):
        self.n = number
        self.t = theme
        self.rng = random.Random(1000 + number)
        self.blocks, self.generators, self.props = [], [], []
        self.keepout = []  # rects (x0, z0, x1, z1) that scattered cover leaves free
        self.bounds = (-H + 2.5, -H + 2.5, H - 2.5, H - 2.5)

    # --- building pieces -----------------------------------------------------------------
    def block(self, center, size, slot, yaw=0, keep=True):
        b = {"center": [r2(c) for c in center], "size": [r2(s) for s in size], "slot": SLOT.get(slot, slot)}
        if yaw:
            b["yaw"] = yaw
        self.blocks.append(b)
        if keep:
            ex = max(size[0], size[2]) if yaw else 0
            hx, hz = (ex / 2, ex / 2) if yaw else (size[0] / 2, size[2] / 2)
            self.keep(center[0] - hx, center[2] - hz, center[0] + hx, center[2] + hz)

    def box(self, x, z, sx, sz, height, slot, base=0.0, keep=True):
        self.block((x, base + height / 2, z), (sx, height, sz), slot, keep=keep)

    def keep(self, x0, z0, x1, z1, margin=0.0):
        self.keepout.append((x0 - margin, z0 - margin, x1 + margin, z1 + margin))

    def keep_point(self, x, z, radius):
        self.keep(x - radius, z - radius, x + radius, z + radius)

    def free(self, x0, z0, x1, z1, margin):
        for (a0, b0, a1, b1) in self.keepout:
            if x0 < a1 + margin and x1 > a0 - margin and z0 < b1 + margin and z1 > b0 - margin:
                return False
        b = self.bounds
        return b[0] < x0 and x1 < b[2] and b[1] < z0 and z1 < b[3]

    def wall(self, a, b, height, slot, thickness=0.8):
        self.generators.append({"type": "wall", "from": [r2(a[0]), r2(a[1])], "to": [r2(b[0]), r2(b[1])],
                                "height": height, "thickness": thickness, "slot": SLOT.get(slot, slot)})
        self.keep(min(a[0], b[0]) - thickness / 2, min(a[1], b[1]) - thickness / 2,
                  max(a[0], b[0]) + thickness / 2, max(a[1], b[1]) + thickness / 2)

    def ramp(self, foot, yaw, length, rise, width, slot):
        self.generators.append({"type": "ramp", "position": [r2(foot[0]), 0, r2(foot[1])], "yaw": yaw,
                                "width": width, "length": length, "rise": rise, "thickness": 0.4,
                                "slot": SLOT.get(slot, slot)})
        d = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
        end = (foot[0] + d[0] * length, foot[1] + d[1] * length)
        # The foot needs room to walk on, so keep a little ahead of it free too.
        start = (foot[0] - d[0] * 3, foot[1] - d[1] * 3)
        self.keep(min(start[0], end[0]) - width / 2 - 0.5, min(start[1], end[1]) - width / 2 - 0.5,
                  max(start[0], end[0]) + width / 2 + 0.5, max(start[1], end[1]) + width / 2 + 0.5)

    def prop(self, model, x, z, yaw=0, y=0.0, palette=None):
        p = {"model": model, "position": [r2(x), r2(y), r2(z)]}
        if yaw:
            p["yaw"] = yaw
        if palette:
            p["palette"] = palette
        self.props.append(p)

    # --- the shared plan ---------------------------------------------------------------
    def frame(self):
        t = self.t
        self.block((0, -0.5, 0), (2 * H + 4, 1, 2 * H + 4), "ground", keep=False)
        edge = t.get("edge_height", 5)
        for a, b in [((-H, -H), (H, -H)), ((H, -H), (H, H)), ((H, H), (-H, H)), ((-H, H), (-H, -H))]:
            self.wall(a, b, edge, "wall", thickness=1.0)
        for c, s in [((0, 15, -H - 1), (2 * H + 4, 30, 0.6)), ((0, 15, H + 1), (2 * H + 4, 30, 0.6)),
                     ((-H - 1, 15, 0), (0.6, 30, 2 * H + 4)), ((H + 1, 15, 0), (0.6, 30, 2 * H + 4))]:
            self.blocks.append({"center": list(c), "size": list(s), "barrier": True})
        # Buttresses along the edge wall every 12 units: the wall reads as built, not drawn.
        for i in range(-4, 5):
            for side in (-1, 1):
                self.box(i * 12, side * (H - 1.0), 1.6, 1.2, edge + 0.6, "trim", keep=False)
                self.box(side * (H - 1.0), i * 12, 1.2, 1.6, edge + 0.6, "trim", keep=False)
        for (x, z) in TEAM1 + TEAM2:
            self.keep_point(x, z, 2.2)
        self.keep(-26, -H, 26, -47)  # spawn yards stay open
        self.keep(-26, 47, 26, H)
        # The helicopter pad.
        self.box(HELI[0], HELI[1], 10, 10, 0.1, "pad")
        self.keep_point(HELI[0], HELI[1], 7)
        for (x, z) in PROTECT:
            self.keep_point(x, z, 4)
        for (x, z) in CAPTIVES:
            self.keep_point(x, z, 3)
        for (x, z) in SPAWNERS:
            self.keep_point(x, z, 4.5)
        for _, (x, z) in SUPPLIES:
            self.keep_point(x, z, 2.5)

    def paths(self):
        """A paved strip down each lane, a little proud of the ground so it never flickers."""
        for x, w in ((-38, 5), (0, 6), (38, 5)):
            self.blocks.append({"center": [x, -0.04, 0], "size": [w, 0.12, 88], "slot": self.t.get("path", "raised")})

    def dividers(self):
        """Two dividers at x = +-17 from z = -38 to 38 with the theme's crossings."""
        t = self.t
        gaps = t["gaps"]
        style = t["divider"]
        for side in (-1, 1):
            x = side * 17
            z = -38.0
            for (g0, g1) in gaps + [(38.0, 38.0)]:
                if g0 - z > 1:
                    if style == "wall":
                        self.wall((x, z), (x, g0), t.get("divider_height", 3.5), "wall", thickness=1.0)
                    else:  # a row of solid buildings or containers
                        cur = z
                        while g0 - cur > 1:
                            seg = min(g0 - cur, t.get("segment", 8))
                            h = t["divider_heights"][int(self.rng.random() * len(t["divider_heights"]))]
                            slot = t["divider_slots"][int(self.rng.random() * len(t["divider_slots"]))]
                            self.box(x, cur + seg / 2, t.get("divider_width", 2.6), seg - 0.2, h, slot)
                            cur += seg
                z = g1

    def platform(self):
        t = self.t
        for p in t["platforms"]:
            cx, cz = p["center"]
            sx, sz = p["size"]
            h = p["height"]
            self.box(cx, cz, sx, sz, h, "raised")
            # A parapet on the sides the ramps do not use.
            if p.get("parapet", True):
                if p["axis"] == "z":
                    for side in (-1, 1):
                        self.box(cx + side * (sx / 2 - 0.3), cz, 0.6, sz * 0.5, 1.0, "trim", base=h, keep=False)
                else:
                    for side in (-1, 1):
                        self.box(cx, cz + side * (sz / 2 - 0.3), sx * 0.5, 0.6, 1.0, "trim", base=h, keep=False)
            length = round(h / math.tan(math.radians(p.get("slope", 24))), 1)
            w = p.get("ramp_width", 3.0)
            if p["axis"] == "z":
                self.ramp((cx, cz - sz / 2 - length), 0, length, h, w, "ramp")
                self.ramp((cx, cz + sz / 2 + length), 180, length, h, w, "ramp")
            else:
                self.ramp((cx - sx / 2 - length, cz), 90, length, h, w, "ramp")
                self.ramp((cx + sx / 2 + length, cz), -90, length, h, w, "ramp")
            # Cover on top: a low block near each corner.
            for dx, dz in ((-1, -1), (1, 1)):
                self.box(cx + dx * sx / 4, cz + dz * sz / 4, 1.2, 1.2, 1.1, "cover", base=h, keep=False)

    def scatter(self):
        """Cover every few units: a jittered grid, each cell one piece when it fits."""
        t = self.t
        kinds = t["cover"]
        step = t.get("cover_step", 6.0)
        i = 0
        z = -44.0
        while z <= 44.0:
            x = -56.0
            while x <= 56.0:
                jx, jz = (self.rng.random() - 0.5) * 3, (self.rng.random() - 0.5) * 3
                kind = kinds[int(self.rng.random() * len(kinds))]
                self.piece(kind, x + jx, z + jz)
                x += step
                i += 1
            z += step

    def piece(self, kind, x, z):
        t = self.t
        turn = self.rng.random() < 0.5
        if kind[0] == "block":
            _, sx, sy, sz, slot = kind
            if turn:
                sx, sz = sz, sx
            if self.free(x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2, 1.6):
                self.box(x, z, sx, sz, sy, slot)
        elif kind[0] == "prop":
            _, model, radius = kind
            if self.free(x - radius, z - radius, x + radius, z + radius, 1.6):
                yaw = int(self.rng.random() * 8) * 15 - 60
                self.prop(model, x, z, yaw, palette=t.get("prop_palette"))
                self.keep_point(x, z, radius)
        elif kind[0] == "stack":  # crates: two side by side and one on top
            if self.free(x - 1.4, z - 1.0, x + 1.4, z + 1.0, 1.6):
                pal = t.get("prop_palette")
                self.prop("crate", x - 0.55, z, 5, palette=pal)
                self.prop("crate", x + 0.55, z, -8, palette=pal)
                self.prop("crate", x, z, 30, y=1.0, palette=pal)
                self.keep(x - 1.4, z - 1.0, x + 1.4, z + 1.0)

    # --- output ------------------------------------------------------------------------
    def points(self):
        def spawn(pts, yaw):
            return [{"position": [x, 0, z], "yaw": yaw} for (x, z) in pts]
        return {"ListSpawnTeam1": spawn(TEAM1, 0), "ListSpawnTeam2": spawn(TEAM2, 180)}

    def offline(self):
        def pt(p, y=0.0, yaw=0):
            return {"position": [p[0], y, p[1]], "yaw": yaw}

        def facing(p):
            return round(math.degrees(math.atan2(-p[0], -p[1])))

        spawners = []
        for (x, z) in SPAWNERS:
            d = math.hypot(x, z)
            # The spawn point stands 3 units in front of the portal, toward the centre.
            sx, sz = x - 3 * x / d, z - 3 * z / d
            yaw = facing((x, z))
            spawners.append({"marker": pt((x, z), 3.2, yaw), "portal": pt((x, z), 0, yaw),
                             "spawn": pt((r2(sx), r2(sz)), 0, yaw)})
        return {"protect": [pt(p, 0, facing(p)) for p in PROTECT],
                "captives": [pt(p, 0, facing(p)) for p in CAPTIVES],
                "spawners": spawners,
                "supplies": [{"type": k, "position": [p[0], 0, p[1]]} for k, p in SUPPLIES]}

    def write(self):
        t = self.t
        self.frame()
        t["landmarks"](self)
        self.paths()
        self.platform()
        self.dividers()
        self.scatter()
        self.prop("helicopter", HELI[0], HELI[1], -35, y=0.1)
        data = {"palette": t["palette"], "lighting": t["lighting"], "blocks": self.blocks,
                "generators": self.generators, "props": self.props, "points": self.points(),
                "volumes": [{"name": "Helicopter", "center": [HELI[0], 1.5, HELI[1]], "size": [10, 3, 10],
                             "tag": "Helicopter"}],
                "offline": self.offline()}
        path = os.path.join(ROOT, "maps", "map%d.json" % self.n)
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


# --- landmarks, one function per theme ------------------------------------------------

def harbour(m):
    # A gantry crane over the west lane and a lighthouse in the north-east corner.
    for z in (-6, 6):
        m.box(-44, z, 1.2, 1.2, 14, "accent")
        m.box(-30, z, 1.2, 1.2, 14, "accent")
    m.box(-37, -6, 15.2, 1.2, 1.2, "accent", base=14, keep=False)
    m.box(-37, 6, 15.2, 1.2, 1.2, "accent", base=14, keep=False)
    m.box(-37, 0, 4, 13.2, 2, "trim", base=15.2, keep=False)
    m.box(52, 52, 5, 5, 16, "wall")
    m.box(52, 52, 6, 6, 2.5, "accent", base=16, keep=False)
    m.box(52, 52, 3, 3, 1.5, "lamp", base=18.5, keep=False)
    # Bollards along the quay in the east.
    for z in range(-30, 36, 8):
        m.box(56.5, z, 0.8, 0.8, 0.9, "trim")


def desert(m):
    # A water tower on legs in the east and a ruined gate arch over the mid lane's south end.
    for dx, dz in ((-2, -2), (2, -2), (-2, 2), (2, 2)):
        m.box(38 + dx, 40 + dz, 0.6, 0.6, 10, "trim")
    m.box(38, 40, 6, 6, 4, "accent", base=10, keep=False)
    m.box(38, 40, 7, 7, 0.5, "wall", base=14, keep=False)
    m.box(-8, -40, 2, 2, 7, "wall")
    m.box(8, -40, 2, 2, 7, "wall")
    m.box(0, -40, 18, 2, 2, "wall", base=7, keep=False)
    # Palm-like posts along the west.
    for z in (-24, 0, 24):
        m.box(-54, z, 0.7, 0.7, 6, "trim")
        m.box(-54, z, 3.2, 3.2, 0.6, "cover", base=6, keep=False)


def snow(m):
    # A radar mast with a dish in the north-west and fuel tanks in the east.
    m.box(-46, 40, 2, 2, 18, "trim")
    m.box(-46, 40, 7, 1, 5, "accent", base=18, keep=False)
    m.box(-46, 40, 1, 7, 5, "accent", base=18, keep=False)
    for z in (-24, -16):
        m.box(50, z, 5, 5, 6, "wall")
        m.box(50, z, 5.6, 5.6, 0.4, "accent", base=6, keep=False)
    # Snow drifts as wide low cover.
    for x, z in ((-30, -44), (30, 44), (0, 30)):
        m.box(x, z, 6, 2, 0.8, "ground2")


def jungle(m):
    # A stepped temple in the east lane and broken columns in the west.
    # Tiers stand on the ground each, so no tier leaves a low gap over another.
    for i, (s, h) in enumerate(((14, 1.5), (10, 3.0), (6, 5.0))):
        m.box(40, 28, s, s, h, "wall", keep=(i == 0))
    m.box(40, 28, 2, 2, 3, "accent", base=5.0, keep=False)
    for z in (-30, -20, -10, 10, 20):
        h = 3 + (z % 3)
        m.box(-52, z, 1.6, 1.6, h, "wall")
    m.box(-52, 32, 1.6, 1.6, 9, "accent")
    # A fallen column.
    m.box(-32, 32, 8, 1.4, 1.4, "wall")


def factory(m):
    # Two chimneys and a tank in the north, a long low hall roof in the west.
    for x in (-40, -32):
        m.box(x, 44, 3, 3, 22, "wall")
        m.box(x, 44, 3.6, 3.6, 1, "accent", base=22, keep=False)
    m.box(44, 30, 8, 8, 7, "trim")
    m.box(44, 30, 8.6, 8.6, 0.6, "accent", base=7, keep=False)
    # Pipes overhead across the east lane, on posts.
    for x in (24, 56):
        m.box(x, -20, 1, 1, 6, "trim")
    m.box(40, -20, 33, 1.2, 1.2, "accent", base=6, keep=False)


def rooftops(m):
    # A water tank on legs, antenna masts and skylights.
    for dx, dz in ((-1.8, -1.8), (1.8, -1.8), (-1.8, 1.8), (1.8, 1.8)):
        m.box(-40 + dx, 36 + dz, 0.5, 0.5, 5, "trim")
    m.box(-40, 36, 5, 5, 5, "accent", base=5, keep=False)
    m.box(-40, 36, 5.6, 5.6, 0.8, "wall", base=10, keep=False)
    for x, z, h in ((40, 40, 16), (50, 30, 11), (-52, -20, 13)):
        m.box(x, z, 0.6, 0.6, h, "trim")
        m.box(x, z, 1.2, 1.2, 0.8, "lamp", base=h, keep=False)
    # Stairwell huts.
    for x, z in ((-36, -24), (36, -4)):
        m.box(x, z, 5, 4, 3.2, "wall")
        m.box(x, z, 5.6, 4.6, 0.3, "trim", base=3.2, keep=False)


def graveyard(m):
    # A chapel with a bell tower in the north-east, a mausoleum in the west.
    m.box(40, 36, 12, 9, 5, "wall")
    m.box(40, 36, 13, 10, 1, "trim", base=5, keep=False)
    m.box(45, 36, 3, 3, 14, "wall", keep=False)
    m.box(45, 36, 1.2, 1.2, 1.2, "lamp", base=14, keep=False)
    m.box(-44, -2, 7, 7, 4, "wall")
    m.box(-44, -2, 8, 8, 0.8, "trim", base=4, keep=False)
    # Dead trees: trunks with a few bare branches.
    for x, z in ((-30, -40), (26, -36), (-24, 36), (52, 8), (-54, 30)):
        m.box(x, z, 0.7, 0.7, 5, "trim")
        m.box(x + 0.8, z, 2.0, 0.3, 0.3, "trim", base=4, keep=False)
        m.box(x, z - 0.7, 0.3, 0.3, 1.8, "trim", base=4.4, keep=False)


def light(ambient, sky, horizon, ground, fog, sun):
    return {"ambient": ambient, "sky": sky, "horizon": horizon, "ground": ground, "fog": fog, "sun": sun}


THEMES = [
    {"palette": "map_harbour",
     "colors": {"ground": "#555b62", "wall": "#8a949c", "trim": "#3a4148", "raised": "#4f5a63",
                "cover": "#b2452f", "accent": "#e3b523"},
     "lighting": light("#59606e", "#5b95d6", "#d6e4ee", "#4a5058", {"color": "#c9d8e4", "start": 45, "end": 190},
                       {"pitch": 48, "yaw": -40, "color": "#fff3df", "intensity": 0.95}),
     "landmarks": harbour, "divider": "rows", "segment": 6.2, "divider_width": 2.6,
     "divider_heights": [2.6, 2.6, 5.2], "divider_slots": ["cover", "cover2", "wall"],
     "gaps": [(-20, -14), (0, 5), (20, 26)],
     "platforms": [{"center": (0, 0), "size": (12, 10), "height": 2.5, "axis": "z"}],
     "cover": [("block", 6, 2.6, 2.5, "cover"), ("block", 6, 2.6, 2.5, "cover2"), ("block", 2.5, 1.2, 0.8, "trim"),
               ("stack",), ("prop", "barrel", 0.5)]},
    {"palette": "map_desert",
     "colors": {"ground": "#d2b98a", "wall": "#b9875a", "trim": "#6d4d33", "raised": "#a97a4f",
                "cover": "#8f8a5c", "accent": "#3f8fa0"},
     "lighting": light("#7a6c5c", "#3f7fd0", "#f1dcb6", "#8a6d4c", {"color": "#eedcbc", "start": 55, "end": 210},
                       {"pitch": 62, "yaw": 25, "color": "#fff0cf", "intensity": 1.05}),
     "landmarks": desert, "divider": "wall", "divider_height": 3.2,
     "gaps": [(-28, -22), (-4, 4), (22, 28)],
     "platforms": [{"center": (-38, -24), "size": (10, 12), "height": 3.0, "axis": "z"},
                   {"center": (0, 8), "size": (10, 8), "height": 2.5, "axis": "x"}],
     "cover": [("block", 3.2, 1.1, 1.0, "cover"), ("block", 1.4, 1.6, 1.4, "cover2"), ("block", 4, 2.2, 1.0, "wall"),
               ("prop", "barrel", 0.5), ("stack",)]},
    {"palette": "map_snow",
     "colors": {"ground": "#e3eaf0", "wall": "#7b8894", "trim": "#3f4a55", "raised": "#a9b6c2",
                "cover": "#93a1ae", "accent": "#e46a2e"},
     "lighting": light("#7d8898", "#8fb3d6", "#eef3f7", "#b7c2cc", {"color": "#dfe7ee", "start": 40, "end": 220},
                       {"pitch": 28, "yaw": -70, "color": "#fff6ea", "intensity": 0.8}),
     "landmarks": snow, "divider": "rows", "segment": 9.0, "divider_width": 6.0,
     "divider_heights": [3.2, 4.0], "divider_slots": ["wall", "cover2"],
     "gaps": [(-22, -15), (6, 13)],
     "platforms": [{"center": (36, 26), "size": (12, 12), "height": 3.0, "axis": "x"}],
     "cover": [("block", 2.8, 1.2, 1.2, "cover"), ("block", 1.8, 1.8, 1.8, "cover2"), ("block", 4.5, 1.0, 1.2, "ground2"),
               ("prop", "barrel", 0.5)]},
    {"palette": "map_jungle",
     "colors": {"ground": "#4f7a3a", "wall": "#8d8a74", "trim": "#5b4a33", "raised": "#777461",
                "cover": "#2f5e2c", "accent": "#c9a227"},
     "lighting": light("#4d5a48", "#6fa0b8", "#cfe0c6", "#3a4a30", {"color": "#b9cdb0", "start": 22, "end": 120},
                       {"pitch": 55, "yaw": 60, "color": "#fff2cf", "intensity": 0.9}),
     "landmarks": jungle, "divider": "rows", "segment": 5.0, "divider_width": 2.0,
     "divider_heights": [1.8, 3.0, 3.6], "divider_slots": ["wall", "cover2", "cover"],
     "gaps": [(-30, -24), (-8, -2), (14, 20)],
     "platforms": [{"center": (0, -6), "size": (10, 10), "height": 2.5, "axis": "z", "slope": 20}],
     "cover": [("block", 1.6, 2.2, 1.6, "cover"), ("block", 3.0, 1.2, 1.0, "cover2"), ("block", 1.2, 3.5, 1.2, "wall"),
               ("stack",)]},
    {"palette": "map_rust",
     "colors": {"ground": "#4a4440", "wall": "#8a4b2c", "trim": "#2f2a27", "raised": "#6b5a4c",
                "cover": "#a05a2c", "accent": "#e8c23a"},
     "lighting": light("#5a4c44", "#a87858", "#e3b48a", "#3a302a", {"color": "#c89a78", "start": 30, "end": 160},
                       {"pitch": 22, "yaw": 110, "color": "#ffc890", "intensity": 1.0}),
     "landmarks": factory, "divider": "wall", "divider_height": 4.0,
     "gaps": [(-26, -20), (-2, 4), (18, 24)],
     "platforms": [{"center": (0, 0), "size": (14, 8), "height": 3.0, "axis": "x"},
                   {"center": (-38, -30), "size": (8, 8), "height": 2.5, "axis": "z"}],
     "cover": [("block", 2.2, 2.2, 2.2, "cover2"), ("block", 4.0, 1.2, 1.0, "cover"), ("block", 1.2, 1.2, 3.0, "trim"),
               ("prop", "barrel", 0.5), ("stack",)]},
    {"palette": "map_roof",
     "colors": {"ground": "#5c5f66", "wall": "#b8a48c", "trim": "#33363c", "raised": "#8a7f72",
                "cover": "#8e959e", "accent": "#d94f3f"},
     "lighting": light("#5e5870", "#5a6fb0", "#f0b89a", "#403c48", {"color": "#d9b3a3", "start": 40, "end": 200},
                       {"pitch": 18, "yaw": -120, "color": "#ffd0a8", "intensity": 0.9}),
     "landmarks": rooftops, "divider": "rows", "segment": 12.0, "divider_width": 4.0,
     "divider_heights": [1.1, 4.5], "divider_slots": ["wall", "raised"],
     "gaps": [(-24, -17), (-4, 3), (17, 24)],
     "platforms": [{"center": (0, 4), "size": (12, 12), "height": 3.0, "axis": "z"},
                   {"center": (38, 20), "size": (10, 8), "height": 2.5, "axis": "x", "parapet": False}],
     "cover": [("block", 2.0, 1.4, 1.4, "cover"), ("block", 3.0, 1.0, 1.0, "cover2"), ("block", 1.0, 1.0, 1.0, "trim"),
               ("block", 4.0, 2.2, 2.0, "wall")]},
    {"palette": "map_graveyard",
     "colors": {"ground": "#3a4a36", "wall": "#6a716e", "trim": "#26292a", "raised": "#4a514e",
                "cover": "#7d8683", "accent": "#6fe08a"},
     "lighting": light("#3c4c4a", "#0e1626", "#2f4a40", "#121812", {"color": "#2a4034", "start": 22, "end": 130},
                       {"pitch": 40, "yaw": 150, "color": "#b4e8c8", "intensity": 0.75}),
     "landmarks": graveyard, "edge_height": 3.2, "divider": "wall", "divider_height": 2.2,
     "gaps": [(-30, -24), (-10, -4), (10, 16), (28, 33)],
     "platforms": [{"center": (0, 0), "size": (10, 10), "height": 2.5, "axis": "z"}],
     "cover_step": 5.5,
     "cover": [("block", 0.9, 1.3, 0.35, "cover"), ("block", 1.0, 1.5, 0.4, "cover"), ("block", 2.2, 0.9, 1.1, "cover2"),
               ("block", 0.9, 1.3, 0.35, "wall"), ("prop", "barrel", 0.5)]},
]


# --- the battle royale island ----------------------------------------------------------
# The zone's centre is drawn in x 0..39, z -35..39; its last safe disc is about 45 across
# at ground level, and bots and items keep 10 and 15 from its edge: the land reaches at
# least 60 beyond every corner of the box. The island is centred on the box.
ISLAND_C = (19.5, 2.0)
ISLAND_H = 98.0     # half the land's side
ISLAND_BEACH = 9.0


def island():
    m = Map(0, {"cover": []})
    m.rng = random.Random(4242)
    cx, cz = ISLAND_C
    H2 = ISLAND_H
    inner = H2 - ISLAND_BEACH
    m.bounds = (cx - inner + 2, cz - inner + 2, cx + inner - 2, cz + inner - 2)
    m.block((cx, -0.5, cz), (2 * inner, 1, 2 * inner), "grass", keep=False)
    for sx, sz, w, d in ((0, -1, 2 * H2, ISLAND_BEACH), (0, 1, 2 * H2, ISLAND_BEACH),
                         (-1, 0, ISLAND_BEACH, 2 * inner), (1, 0, ISLAND_BEACH, 2 * inner)):
        off = H2 - ISLAND_BEACH / 2
        m.block((cx + sx * off, -0.5, cz + sz * off), (w, 1, d), "sand", keep=False)
    # Water all round, a little below the beach, and the barrier at the waterline.
    W = 60.0
    for sx, sz, w, d in ((0, -1, 2 * (H2 + W), W), (0, 1, 2 * (H2 + W), W), (-1, 0, W, 2 * H2), (1, 0, W, 2 * H2)):
        off = H2 + W / 2
        m.block((cx + sx * off, -0.9, cz + sz * off), (w, 1, d), "water", keep=False)
    for sx, sz, w, d in ((0, -1, 2 * H2 + 2, 0.6), (0, 1, 2 * H2 + 2, 0.6), (-1, 0, 0.6, 2 * H2 + 2),
                         (1, 0, 0.6, 2 * H2 + 2)):
        m.blocks.append({"center": [cx + sx * (H2 + 0.3), 14.8, cz + sz * (H2 + 0.3)], "size": [w, 30.4, d],
                         "barrier": True})
    m.keep(-1e3, -1e3, 1e3, cz - H2 + ISLAND_BEACH + 2)  # trees and rocks stay off the beach
    m.keep(-1e3, cz + H2 - ISLAND_BEACH - 2, 1e3, 1e3)
    m.keep(-1e3, -1e3, cx - H2 + ISLAND_BEACH + 2, 1e3)
    m.keep(cx + H2 - ISLAND_BEACH - 2, -1e3, 1e3, 1e3)

    # The town: enterable houses round a plaza on the box's centre, each with a doorway.
    weapons = []
    houses = []
    for ix in (-1, 0, 1):
        for iz in (-1, 0, 1):
            if ix == 0 and iz == 0:
                continue
            houses.append((cx + ix * 18, cz + iz * 18, ["s", "n", "w", "e"][(ix + 2 * iz + 4) % 4]))
    for n, (hx, hz, door) in enumerate(houses):
        size, height, t = 9.0, 3.2, 0.4
        half = size / 2
        slot = ["wall", "roof"][n % 2]
        sides = {"s": ((hx - half, hz - half), (hx + half, hz - half)), "n": ((hx - half, hz + half), (hx + half, hz + half)),
                 "w": ((hx - half, hz - half), (hx - half, hz + half)), "e": ((hx + half, hz - half), (hx + half, hz + half))}
        for side, (a, b) in sides.items():
            if side != door:
                m.wall(a, b, height, slot, thickness=t)
                continue
            # Split the wall round a doorway 2.4 wide in its middle.
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            d = ((b[0] - a[0]) / size, (b[1] - a[1]) / size)
            m.wall(a, (mid[0] - d[0] * 1.2 - d[0] * t / 2, mid[1] - d[1] * 1.2 - d[1] * t / 2), height, slot, thickness=t)
            m.wall((mid[0] + d[0] * 1.2 + d[0] * t / 2, mid[1] + d[1] * 1.2 + d[1] * t / 2), b, height, slot, thickness=t)
        m.box(hx, hz, size + 0.6, size + 0.6, 0.35, "roof", base=height, keep=False)
        m.keep(hx - half - 2, hz - half - 2, hx + half + 2, hz + half + 2)
        weapons += [(hx - 2, hz - 2), (hx + 2, hz + 2)]
    # The plaza's clock tower: the landmark seen from every beach.
    m.box(cx, cz, 3, 3, 14, "wall")
    m.box(cx, cz, 3.8, 3.8, 1.0, "roof", base=14, keep=False)
    m.box(cx, cz, 1.2, 1.2, 2.2, "accent", base=14, keep=False)
    m.keep_point(cx, cz, 4)
    weapons += [(cx - 5, cz), (cx + 5, cz), (cx, cz - 5), (cx, cz + 5)]

    # Spawn points: a ring round the town, facing in.
    spawns = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        r = 58 + 8 * (i % 2)
        spawns.append((round(cx + math.sin(a) * r, 1), round(cz + math.cos(a) * r, 1),
                       round((math.degrees(a) + 180 + 180) % 360 - 180)))
    for (x, z, _) in spawns:
        m.keep_point(x, z, 2.5)
    # Items out in the country: two rings between the town and the spawns.
    for i in range(32):
        a = 2 * math.pi * (i + 0.5) / 32
        r = 36 + 12 * (i % 3)
        weapons.append((round(cx + math.sin(a) * r, 1), round(cz + math.cos(a) * r, 1)))
    for (x, z) in weapons:
        m.keep_point(x, z, 1.5)

    # Rocks and trees scattered over the grass.
    for i in range(420):
        x = cx + (m.rng.random() - 0.5) * 2 * (inner - 4)
        z = cz + (m.rng.random() - 0.5) * 2 * (inner - 4)
        kind = "tree" if m.rng.random() < 0.7 else "rock"
        if m.free(x - 1.6, z - 1.6, x + 1.6, z + 1.6, 1.2):
            m.prop(kind, x, z, int(m.rng.random() * 12) * 30)
            m.keep_point(x, z, 1.6)

    data = {"palette": "map_island",
            "lighting": light("#66707a", "#4c8fe0", "#d7ecf5", "#4e6a48", {"color": "#cfe4ee", "start": 70, "end": 260},
                              {"pitch": 50, "yaw": -25, "color": "#fff4e0", "intensity": 1.0}),
            "blocks": m.blocks, "generators": m.generators, "props": m.props,
            "points": {"listSpawnPlayer": [{"position": [x, 0, z], "yaw": y} for (x, z, y) in spawns],
                       "listSpawnWeapon": [{"position": [x, 0, z], "yaw": 0} for (x, z) in weapons]}}
    with open(os.path.join(ROOT, "maps", "island.json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "palettes", "map_island.json"), "w") as f:
        json.dump({"colors": {"grass": "#5f9a48", "sand": "#e2cf98", "water": "#2f78b8", "wall": "#d8cdb8",
                              "roof": "#7a3b2e", "accent": "#f2c230"}, "accent": "accent"}, f, indent=1)
        f.write("\n")


def main():
    for i, t in enumerate(THEMES):
        with open(os.path.join(ROOT, "palettes", t["palette"] + ".json"), "w") as f:
            json.dump({"colors": t["colors"], "accent": "accent"}, f, indent=1)
            f.write("\n")
        Map(i + 1, t).write()
    island()


if __name__ == "__main__":
    main()
