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
AMPLITUDE, PERIOD = 185, 12.0


def stage_points():
    pts = []
    for i in range(1, STAGES + 1):
        theta = 2 * math.pi * (i - 1) / PERIOD
        pts.append((round(320 + AMPLITUDE * math.sin(theta), 1), FIRST_Y + (i - 1) * STEP_Y))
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
     "road": "#b88a5a", "edge": "#5a3a1a"},
    {"name": "winter", "ground": ["#f2f8ff", "#dcebf8"], "blobs": ["#ffffff", "#cfe2f4"],
     "blades": ["#c4d8ec", "#e8f2fc", "#b4cce4"], "dots": ["#ffffff", "#dff0ff", "#bcd8f0"],
     "road": "#c9b49a", "edge": "#7a6450"},
]


def path_curve(points):
    """A smooth line through the stage points, continued past both ends."""
    ext = [(points[0][0], points[0][1] - 2 * STEP_Y)] + points + [(points[-1][0], HEIGHT + 2 * STEP_Y)]
    out = []
    for i in range(len(ext) - 1):
        p0 = ext[max(i - 1, 0)]
        p1, p2 = ext[i], ext[i + 1]
        p3 = ext[min(i + 2, len(ext) - 1)]
        for k in range(6):
            t = k / 6
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2 +
                       (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2 +
                       (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    out.append(ext[-1])
    return out


def tile_recipe(k, curve):
    region = REGIONS[min(k // 2, len(REGIONS) - 1)]
    bottom, top = k * TILE_H, (k + 1) * TILE_H
    # Pixels from the tile's top-left corner.
    local = [[round(x, 1), round(top - y, 1)] for x, y in curve if bottom - 120 <= y <= top + 120]
    layers = [
        {"op": "rect", "x": 0, "y": 0, "w": WIDTH, "h": TILE_H, "fill": {"linear": region["ground"]}},
        {"op": "scatter", "seed": 100 + k, "count": 90, "area": [0, 0, WIDTH, TILE_H], "shape": "blob",
         "rmin": 14, "rmax": 38, "colors": region["blobs"], "blur": 8},
        {"op": "scatter", "seed": 200 + k, "count": 520, "area": [0, 0, WIDTH, TILE_H], "shape": "blade",
         "rmin": 4, "rmax": 8, "colors": region["blades"]},
        {"op": "scatter", "seed": 300 + k, "count": 60, "area": [0, 0, WIDTH, TILE_H], "shape": "dot",
         "rmin": 3, "rmax": 5, "colors": region["dots"]},
        {"op": "line", "points": local, "width": 58, "color": region["edge"], "opacity": 0.55, "blur": 3},
        {"op": "line", "points": local, "width": 46, "color": region["road"]},
        {"op": "line", "points": local, "width": 20, "color": "#ffffff", "opacity": 0.18},
    ]
    return {"name": "map_tile_%02d.jpg" % k, "size": [WIDTH, TILE_H], "background": region["ground"][0],
            "layers": layers}


def main():
    points = stage_points()
    curve = path_curve(points)
    tiles = [tile_recipe(k, curve) for k in range(HEIGHT // TILE_H)]
    with open(os.path.join(ROOT, "assets", "art", "images-map.json"), "w") as f:
        json.dump({"images": tiles}, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "assets", "layouts", "mapScrollLayer1.json"), "w") as f:
        json.dump(layout(points), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    sys.exit(main())
