"""The rifles: one for each gun of the store, each made of named parts.

Writes rifles.glb with, for each gun g of 0..4, the meshes
  Rifle<g>Stock, Rifle<g>Grip, Rifle<g>Receiver, Rifle<g>Bolt,
  Rifle<g>TriggerGuard, Rifle<g>Barrel, Rifle<g>Muzzle, Rifle<g>Scope,
  Rifle<g>Mount, Rifle<g>Magazine
in the frame the game's gun builder places them in: the rifle points along +X,
+Y up. Parts the builder stretches with the gun's statistics are made a unit
long along that axis and centred: the barrel and the scope along X, the
magazine down Y; the others at their own size, centred on where they sit.
The material Finish takes the gun's colours in the game; Steel and Lens keep
theirs.

Run: blender -b --factory-startup --python assets/rifles.py -- --out FOLDER
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import modelling as m  # noqa: E402

COLOURS = {"Finish": (0.5, 0.5, 0.5), "Steel": (0.16, 0.16, 0.17), "Lens": (0.08, 0.12, 0.2)}

# Per gun: the stock's outline (x, y pairs, front at +x), the grip's rake,
# whether the barrel is fluted (more sides), the muzzle's kind and the scope's
# bell size.
GUNS = [
    dict(stock=[(0.2, 0.03), (0.2, -0.05), (0.05, -0.045), (-0.2, -0.075), (-0.2, 0.07), (-0.05, 0.05), (0.1, 0.035)],
         grip=15.0, muzzle="crown", bell=1.25, thick=0.075),   # a hunter's walnut stock
    dict(stock=[(0.2, 0.04), (0.2, -0.05), (0.0, -0.05), (-0.2, -0.07), (-0.2, 0.07), (-0.14, 0.075), (0.0, 0.06)],
         grip=5.0, muzzle="brake", bell=1.35, thick=0.07),     # a tactical polymer stock with a cheek rest
    dict(stock=[(0.2, 0.035), (0.2, -0.06), (0.08, -0.07), (-0.2, -0.065), (-0.2, 0.065), (-0.1, 0.055), (0.08, 0.04)],
         grip=20.0, muzzle="flash", bell=1.3, thick=0.08),     # a desert thumbhole stock
    dict(stock=[(0.2, 0.04), (0.2, -0.04), (-0.05, -0.06), (-0.2, -0.07), (-0.2, 0.07), (-0.08, 0.06), (0.1, 0.045)],
         grip=10.0, muzzle="brake", bell=1.2, thick=0.07),     # an arctic laminated stock
    dict(stock=[(0.2, 0.045), (0.2, -0.055), (0.02, -0.06), (-0.2, -0.075), (-0.2, 0.075), (-0.12, 0.07), (0.05, 0.06)],
         grip=8.0, muzzle="suppressor", bell=1.4, thick=0.08),  # a dark match stock
]


def prism(shape, outline, thickness, material, bevel=0.25):
    """The outline (x, y) extruded across Z, its edges bevelled in by `bevel`
    of the thickness."""
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(outline, outline[1:] + outline[:1]))
    if area < 0.0:
        outline = outline[::-1]  # counter-clockwise seen from +Z
    n = len(outline)
    half = thickness * 0.5
    cx = sum(p[0] for p in outline) / n
    cy = sum(p[1] for p in outline) / n

    def inset(p, k):
        return (cx + (p[0] - cx) * k, cy + (p[1] - cy) * k)

    layers = []
    for z, k in ((-half, 1.0 - bevel * 0.3), (-half * 0.6, 1.0), (half * 0.6, 1.0), (half, 1.0 - bevel * 0.3)):
        layers.append([shape.add_point((inset(p, k)[0], inset(p, k)[1], z), "rigid") for p in outline])
    for a, b in zip(layers, layers[1:]):
        for i in range(n):
            j = (i + 1) % n
            shape.add_face([a[i], a[j], b[j], b[i]], material, smooth=False)
    for layer, front in ((layers[0], False), (layers[-1], True)):
        c = shape.add_point((cx, cy, layer_z(shape, layer[0])), "rigid")
        for i in range(n):
            j = (i + 1) % n
            shape.add_face([c, layer[i], layer[j]] if front else [c, layer[j], layer[i]], material, smooth=False)


def layer_z(shape, index):
    return shape.points[index][2]


def tube_x(shape, profile, material, segments=16, smooth=True):
    """A round tube along X from a profile of (x, radius), capped at both ends."""
    rings = []
    for x, r in profile:
        ring = []
        for i in range(segments):
            a = 2.0 * math.pi * i / segments
            ring.append((x, math.sin(a) * r, math.cos(a) * r))
        rings.append(ring)
    n = segments
    ids = [[shape.add_point(p, "rigid") for p in ring] for ring in rings]
    for a, b in zip(ids, ids[1:]):
        for i in range(n):
            j = (i + 1) % n
            shape.add_face([a[i], b[i], b[j], a[j]], material, smooth)
    for k, back in ((0, True), (len(ids) - 1, False)):
        c = shape.add_point((profile[k][0], 0.0, 0.0), "rigid")
        for i in range(n):
            j = (i + 1) % n
            shape.add_face([c, ids[k][i], ids[k][j]] if back else [c, ids[k][j], ids[k][i]], material, smooth)


def build(g, gun):
    def make(name, shape):
        m.make_object("Rifle%d%s" % (g, name), shape, COLOURS)

    # Stock: the outline, about 0.40 x 0.14, 8 cm thick.
    stock = m.Shape()
    prism(stock, gun["stock"], gun["thick"], "Finish")
    m.box(stock, (-0.197, 0.0, 0.0), (0.012, 0.135, gun["thick"] * 0.95), "Steel", "rigid")  # butt plate
    make("Stock", stock)
    # Pistol grip, raked back.
    grip = m.Shape()
    rake = math.tan(math.radians(gun["grip"]))
    prism(grip, [(0.03 + 0.08 * rake, 0.08), (-0.035 + 0.08 * rake, 0.08), (-0.035 - 0.08 * rake, -0.08),
                 (0.035 - 0.08 * rake, -0.08)], 0.065, "Finish")
    make("Grip", grip)
    # Receiver: a rounded block 0.45 long with the ejection port and a rail on top.
    receiver = m.Shape()
    tube_x(receiver, [(-0.225, 0.04), (-0.215, 0.048), (0.215, 0.048), (0.225, 0.042)], "Finish", segments=12)
    m.box(receiver, (0.0, -0.035, 0.0), (0.43, 0.04, 0.085), "Finish", "rigid")
    m.box(receiver, (0.05, 0.05, 0.0), (0.3, 0.012, 0.03), "Steel", "rigid")
    make("Receiver", receiver)
    # Bolt: its body in the receiver's right side and a knob out to the right.
    bolt = m.Shape()
    tube_x(bolt, [(-0.06, 0.012), (0.06, 0.012)], "Steel", segments=8)
    m.box(bolt, (-0.04, -0.01, 0.05), (0.014, 0.014, 0.07), "Steel", "rigid")
    m.ellipsoid(bolt, (-0.04, -0.015, 0.09), (0.015, 0.015, 0.015), "Steel", rigid_part, rings=6, segments=8)
    make("Bolt", bolt)
    # Trigger guard: a loop under the receiver with the trigger in it.
    guard = m.Shape()
    for x0, y0, x1, y1 in ((-0.045, -0.0, -0.045, -0.05), (-0.045, -0.05, 0.045, -0.05), (0.045, -0.05, 0.045, 0.0)):
        m.box(guard, ((x0 + x1) * 0.5, (y0 + y1) * 0.5, 0.0), (abs(x1 - x0) + 0.008, abs(y1 - y0) + 0.008, 0.012), "Finish", "rigid")
    m.box(guard, (0.005, -0.02, 0.0), (0.008, 0.035, 0.006), "Steel", "rigid", turn_x=0.0)
    make("TriggerGuard", guard)
    # Barrel: a unit long, thick at the chamber, thinner to the muzzle; diameter 1 at the chamber.
    barrel = m.Shape()
    tube_x(barrel, [(-0.5, 0.5), (-0.38, 0.5), (-0.3, 0.42), (0.5, 0.36)], "Steel", segments=14)
    make("Barrel", barrel)
    # Muzzle device, 0.10 long, centred.
    muzzle = m.Shape()
    kind = gun["muzzle"]
    if kind == "crown":
        tube_x(muzzle, [(-0.05, 0.016), (0.03, 0.018), (0.05, 0.014)], "Finish", segments=14)
    elif kind == "brake":
        tube_x(muzzle, [(-0.05, 0.022), (0.05, 0.022)], "Finish", segments=10, smooth=False)
        for x in (-0.02, 0.01, 0.035):  # the ports, as dark slots either side
            for side in (-1.0, 1.0):
                m.box(muzzle, (x, 0.0, side * 0.02), (0.012, 0.02, 0.008), "Steel", "rigid")
    elif kind == "flash":
        tube_x(muzzle, [(-0.05, 0.02), (0.05, 0.02)], "Finish", segments=6, smooth=False)
    else:
        tube_x(muzzle, [(-0.05, 0.026), (-0.04, 0.03), (0.04, 0.03), (0.05, 0.024)], "Finish", segments=16)
    make("Muzzle", muzzle)
    # Scope: a tube a unit long, at most a unit across, with bells at both ends, turrets and dark lenses.
    scope = m.Shape()
    bell = gun["bell"]
    tube_x(scope, [(-0.5, 0.3), (-0.44, 0.33), (-0.36, 0.24), (0.18, 0.24), (0.32, 0.36 * bell), (0.5, 0.37 * bell)],
           "Finish", segments=16)
    tube_x(scope, [(0.499, 0.34 * bell), (0.502, 0.34 * bell)], "Lens", segments=16)
    tube_x(scope, [(-0.502, 0.27), (-0.499, 0.27)], "Lens", segments=16)
    m.box(scope, (-0.05, 0.28, 0.0), (0.1, 0.12, 0.1), "Finish", "rigid")
    m.box(scope, (-0.05, 0.0, 0.28), (0.1, 0.1, 0.12), "Finish", "rigid")
    make("Scope", scope)
    # Mount: a base with two rings.
    mount = m.Shape()
    m.box(mount, (0.0, -0.015, 0.0), (0.1, 0.02, 0.035), "Finish", "rigid")
    for x in (-0.035, 0.035):
        m.box(mount, (x, 0.01, 0.0), (0.016, 0.035, 0.04), "Finish", "rigid")
    make("Mount", mount)
    # Magazine: a unit deep, 8 cm long, 6 cm wide, with a floor plate.
    magazine = m.Shape()
    prism(magazine, [(0.04, 0.5), (-0.04, 0.5), (-0.045, -0.45), (0.035, -0.5)], 0.055, "Finish", bevel=0.15)
    m.box(magazine, (-0.005, -0.48, 0.0), (0.095, 0.05, 0.062), "Steel", "rigid")
    make("Magazine", magazine)


def rigid_part(p):
    return "rigid"


def main():
    folder = m.output_folder()
    m.clear_scene()
    for g, gun in enumerate(GUNS):
        build(g, gun)
    m.export(os.path.join(folder, "rifles.glb"))


main()
