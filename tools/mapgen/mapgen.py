#!/usr/bin/env python3
"""Writes the level map: the layout "mapScrollLayer1" (one placeholder per
stage on a winding path, the scenery tiles) and the art recipe of the tiles
(images-map.json), so the path drawn in the art and the buttons on it come
from one place.

    tools/mapgen/mapgen.py            # writes into assets/
"""
import json
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WIDTH, HEIGHT = 640, 11360
TILE_H = 1136
STAGES = 160
FIRST_Y, STEP_Y = 110, 69
LEFT, RIGHT, LEG = 140, 500, 5


def stage_points():
    """A zigzag of legs five stages long, so that neighbours stand apart
    sideways even where the path turns; the drawn path rounds the turns."""
    pts = []
    for i in range(1, STAGES + 1):
        t = ((i - 1) / (2 * LEG)) % 1.0
        across = 1 - abs(2 * t - 1)
        pts.append((round(LEFT + (RIGHT - LEFT) * across, 1), FIRST_Y + (i - 1) * STEP_Y))
    return pts


def layout(points):
    placeholders = []
    for i, (x, y) in enumerate(points, start=1):
        # Stage 1's button stands 20 right and 60 up from its placeholder.
        if i == 1:
            x, y = x - 20, y - 60
        placeholders.append({"type": "Node", "tag": i, "position": [x, y]})
    tiles = [{"type": "Sprite", "file": "map_tile_%02d.jpg" % k, "anchor": [0, 0], "position": [0, k * TILE_H]}
             for k in range(HEIGHT // TILE_H)]
    return {
        "root": {
            "type": "Layer",
            "size": [WIDTH, HEIGHT],
            "children": [
                {"type": "CulledLayer", "name": "scenery", "size": [WIDTH, HEIGHT], "children": tiles},
                {"type": "CulledLayer", "size": [WIDTH, HEIGHT], "outlet": "buttonBaseLayer",
                 "children": placeholders},
            ],
        }
    }


# Regions of the farm, two tiles each, bottom to top.
REGIONS = [
    {"name": "meadow", "ground": ["#9ad85e", "#86cc4e"], "blobs": ["#a6e06a", "#7cc44a"],
     "blades": ["#6ab83a", "#9ee05e", "#5aa82e"], "dots": ["#ffffff", "#fff36a", "#ffb0d8"],
     "road": "#e2bd84", "edge": "#8a5a2e"},
    {"name": "fields", "ground": ["#b8d456", "#a2c84a"], "blobs": ["#c6dc66", "#98c040"],
     "blades": ["#8cb838", "#c2dc5e", "#7aa82e"], "dots": ["#fff36a", "#ffd24a", "#ffffff"],
     "road": "#e8c890", "edge": "#8a5a2e"},
    {"name": "orchard", "ground": ["#74c25a", "#62b04c"], "blobs": ["#82cc66", "#58a444"],
     "blades": ["#4e9a3a", "#86d068", "#3e8a30"], "dots": ["#ff6a6a", "#ffffff", "#ffd0e0"],
     "road": "#dcb47c", "edge": "#7a4a24"},
    {"name": "autumn", "ground": ["#d4a64e", "#c08e3e"], "blobs": ["#e0b45a", "#b07e34"],
     "blades": ["#a8702a", "#e0b860", "#98622a"], "dots": ["#e8562a", "#ffb43a", "#a83a1a"],
     "road": "#f0dcb0", "edge": "#6a4420"},
    {"name": "winter", "ground": ["#f2f8ff", "#dcebf8"], "blobs": ["#ffffff", "#cfe2f4"],
     "blades": ["#c4d8ec", "#e8f2fc", "#b4cce4"], "dots": ["#ffffff", "#dff0ff", "#bcd8f0"],
     "road": "#c9b49a", "edge": "#7a6450"},
]


def catmull_rom(a0, a1, a2, a3, t):
    """One coordinate of the curve from a1 to a2 at t (0 to 1)."""
    t2, t3 = t * t, t * t * t
    return 0.5 * ((2 * a1) + (-a0 + a2) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 + (-a0 + 3 * a1 - 3 * a2 + a3) * t3)


def path_curve(points):
    """A smooth line through the stage points, continued past both ends."""
    ext = [(points[0][0], points[0][1] - 2 * STEP_Y)] + points + [(points[-1][0], HEIGHT + 2 * STEP_Y)]
    out = []
    for i in range(len(ext) - 1):
        p0 = ext[max(i - 1, 0)]
        p1, p2 = ext[i], ext[i + 1]
        p3 = ext[min(i + 2, len(ext) - 1)]
        for k in range(6):
            out.append(tuple(catmull_rom(p0[c], p1[c], p2[c], p3[c], k / 6) for c in (0, 1)))
    out.append(ext[-1])
    return out


# ---- scenery pieces: each returns layers drawn around (x, y), pixels from the top-left ----

def shadow(x, y, rx, ry=None):
    return {"op": "ellipse", "cx": x, "cy": y, "rx": rx, "ry": ry or rx * 0.32, "fill": "#00000028"}


def emoji(ch, x, y, h, mirror=False):
    d = {"op": "emoji", "text": ch, "cx": round(x, 1), "cy": round(y, 1), "h": h}
    if mirror:
        d["mirror"] = True
    return d


def leafy_tree(x, y, s, colors):
    trunk = {"op": "rect", "x": x - 0.09 * s, "y": y - 0.35 * s, "w": 0.18 * s, "h": 0.42 * s, "r": 3,
             "fill": {"linear": ["#8a5a2e", "#5a3418"]}}
    out = [shadow(x, y + 0.05 * s, 0.42 * s), trunk]
    for dx, dy, r, c in [(-0.22, -0.55, 0.3, 0), (0.22, -0.55, 0.3, 1), (0, -0.78, 0.34, 2), (0, -0.5, 0.3, 1)]:
        out.append({"op": "circle", "cx": x + dx * s, "cy": y + dy * s, "r": r * s,
                    "fill": {"radial": [colors[2], colors[c % 2]], "center": [x + dx * s - 0.1 * s, y + dy * s - 0.12 * s],
                             "radius": r * s * 1.3}, "stroke": colors[3], "width": 2})
    return out


def pine(x, y, s, snow=False):
    out = [shadow(x, y + 0.04 * s, 0.32 * s),
           {"op": "rect", "x": x - 0.06 * s, "y": y - 0.16 * s, "w": 0.12 * s, "h": 0.2 * s, "fill": "#6a4020"}]
    for i, (w, top, bot) in enumerate([(0.42, -0.55, -0.12), (0.34, -0.8, -0.4), (0.24, -1.02, -0.66)]):
        out.append({"op": "poly", "points": [[x - w * s, y + bot * s], [x, y + top * s], [x + w * s, y + bot * s]],
                    "round": 2, "fill": {"linear": ["#3e9a4a", "#1e6a34"]}, "stroke": "#164a26", "width": 1.5})
        if snow:
            out.append({"op": "poly", "points": [[x - w * 0.55 * s, y + (top + (bot - top) * 0.45) * s], [x, y + top * s],
                                                 [x + w * 0.55 * s, y + (top + (bot - top) * 0.45) * s]],
                        "round": 2, "fill": "#ffffff"})
    return out


def barn(x, y, s, wall="#d8413a"):
    w, h = 1.0 * s, 0.62 * s
    left, top = x - w / 2, y - h
    return [shadow(x, y + 4, w * 0.62, 14),
            {"op": "rect", "x": left, "y": top, "w": w, "h": h, "fill": {"linear": [wall, "#9a2424"]}, "stroke": "#5a1414", "width": 3},
            {"op": "poly", "points": [[left - 0.08 * s, top + 4], [x, top - 0.42 * s], [left + w + 0.08 * s, top + 4]], "round": 3,
             "fill": {"linear": ["#8a5a3a", "#5a3420"]}, "stroke": "#3a1e0e", "width": 3},
            {"op": "rect", "x": x - 0.2 * s, "y": y - 0.42 * s, "w": 0.4 * s, "h": 0.42 * s, "fill": "#fff4e0", "stroke": "#5a1414", "width": 2},
            {"op": "line", "points": [[x - 0.2 * s, y - 0.42 * s], [x + 0.2 * s, y]], "width": 4, "color": wall},
            {"op": "line", "points": [[x + 0.2 * s, y - 0.42 * s], [x - 0.2 * s, y]], "width": 4, "color": wall},
            {"op": "circle", "cx": x, "cy": top - 0.12 * s, "r": 0.09 * s, "fill": "#fff4e0", "stroke": "#5a1414", "width": 2}]


def fence(x, y, length, color="#c98a4a"):
    x0, x1 = x - length / 2, x + length / 2
    out = [{"op": "rect", "x": x0, "y": y - 30, "w": length, "h": 7, "r": 3, "fill": color, "stroke": "#6a3e18", "width": 1.5},
           {"op": "rect", "x": x0, "y": y - 14, "w": length, "h": 7, "r": 3, "fill": color, "stroke": "#6a3e18", "width": 1.5}]
    n = max(2, int(length // 34) + 1)
    for i in range(n):
        px = x0 + i * (length / (n - 1))
        out.append({"op": "poly", "points": [[px - 5, y], [px - 5, y - 40], [px, y - 46], [px + 5, y - 40], [px + 5, y]],
                    "fill": {"linear": ["#f0b070", color]}, "stroke": "#6a3e18", "width": 1.5})
    return out


def field(x, y, w, h, soil, crop, rng):
    out = [{"op": "rect", "x": x - w / 2, "y": y - h / 2, "w": w, "h": h, "r": 14, "fill": {"linear": soil},
            "stroke": "#6a4020", "width": 2.5, "shadow": {"dy": 3, "blur": 2, "color": "#00000033"}}]
    rows = max(2, int(h // 30))
    for i in range(rows):
        ry = y - h / 2 + (i + 0.5) * h / rows
        out.append({"op": "line", "points": [[x - w / 2 + 10, ry], [x + w / 2 - 10, ry]], "width": 5, "color": "#00000026"})
        if crop:
            n = max(2, int(w // 36))
            for j in range(n):
                cx = x - w / 2 + (j + 0.5) * w / n + rng.uniform(-3, 3)
                out.append(emoji(crop, cx, ry - 6, 28))
    return out


def pond(x, y, rx, ry, frozen=False, duck=True):
    water = ["#d8f0ff", "#a8d4f0"] if frozen else ["#7ad0ff", "#3a98e0"]
    out = [{"op": "ellipse", "cx": x, "cy": y, "rx": rx + 8, "ry": ry + 7, "fill": "#8a6a3a" if not frozen else "#b8c8d8"},
           {"op": "ellipse", "cx": x, "cy": y, "rx": rx, "ry": ry, "fill": {"linear": water}, "stroke": "#ffffff", "width": 2},
           {"op": "ellipse", "cx": x - rx * 0.35, "cy": y - ry * 0.35, "rx": rx * 0.35, "ry": ry * 0.14, "fill": "#ffffff70"}]
    if not frozen:
        out += [{"op": "ellipse", "cx": x + rx * 0.45, "cy": y + ry * 0.3, "rx": 12, "ry": 7, "fill": "#4aa83a"},
                {"op": "ellipse", "cx": x + rx * 0.2, "cy": y + ry * 0.5, "rx": 9, "ry": 5, "fill": "#5ab84a"}]
        if duck:
            out.append(emoji("\U0001F986", x - rx * 0.2, y, 34))
    return out


def haystack(x, y, s):
    return [shadow(x, y, 0.5 * s),
            {"op": "ellipse", "cx": x, "cy": y - 0.35 * s, "rx": 0.5 * s, "ry": 0.4 * s,
             "fill": {"radial": ["#ffe68a", "#e0b040"], "center": [x - 0.15 * s, y - 0.55 * s], "radius": 0.6 * s},
             "stroke": "#a87a20", "width": 2},
            {"op": "line", "points": [[x - 0.35 * s, y - 0.3 * s], [x + 0.3 * s, y - 0.45 * s]], "width": 2, "color": "#c8982a"},
            {"op": "line", "points": [[x - 0.3 * s, y - 0.15 * s], [x + 0.38 * s, y - 0.25 * s]], "width": 2, "color": "#c8982a"}]


def flowers(x, y, rng, chars):
    out = []
    for _ in range(4):
        out.append(emoji(rng.choice(chars), x + rng.uniform(-26, 26), y + rng.uniform(-14, 14), rng.choice([22, 26, 30])))
    return out


GREEN = ["#6ccf4a", "#48a834", "#a8ec7a", "#2a7a1e"]
ORCHARD = ["#5cc04a", "#3a9a30", "#98e070", "#22661a"]
AUTUMN = ["#f09a2a", "#d8562a", "#ffd060", "#8a3a10"]

# What each region grows, with weights: (kind, weight).
PIECES = {
    "meadow": [("tree", 4), ("flowers", 4), ("barn", 1), ("fence", 2), ("sheep", 2), ("cow", 2), ("chicken", 2), ("pond", 1), ("house", 1)],
    "fields": [("field", 4), ("hay", 3), ("tractor", 1), ("sunflower", 3), ("fence", 2), ("tree", 2), ("barn", 1), ("pig", 1)],
    "orchard": [("orchard", 5), ("pond", 2), ("cow", 2), ("horse", 1), ("flowers", 2), ("fence", 2), ("house", 1)],
    "autumn": [("autumn", 5), ("pumpkins", 3), ("hay", 2), ("mushroom", 2), ("fence", 2), ("barn", 1), ("leaves", 3)],
    "winter": [("snowpine", 5), ("snowman", 2), ("frozen", 1), ("house", 1), ("fence", 2), ("snowflake", 2)],
}
SIZES = {"tree": 110, "flowers": 70, "barn": 150, "fence": 170, "sheep": 60, "cow": 64, "chicken": 48, "pond": 170,
         "house": 120, "field": 180, "hay": 80, "tractor": 80, "sunflower": 70, "pig": 56, "orchard": 110, "horse": 66,
         "autumn": 110, "pumpkins": 80, "mushroom": 60, "leaves": 70, "snowpine": 110, "snowman": 80, "frozen": 170,
         "snowflake": 60}


def piece(kind, x, y, rng):
    m = rng.random() < 0.5
    if kind == "tree":
        return leafy_tree(x, y, rng.uniform(90, 120), GREEN)
    if kind == "orchard":
        s = rng.uniform(90, 115)
        out = leafy_tree(x, y, s, ORCHARD)
        for _ in range(4):
            out.append({"op": "circle", "cx": x + rng.uniform(-0.35, 0.35) * s, "cy": y - rng.uniform(0.45, 0.9) * s, "r": 6,
                        "fill": {"radial": ["#ff9a8a", "#e02a2a"]}, "stroke": "#8a1010", "width": 1})
        return out
    if kind == "autumn":
        return leafy_tree(x, y, rng.uniform(90, 120), AUTUMN)
    if kind == "snowpine":
        return pine(x, y, rng.uniform(95, 125), snow=True)
    if kind == "flowers":
        return flowers(x, y, rng, ["\U0001F337", "\U0001F33C", "\U0001F338", "\U0001F33A"])
    if kind == "leaves":
        return flowers(x, y, rng, ["\U0001F342", "\U0001F341"])
    if kind == "snowflake":
        return [emoji("\u2744", x + rng.uniform(-20, 20), y + rng.uniform(-10, 10), 24) for _ in range(2)]
    if kind == "barn":
        return barn(x, y + 40, rng.uniform(120, 150))
    if kind == "fence":
        return fence(x, y + 20, rng.uniform(130, 190))
    if kind == "field":
        return field(x, y, rng.uniform(150, 180), rng.uniform(96, 120), ["#a8743e", "#8a5a2e"],
                     rng.choice(["\U0001F33D", "\U0001F955", "\U0001F33E", None]), rng)
    if kind == "hay":
        return haystack(x, y + 30, rng.uniform(60, 80))
    if kind == "pond":
        return pond(x, y, rng.uniform(70, 85), rng.uniform(38, 46))
    if kind == "frozen":
        return pond(x, y, rng.uniform(70, 85), rng.uniform(38, 46), frozen=True)
    singles = {"sheep": ("\U0001F411", 56), "cow": ("\U0001F404", 60), "chicken": ("\U0001F414", 42),
               "house": ("\U0001F3E1", 110), "tractor": ("\U0001F69C", 70), "sunflower": ("\U0001F33B", 60),
               "pig": ("\U0001F416", 52), "horse": ("\U0001F40E", 62), "pumpkins": ("\U0001F383", 50),
               "mushroom": ("\U0001F344", 44), "snowman": ("\u26C4", 76)}
    ch, h = singles[kind]
    out = [shadow(x, y + h * 0.42, h * 0.4)]
    out.append(emoji(ch, x, y, h, mirror=m))
    if kind in ("sunflower", "pumpkins", "chicken", "mushroom"):
        out.append(emoji(ch, x + h * 0.7, y + h * 0.2, h * 0.85, mirror=not m))
    return out


def extent(layers):
    """The box [x0, y0, x1, y1] that a piece's layers cover."""
    x0 = y0 = float("inf")
    x1 = y1 = float("-inf")
    for d in layers:
        grow = d.get("width", 0) / 2 if "stroke" in d or d["op"] == "line" else 0
        op = d["op"]
        if op == "rect":
            box = [d["x"], d["y"], d["x"] + d["w"], d["y"] + d["h"]]
        elif op == "circle":
            box = [d["cx"] - d["r"], d["cy"] - d["r"], d["cx"] + d["r"], d["cy"] + d["r"]]
        elif op == "ellipse":
            box = [d["cx"] - d["rx"], d["cy"] - d["ry"], d["cx"] + d["rx"], d["cy"] + d["ry"]]
        elif op in ("poly", "line"):
            xs = [q[0] for q in d["points"]]
            ys = [q[1] for q in d["points"]]
            box = [min(xs), min(ys), max(xs), max(ys)]
        elif op == "emoji":
            # The emoji strike is 136 x 128.
            half_w, half_h = d["h"] * 136 / 128 / 2, d["h"] / 2
            box = [d["cx"] - half_w, d["cy"] - half_h, d["cx"] + half_w, d["cy"] + half_h]
        else:
            raise ValueError("no extent for " + op)
        if "shadow" in d:
            grow += d["shadow"].get("blur", 0) + abs(d["shadow"].get("dy", 0))
        x0, y0 = min(x0, box[0] - grow), min(y0, box[1] - grow)
        x1, y1 = max(x1, box[2] + grow), max(y1, box[3] + grow)
    return [x0, y0, x1, y1]


def distance_to_box(px, py, box):
    dx = max(box[0] - px, 0, px - box[2])
    dy = max(box[1] - py, 0, py - box[3])
    return math.hypot(dx, dy)


# Room kept around the drawn path (its half width and a little) and around a
# stage's button with its star badge below it and its marker above it.
PATH_CLEARANCE = 38
BUTTON_KEEP_OUT = (58, 80, 58, 82)  # left, up, right, down of its centre
EDGE_MARGIN = 6


def scenery(k, region, local, stages, lowest):
    """Farm pieces wholly inside the tile, clear of the path, the buttons and
    each other; the big ones are placed first so that they find room."""
    rng = random.Random(1000 + k)
    weighted = [kind for kind, w in PIECES[region["name"]] for _ in range(w)]
    # Fences are long but low: filler, not landmarks.
    big = [kind for kind in weighted if SIZES[kind] >= 100 and kind != "fence"]
    placed = []
    for kinds, wanted, attempts in ((big, 9, 900), (weighted, 28, 1500)):
        for _ in range(attempts):
            if len(placed) >= wanted:
                break
            kind = rng.choice(kinds)
            x = round(rng.uniform(0, WIDTH), 1)
            y = round(rng.uniform(0, lowest), 1)
            layers = piece(kind, x, y, rng)
            box = extent(layers)
            # A piece cut at the tile's edge would show the seam.
            if box[0] < EDGE_MARGIN or box[1] < EDGE_MARGIN or box[2] > WIDTH - EDGE_MARGIN or box[3] > lowest:
                continue
            if any(distance_to_box(px, py, box) < PATH_CLEARANCE for px, py in local):
                continue
            if any(box[0] < px + BUTTON_KEEP_OUT[2] and px - BUTTON_KEEP_OUT[0] < box[2] and
                   box[1] < py + BUTTON_KEEP_OUT[3] and py - BUTTON_KEEP_OUT[1] < box[3] for px, py in stages):
                continue
            if any(box[0] < other[2] and other[0] < box[2] and box[1] < other[3] and other[1] < box[3]
                   for other, _ in placed):
                continue
            placed.append((box, layers))
    out = []
    # Far pieces first, so the lower ones stand in front.
    for _, layers in sorted(placed, key=lambda p: p[0][3]):
        out += layers
    return out


def border(region, local):
    """A stream across the bottom of a region's first tile, with a bridge where the path crosses."""
    y = TILE_H - 40
    pts = [[x, y + 8 * math.sin(x / 45.0)] for x in range(-20, WIDTH + 40, 40)]
    water = "#cfe6f8" if region["name"] == "winter" else "#5ab8f0"
    out = [{"op": "line", "points": pts, "width": 46, "color": "#7a5a2e" if region["name"] != "winter" else "#a8b8c8"},
           {"op": "line", "points": pts, "width": 36, "color": water},
           {"op": "line", "points": [[x, py - 6] for x, py in pts], "width": 4, "color": "#ffffff80"}]
    crossing = min(local, key=lambda p: abs(p[1] - y))
    bx = crossing[0]
    out.append({"op": "rect", "x": bx - 42, "y": y - 30, "w": 84, "h": 60, "r": 6, "fill": {"linear": ["#c98a4a", "#8a5a2e"]},
                "stroke": "#5a3414", "width": 3, "shadow": {"dy": 3, "blur": 2, "color": "#00000055"}})
    for i in range(1, 6):
        out.append({"op": "line", "points": [[bx - 42 + i * 14, y - 28], [bx - 42 + i * 14, y + 28]], "width": 2, "color": "#5a3414"})
    out.append({"op": "rect", "x": bx - 48, "y": y - 34, "w": 8, "h": 68, "r": 3, "fill": "#6a4020"})
    out.append({"op": "rect", "x": bx + 40, "y": y - 34, "w": 8, "h": 68, "r": 3, "fill": "#6a4020"})
    return out


def mix(a, b, t):
    """The colour t of the way from a to b ("#rrggbb")."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def road(local, region):
    """The path as short opaque pieces: a piece is drawn only over its own
    box, where one long line would be measured against every pixel."""
    out = []
    for width, color in [(58, mix(region["ground"][1], region["edge"], 0.55)), (46, region["road"]),
                         (20, mix(region["road"], "#ffffff", 0.18))]:
        for i in range(0, max(1, len(local) - 1), 5):
            out.append({"op": "line", "points": local[i:i + 6], "width": width, "color": color})
    return out


def region_of(k):
    return REGIONS[min(k // 2, len(REGIONS) - 1)]


def starts_region(k):
    return 0 < k < HEIGHT // TILE_H and region_of(k) is not region_of(k - 1)


# Ground texture of a tile, bottom layer first: (seed base, count, shape,
# rmin, rmax, colour key, blur).
TEXTURE = [(100, 90, "blob", 14, 38, "blobs", 8), (200, 520, "blade", 4, 8, "blades", None),
           (300, 60, "dot", 3, 5, "dots", None)]
SHADE = (400, 40, "dot", 2, 4, None, None)


def texture(k, shift, layer):
    """Tile k's own strewn texture, drawn `shift` tiles down (-1: the tile
    above), so that what one tile strews near its edge goes on in the next."""
    seed, count, shape, rmin, rmax, key, blur = layer
    d = {"op": "scatter", "seed": seed + k, "count": count, "area": [0, shift * TILE_H, WIDTH, TILE_H],
         "shape": shape, "rmin": rmin, "rmax": rmax, "colors": region_of(k)[key] if key else ["#00000022"]}
    if blur:
        d["blur"] = blur
    return d


def tile_recipe(k, curve, stage_pts):
    region = region_of(k)
    tiles = HEIGHT // TILE_H
    bottom, top = k * TILE_H, (k + 1) * TILE_H
    # Pixels from the tile's top-left corner.
    local = [[round(x, 1), round(top - y, 1)] for x, y in curve if bottom - 120 <= y <= top + 120]
    stages = [(x, top - y) for x, y in stage_pts if bottom - 120 <= y <= top + 120]
    # The neighbours whose texture runs on into this tile: not across the
    # stream where a region begins, which has a strip of the region below.
    below = k - 1 if k > 0 and not starts_region(k) else None
    above = k + 1 if k + 1 < tiles and not starts_region(k + 1) else None
    neighbours = [(n, shift) for n, shift in ((below, 1), (above, -1)) if n is not None]

    def strewn(layer):
        return [texture(k, 0, layer)] + [texture(n, shift, layer) for n, shift in neighbours]

    layers = [{"op": "rect", "x": 0, "y": 0, "w": WIDTH, "h": TILE_H,
               "fill": {"linear": [region["ground"][0], region["ground"][1], region["ground"][0]]}}]
    for layer in TEXTURE:
        layers += strewn(layer)
    stream_y = TILE_H - 40
    if starts_region(k):
        # Under the stream the region below goes on, ground, texture and path.
        old = region_of(k - 1)
        layers.append({"op": "rect", "x": 0, "y": stream_y, "w": WIDTH, "h": TILE_H - stream_y, "fill": old["ground"][0]})
        layers += [texture(k - 1, 1, layer) for layer in TEXTURE]
        cut = next(i for i, q in enumerate(local) if q[1] < stream_y)
        layers += road(local[:cut + 1], old) + road(local[cut:], region)
    else:
        layers += road(local, region)
    layers += strewn(SHADE)
    if starts_region(k):
        layers += border(region, local)
    layers += scenery(k, region, local, stages, TILE_H - 110 if starts_region(k) else TILE_H - EDGE_MARGIN)
    return {"name": "map_tile_%02d.jpg" % k, "size": [WIDTH, TILE_H], "background": region["ground"][0],
            "layers": layers}


def main():
    points = stage_points()
    curve = path_curve(points)
    tiles = [tile_recipe(k, curve, points) for k in range(HEIGHT // TILE_H)]
    with open(os.path.join(ROOT, "assets", "art", "images-map.json"), "w") as f:
        json.dump({"images": tiles}, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "assets", "layouts", "mapScrollLayer1.json"), "w") as f:
        json.dump(layout(points), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    sys.exit(main())
