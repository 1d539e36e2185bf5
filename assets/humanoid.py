"""The people: one parametric body skinned to the game's humanoid skeleton.

Writes humanoid.glb with one armature (the bones the animator and the ragdoll
turn, their heads at the joints of a 1.8 m character standing at the origin)
and these skinned meshes, each a few primitives named by material:
  Body0..Body4       five body shapes: a shirt (its sleeves and its chest),
                     trousers (their seat and legs), shoes and bare hands
                     with a thumb; the parts are coloured apart so that a
                     garment can colour what it covers alike;
  Head0..Head7       eight heads: neck, face (eyes, brows, nose, mouth, ears)
                     and hair;
  Vest<i>, Overalls<i>, Jacket<i>, Dress<i>, Coat<i>
                     the garments, one per body shape so that each fits it;
  Cap                a guard's cap, sized to fit every head.
The materials Skin, Shirt, Chest, Seat, Trousers, Shoes, Hair and Garment are recoloured
per character; the others (eyes, lips) keep the colour given here.

Run: blender -b --factory-startup --python assets/humanoid.py -- --out FOLDER
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import modelling as m  # noqa: E402

COLOURS = {
    "Skin": (0.85, 0.7, 0.55), "Shirt": (0.45, 0.45, 0.5), "Chest": (0.45, 0.45, 0.5), "Seat": (0.3, 0.3, 0.33), "Trousers": (0.3, 0.3, 0.33),
    "Shoes": (0.1, 0.09, 0.08), "Hair": (0.12, 0.09, 0.07), "Garment": (0.3, 0.35, 0.25),
    "EyeWhite": (0.93, 0.92, 0.88), "Iris": (0.08, 0.06, 0.05), "Lips": (0.55, 0.28, 0.26),
}

# The skeleton at 1.8 m: the game's bone pivots (their heads) and a tail each.
HIPS, SPINE, HEAD = (0.0, 0.95, 0.0), (0.0, 1.05, 0.0), (0.0, 1.59, 0.0)
ARM_X, SHOULDER_Y, HAND_Y = 0.25, 1.53, 0.89
LEG_X, LEG_Y = 0.1, 0.89
BONES = [
    ("Hips", None, HIPS, SPINE),
    ("Spine", "Hips", SPINE, HEAD),
    ("Head", "Spine", HEAD, (0.0, 1.82, 0.0)),
    ("LeftArm", "Spine", (-ARM_X, SHOULDER_Y, 0.0), (-ARM_X, HAND_Y, 0.0)),
    ("RightArm", "Spine", (ARM_X, SHOULDER_Y, 0.0), (ARM_X, HAND_Y, 0.0)),
    ("LeftHand", "LeftArm", (-ARM_X, HAND_Y, 0.0), (-ARM_X, 0.75, 0.0)),
    ("RightHand", "RightArm", (ARM_X, HAND_Y, 0.0), (ARM_X, 0.75, 0.0)),
    ("LeftLeg", "Hips", (-LEG_X, LEG_Y, 0.0), (-LEG_X, 0.05, 0.0)),
    ("RightLeg", "Hips", (LEG_X, LEG_Y, 0.0), (LEG_X, 0.05, 0.0)),
]

# Body shapes: shoulder, chest, waist and hip half widths, chest and belly
# depths, and the thickness of the limbs.
SHAPES = [
    dict(shoulder=0.19, chest=0.165, waist=0.14, hip=0.165, depth=0.105, belly=0.10, limb=1.0),   # average
    dict(shoulder=0.175, chest=0.15, waist=0.125, hip=0.155, depth=0.095, belly=0.088, limb=0.88),  # slim
    dict(shoulder=0.215, chest=0.185, waist=0.155, hip=0.17, depth=0.12, belly=0.11, limb=1.12),  # broad
    dict(shoulder=0.2, chest=0.18, waist=0.175, hip=0.18, depth=0.12, belly=0.145, limb=1.1),  # heavy
    dict(shoulder=0.178, chest=0.16, waist=0.132, hip=0.178, depth=0.1, belly=0.095, limb=0.92),  # narrow shoulders, wide hips
]

# Heads: skull half width, height and depth, jaw width, nose length, and a hair style.
HEADS = [
    dict(w=0.094, h=0.114, d=0.102, jaw=0.88, nose=0.022, hair="short"),
    dict(w=0.097, h=0.11, d=0.104, jaw=0.94, nose=0.026, hair="bald"),
    dict(w=0.092, h=0.117, d=0.1, jaw=0.85, nose=0.02, hair="long"),
    dict(w=0.098, h=0.112, d=0.106, jaw=0.97, nose=0.028, hair="beard"),
    dict(w=0.093, h=0.115, d=0.102, jaw=0.86, nose=0.021, hair="bun"),
    dict(w=0.096, h=0.111, d=0.103, jaw=0.92, nose=0.024, hair="crop"),
    dict(w=0.092, h=0.116, d=0.101, jaw=0.86, nose=0.023, hair="bob"),
    dict(w=0.097, h=0.113, d=0.105, jaw=0.95, nose=0.027, hair="moustache"),
]
HEAD_CENTRE = (0.0, 1.70, 0.005)

SEGMENTS = 16


def head_part(p):
    return "head"


def hand_part(p):
    return "hand"


def side(p):
    return "Left" if p[0] < 0.0 else "Right"


def weights(p, part):
    """Smooth weights of a point on `part` over the bones; at most two bones
    share a point and they add up to 1."""
    x, y, _ = p
    if part == "head":
        head = m.smoothstep(1.5, 1.575, y)
        return {"Head": head, "Spine": 1.0 - head}
    if part == "torso":
        spine = m.smoothstep(0.98, 1.12, y)
        out = {"Spine": spine, "Hips": 1.0 - spine}
        # The shoulders bend a little with the arms, the seat with the thighs.
        arm = 0.5 * m.smoothstep(0.13, 0.2, abs(x)) * m.smoothstep(1.38, 1.5, y)
        if arm > 0.0:
            out = {"Spine": spine * (1.0 - arm), side(p) + "Arm": arm}
        leg = 0.6 * (1.0 - m.smoothstep(0.8, 0.93, y)) * m.smoothstep(0.01, 0.07, abs(x))
        if leg > 0.0 and arm == 0.0:
            out = {"Hips": (1.0 - spine) * (1.0 - leg), "Spine": spine * (1.0 - leg), side(p) + "Leg": leg}
        return out
    if part == "arm":
        hand = 1.0 - m.smoothstep(0.88, 0.95, y)
        spine = 0.5 * m.smoothstep(1.47, 1.6, y)
        arm = 1.0 - hand - spine
        out = {side(p) + "Arm": arm}
        if hand > 0.0:
            out[side(p) + "Hand"] = hand
        if spine > 0.0:
            out["Spine"] = spine
        return out
    if part == "hand":
        arm = m.smoothstep(0.87, 0.93, y)
        return {side(p) + "Hand": 1.0 - arm, side(p) + "Arm": arm}
    if part == "leg":
        hips = 0.5 * m.smoothstep(0.84, 0.98, y)
        return {side(p) + "Leg": 1.0 - hips, "Hips": hips}
    raise ValueError(part)


def trunk_rings(s, grow=0.0, top=1.56, bottom=0.8):
    """Cross sections of the trunk from the crotch to the neck, `grow` metres
    out (a garment over it)."""
    sections = [
        (0.8, s["hip"] * 0.7, s["depth"] * 0.85, 0.0),
        (0.86, s["hip"] * 0.95, s["depth"] * 0.98, -0.005),
        (0.94, s["hip"], s["depth"] * 1.02, -0.008),
        (1.02, s["waist"] * 1.04, s["belly"], 0.0),
        (1.1, s["waist"], s["belly"] * 1.02, 0.005),
        (1.2, s["waist"] * 1.03, s["belly"], 0.008),
        (1.3, s["chest"] * 0.97, s["depth"], 0.01),
        (1.38, s["chest"], s["depth"] * 1.02, 0.01),
        (1.46, s["shoulder"] * 0.95, s["depth"] * 0.95, 0.0),
        (1.51, s["shoulder"] * 0.82, s["depth"] * 0.8, -0.005),
        (1.55, 0.07, 0.06, -0.01),
    ]
    out = []
    for y, hx, hz, dz in sections:
        if y < bottom - 1e-6 or y > top + 1e-6:
            continue
        out.append(m.ring((0.0, y, dz), hx + grow, hz + grow, SEGMENTS, power=2.4))
    return out


def limb_rings(x, z, profile, grow=0.0, segments=12):
    """A vertical limb at (x, z) from a profile of (y, radius)."""
    return [m.ring((x, y, z), r + grow, r + grow, segments) for y, r in profile]


def arm_profile(s):
    k = s["limb"]
    return [(1.58, 0.02 * k), (1.56, 0.05 * k), (1.5, 0.058 * k), (1.35, 0.052 * k), (1.2, 0.046 * k),
            (1.14, 0.043 * k), (1.0, 0.04 * k), (0.93, 0.033 * k)]


def leg_profile(s):
    k = s["limb"]
    return [(1.0, 0.06 * k), (0.92, 0.085 * k), (0.75, 0.075 * k), (0.55, 0.058 * k), (0.5, 0.055 * k),
            (0.38, 0.058 * k), (0.2, 0.045 * k), (0.1, 0.042 * k)]


def add_hand(shape, x):
    """A palm and fingers as one mitten, and a thumb on the front side."""
    sign = 1.0 if x > 0 else -1.0
    rings = [m.ring((x, y, 0.0), hx, hz, 10, power=2.6) for y, hx, hz in
             [(0.945, 0.03, 0.032), (0.9, 0.024, 0.045), (0.85, 0.022, 0.048), (0.8, 0.019, 0.043), (0.77, 0.012, 0.03)]]
    m.loft(shape, rings, "Skin", hand_part)
    # The thumb: a short tube from the heel of the hand forward and down.
    base = (x - sign * 0.012, 0.895, 0.03)
    tip = (x - sign * 0.018, 0.835, 0.058)
    thumb = []
    for t, r in ((0.0, 0.013), (0.5, 0.012), (1.0, 0.009)):
        c = tuple(base[i] + (tip[i] - base[i]) * t for i in range(3))
        thumb.append(m.ring(c, r, r, 8))
    m.loft(shape, thumb, "Skin", hand_part)


def add_shoe(shape, x, k):
    rings = []
    for z, hx, top in [(-0.06, 0.04, 0.085), (-0.02, 0.045, 0.1), (0.05, 0.05, 0.085), (0.12, 0.048, 0.06),
                       (0.17, 0.04, 0.045), (0.2, 0.025, 0.035)]:
        r = []
        for i in range(10):
            a = 2.0 * math.pi * i / 10
            px = x + math.sin(a) * hx * k
            py = top * 0.5 + math.cos(a) * top * 0.5
            r.append((px, py, z))
        rings.append(r)
    # The rings run front to back along Z: built as a tube lying down, wound outwards.
    n = len(rings[0])
    ids = [[shape.add_point(p, "leg") for p in r] for r in rings]
    for a, b in zip(ids, ids[1:]):
        for i in range(n):
            j = (i + 1) % n
            shape.add_face([a[i], b[i], b[j], a[j]], "Shoes")
    for which, back in ((0, True), (len(ids) - 1, False)):
        r = rings[which]
        c = shape.add_point(tuple(sum(p[t] for p in r) / n for t in range(3)), "leg")
        for i in range(n):
            j = (i + 1) % n
            shape.add_face([c, ids[which][i], ids[which][j]] if back else [c, ids[which][j], ids[which][i]], "Shoes")


def build_body(index, s, armature):
    shape = m.Shape()
    m.loft(shape, trunk_rings(s)[:5], "Seat", lambda p: "torso")
    m.loft(shape, trunk_rings(s)[4:], "Chest", lambda p: "torso")
    for x in (-ARM_X, ARM_X):
        m.loft(shape, limb_rings(x, 0.0, arm_profile(s))[::-1], "Shirt", lambda p: "arm")
        add_hand(shape, x)
    for x in (-LEG_X, LEG_X):
        m.loft(shape, limb_rings(x, 0.0, leg_profile(s))[::-1], "Trousers", lambda p: "leg")
        add_shoe(shape, x, s["limb"])
    return m.make_object("Body%d" % index, shape, COLOURS, weights, armature)


def build_garments(index, s, armature):
    made = []
    # A guard's vest: a shell over the chest and belly, open at the arms.
    vest = m.Shape()
    m.loft(vest, trunk_rings(s, 0.012, top=1.51, bottom=1.0), "Garment", lambda p: "torso", cap_start=False, cap_end=False)
    made.append(m.make_object("Vest%d" % index, vest, COLOURS, weights, armature))
    # A worker's overalls: over the trousers, up to a bib at the waist.
    overalls = m.Shape()
    m.loft(overalls, trunk_rings(s, 0.008, top=1.2), "Garment", lambda p: "torso", cap_end=False)
    for x in (-LEG_X, LEG_X):
        m.loft(overalls, limb_rings(x, 0.0, leg_profile(s)[:7], 0.008)[::-1], "Garment", lambda p: "leg", cap_start=False)
    made.append(m.make_object("Overalls%d" % index, overalls, COLOURS, weights, armature))
    # A civilian's jacket: over the shirt and its sleeves, down to the hips.
    jacket = m.Shape()
    m.loft(jacket, trunk_rings(s, 0.014, bottom=0.86), "Garment", lambda p: "torso", cap_start=False, cap_end=False)
    for x in (-ARM_X, ARM_X):
        m.loft(jacket, limb_rings(x, 0.0, arm_profile(s), 0.01)[::-1], "Garment", lambda p: "arm", cap_start=False)
    made.append(m.make_object("Jacket%d" % index, jacket, COLOURS, weights, armature))
    # A dress: the trunk and a skirt flaring to above the knees.
    dress = m.Shape()
    rings = trunk_rings(s, 0.008, top=1.46, bottom=0.94)
    for y, flare in ((0.84, 1.15), (0.78, 1.28), (0.72, 1.38)):
        rings.insert(0, m.ring((0.0, y, 0.0), s["hip"] * flare + 0.01, s["depth"] * flare + 0.02, SEGMENTS, power=2.2))
    m.loft(dress, rings, "Garment", lambda p: "torso", cap_start=False, cap_end=False)
    made.append(m.make_object("Dress%d" % index, dress, COLOURS, weights_dress, armature))
    # An officer's coat: the jacket's trunk and sleeves, and skirts to mid thigh.
    coat = m.Shape()
    rings = trunk_rings(s, 0.018, bottom=0.86)
    for y, flare in ((0.8, 1.1), (0.72, 1.16)):
        rings.insert(0, m.ring((0.0, y, 0.0), s["hip"] * flare + 0.02, s["depth"] * flare + 0.03, SEGMENTS, power=2.2))
    m.loft(coat, rings, "Garment", lambda p: "torso", cap_start=False, cap_end=False)
    for x in (-ARM_X, ARM_X):
        m.loft(coat, limb_rings(x, 0.0, arm_profile(s), 0.012)[::-1], "Garment", lambda p: "arm", cap_start=False)
    made.append(m.make_object("Coat%d" % index, coat, COLOURS, weights, armature))
    return made


def weights_dress(p, part):
    """A skirt's hem follows the hips and, a little, each thigh."""
    x, y, _ = p
    if y < 0.9:
        leg = 0.35 * (1.0 - m.smoothstep(0.5, 0.9, y)) * m.smoothstep(0.0, 0.08, abs(x))
        return {"Hips": 1.0 - leg, side(p) + "Leg": leg} if leg > 0.0 else {"Hips": 1.0}
    return weights(p, part)


def build_head(index, h, armature):
    shape = m.Shape()
    cx, cy, cz = HEAD_CENTRE

    def skull(p, d):
        x, y, z = p
        # The lower face narrows to the jaw and the chin comes forward.
        below = max(0.0, -d[1])
        x = cx + (x - cx) * (1.0 - (1.0 - h["jaw"]) * below)
        z = z + 0.01 * below * max(0.0, d[2])
        # A flatter back and sides.
        return (x, y, z)

    m.ellipsoid(shape, HEAD_CENTRE, (h["w"], h["h"], h["d"]), "Skin", head_part, rings=12, segments=18, squash=skull)
    # Neck.
    m.loft(shape, [m.ring((0.0, y, -0.01), r, r * 1.05, 12) for y, r in
                   ((1.52, 0.058), (1.57, 0.05), (1.63, 0.048))], "Skin", head_part)
    front = cz + h["d"]
    eye_y = cy + 0.012
    for sx in (-1.0, 1.0):
        ex = sx * h["w"] * 0.42
        ez = front - 0.02
        m.ellipsoid(shape, (ex, eye_y, ez), (0.014, 0.009, 0.01), "EyeWhite", head_part, rings=6, segments=10)
        m.ellipsoid(shape, (ex, eye_y, ez + 0.008), (0.006, 0.006, 0.004), "Iris", head_part, rings=5, segments=8)
        m.box(shape, (ex, eye_y + 0.02, front - 0.012), (0.03, 0.007, 0.012), "Hair", "head")
        # Ears.
        m.ellipsoid(shape, (sx * h["w"] * 0.98, cy + 0.005, cz - 0.005), (0.012, 0.026, 0.018), "Skin", head_part, rings=6,
                    segments=10)
    # Nose: a wedge from between the eyes down to its tip.
    m.loft(shape, [m.ring((0.0, y, front - 0.015 + t * h["nose"]), 0.008 + 0.006 * t, 0.012, 8) for y, t in
                   ((eye_y - 0.005, 0.2), (cy - 0.02, 0.85), (cy - 0.032, 1.0))], "Skin", head_part)
    # Mouth.
    m.box(shape, (0.0, cy - 0.055, front - 0.02), (0.038, 0.01, 0.02), "Lips", "head")
    add_hair(shape, h)
    return m.make_object("Head%d" % index, shape, COLOURS, weights, armature)


def add_hair(shape, h):
    style = h["hair"]
    cx, cy, cz = HEAD_CENTRE
    if style in ("short", "crop", "long", "bun", "bob", "moustache", "beard"):
        thick = 0.006 if style == "crop" else 0.014

        def cap(p, d):
            # Keeps the shell over the crown and the back, clear of the face.
            x, y, z = p
            face = max(0.0, d[2]) * max(0.0, 0.35 - d[1])
            pull = 1.0 - min(1.0, face * 4.0)
            low = max(0.0, -0.1 - d[1])
            pull = pull * (1.0 - min(1.0, low * 1.5))
            return (cx + (x - cx) * (0.92 + 0.08 * pull), cy + (y - cy) * (0.92 + 0.08 * pull) + 0.012 * (1 - pull),
                    cz + (z - cz) * (0.92 + 0.08 * pull))

        m.ellipsoid(shape, (cx, cy + 0.012, cz - 0.006), (h["w"] + thick, h["h"] + thick * 0.6, h["d"] + thick * 0.8),
                    "Hair", head_part, rings=10, segments=16, squash=cap)
    if style == "long":
        m.loft(shape, [m.ring((0.0, y, cz - 0.05), hx, 0.05, 12, power=2.5) for y, hx in
                       ((1.74, 0.09), (1.64, 0.095), (1.54, 0.085), (1.5, 0.07))][::-1], "Hair", head_part)
    if style == "bob":
        m.loft(shape, [m.ring((0.0, y, cz - 0.02), hx, 0.085, 14, power=2.5) for y, hx in
                       ((1.74, 0.1), (1.68, 0.102), (1.64, 0.098))][::-1], "Hair", head_part)
    if style == "bun":
        m.ellipsoid(shape, (0.0, cy + 0.08, cz - 0.09), (0.035, 0.032, 0.032), "Hair", head_part, rings=6, segments=10)
    if style == "beard":
        m.ellipsoid(shape, (0.0, cy - 0.065, cz + h["d"] * 0.62), (h["w"] * 0.78, 0.05, 0.045), "Hair", head_part, rings=8,
                    segments=14)
    if style in ("beard", "moustache"):
        m.box(shape, (0.0, cy - 0.04, cz + h["d"] - 0.008), (0.05, 0.01, 0.016), "Hair", "head")


def build_cap(armature):
    """A peaked cap over the largest head, its peak forward."""
    shape = m.Shape()
    cx, cy, cz = HEAD_CENTRE
    w = max(h["w"] for h in HEADS) + 0.02
    d = max(h["d"] for h in HEADS) + 0.02
    m.loft(shape, [m.ring((cx, y, cz - 0.005), w * k, d * k, 18, power=2.2) for y, k in
                   ((1.735, 1.0), (1.78, 0.97), (1.815, 0.85), (1.83, 0.6))], "Garment", head_part, cap_start=False)
    m.box(shape, (0.0, 1.74, cz + d + 0.03), (0.15, 0.012, 0.07), "Garment", "head", turn_x=10.0)
    return m.make_object("Cap", shape, COLOURS, weights, armature)


def main():
    folder = m.output_folder()
    m.clear_scene()
    armature = m.make_armature("Skeleton", BONES)
    for i, s in enumerate(SHAPES):
        build_body(i, s, armature)
        build_garments(i, s, armature)
    for i, h in enumerate(HEADS):
        build_head(i, h, armature)
    build_cap(armature)
    m.export(os.path.join(folder, "humanoid.glb"))


main()
