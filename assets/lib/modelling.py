"""Shared building blocks of the model scripts, run inside Blender.

Every script authors its model in the game's own frame (metres, +Y up, +Z
forward, +X right) and this module turns that into Blender's (+Z up, the
model facing -Y), so that Blender's glTF exporter writes a file whose +Z is
the model's front and whose +X is the model's left, as glTF defines it; the
game's loader mirrors X back. Shapes are built as triangle-free lists of
quads and triangles with one material name per face, skinned by explicit
weights: nothing here depends on Blender's interactive state.
"""

import math
import os
import sys

import bmesh
import bpy


def to_blender(p):
    """A point of the game's frame in Blender's."""
    x, y, z = p
    return (-x, -z, y)


def clear_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.armatures, bpy.data.objects):
        for item in list(block):
            block.remove(item)


def output_folder():
    """The folder named after `--out` on the command line past `--`."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if "--out" not in args or args.index("--out") + 1 >= len(args):
        raise SystemExit("usage: blender -b --python SCRIPT -- --out FOLDER")
    folder = args[args.index("--out") + 1]
    os.makedirs(folder, exist_ok=True)
    return folder


_materials = {}


def material(name, color):
    """One material per name, in a display colour (r, g, b) that it keeps as
    linear light (gamma 2, as the game reads it back)."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (color[0] ** 2, color[1] ** 2, color[2] ** 2, 1.0)
    bsdf.inputs["Roughness"].default_value = 0.8
    _materials[name] = m
    return m


class Shape:
    """Vertices in the game's frame, faces as index lists, a material name and a
    smooth flag per face, and a part name per vertex that picks its weights."""

    def __init__(self):
        self.points = []
        self.parts = []
        self.faces = []
        self.face_materials = []
        self.face_smooth = []

    def add_point(self, p, part):
        self.points.append(p)
        self.parts.append(part)
        return len(self.points) - 1

    def add_face(self, indices, material_name, smooth=True):
        self.faces.append(list(indices))
        self.face_materials.append(material_name)
        self.face_smooth.append(smooth)


def ring(centre, half_x, half_z, segments, power=2.0, turn=0.0):
    """Points of a horizontal superellipse about `centre` (power 2: an ellipse;
    more: squarer), starting straight ahead and turning to the right."""
    cx, cy, cz = centre
    out = []
    for i in range(segments):
        a = turn + 2.0 * math.pi * i / segments
        s, c = math.sin(a), math.cos(a)
        e = 2.0 / power
        x = math.copysign(abs(s) ** e, s) * half_x
        z = math.copysign(abs(c) ** e, c) * half_z
        out.append((cx + x, cy, cz + z))
    return out


def loft(shape, rings, material_name, part_of, cap_start=True, cap_end=True, smooth=True):
    """Joins rings of equal size into a tube, each ring's points in order; caps
    close the ends with a fan about their centre. `part_of(point)` names the
    part whose weights a point takes. Rings run from the bottom up or from
    the top down; the faces are wound outwards either way."""
    n = len(rings[0])
    ids = [[shape.add_point(p, part_of(p)) for p in r] for r in rings]
    first_y = sum(p[1] for p in rings[0]) / n
    last_y = sum(p[1] for p in rings[-1]) / n
    upward = last_y >= first_y
    for k in range(len(rings) - 1):
        a, b = ids[k], ids[k + 1]
        for i in range(n):
            j = (i + 1) % n
            quad = [a[i], a[j], b[j], b[i]] if upward else [a[i], b[i], b[j], a[j]]
            shape.add_face(quad, material_name, smooth)
    for which, cap in ((0, cap_start), (len(rings) - 1, cap_end)):
        if not cap:
            continue
        r = rings[which]
        centre = tuple(sum(p[t] for p in r) / n for t in range(3))
        c = shape.add_point(centre, part_of(centre))
        bottom = (which == 0) == upward
        for i in range(n):
            j = (i + 1) % n
            tri = [c, ids[which][j], ids[which][i]] if bottom else [c, ids[which][i], ids[which][j]]
            shape.add_face(tri, material_name, smooth)


def ellipsoid(shape, centre, radii, material_name, part_of, rings=10, segments=16, squash=None):
    """A closed ellipsoid; `squash(point, unit_direction)` may move each point
    (to shape a skull, a jaw or a nose) before it is added."""
    cx, cy, cz = centre
    rx, ry, rz = radii
    top = (cx, cy + ry, cz)
    bottom = (cx, cy - ry, cz)
    layers = []
    for k in range(1, rings):
        phi = math.pi * k / rings
        y = math.cos(phi)
        r = math.sin(phi)
        layer = []
        for i in range(segments):
            a = 2.0 * math.pi * i / segments
            d = (r * math.sin(a), y, r * math.cos(a))
            p = (cx + d[0] * rx, cy + d[1] * ry, cz + d[2] * rz)
            if squash:
                p = squash(p, d)
            layer.append(p)
        layers.append(layer)
    ids = [[shape.add_point(p, part_of(p)) for p in layer] for layer in layers]
    t = shape.add_point(squash(top, (0, 1, 0)) if squash else top, part_of(top))
    b = shape.add_point(squash(bottom, (0, -1, 0)) if squash else bottom, part_of(bottom))
    n = segments
    for i in range(n):
        j = (i + 1) % n
        shape.add_face([t, ids[0][i], ids[0][j]], material_name)
        shape.add_face([b, ids[-1][j], ids[-1][i]], material_name)
    for k in range(len(ids) - 1):
        a, c = ids[k], ids[k + 1]
        for i in range(n):
            j = (i + 1) % n
            shape.add_face([a[i], c[i], c[j], a[j]], material_name)


def box(shape, centre, size, material_name, part, smooth=False, turn_x=0.0):
    """A box about `centre` of full `size`, optionally turned about X (degrees)."""
    cx, cy, cz = centre
    hx, hy, hz = (s * 0.5 for s in size)
    ca, sa = math.cos(math.radians(turn_x)), math.sin(math.radians(turn_x))

    def corner(x, y, z):
        return (cx + x, cy + y * ca - z * sa, cz + y * sa + z * ca)

    ids = [shape.add_point(corner(x, y, z), part)
           for x in (-hx, hx) for y in (-hy, hy) for z in (-hz, hz)]
    # Index bits: x (4), y (2), z (1).
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    for f in faces:
        shape.add_face([ids[i] for i in f], material_name, smooth)


def make_object(name, shape, colours, weights_of=None, armature=None):
    """The shape as a Blender mesh object with its materials; skinned to
    `armature` with `weights_of(point, part)` -> {bone: weight} when given."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata([to_blender(p) for p in shape.points], [], shape.faces)
    # Blender's frame is mirrored from the game's, so the winding flips with it.
    for poly in mesh.polygons:
        poly.flip()
    names = []
    for m in shape.face_materials:
        if m not in names:
            names.append(m)
    for n in names:
        mesh.materials.append(material(n, colours[n]))
    for poly, m, smooth in zip(mesh.polygons, shape.face_materials, shape.face_smooth):
        poly.material_index = names.index(m)
        poly.use_smooth = smooth
    mesh.update()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    if armature is not None and weights_of is not None:
        groups = {}
        for i, (p, part) in enumerate(zip(shape.points, shape.parts)):
            for bone, w in weights_of(p, part).items():
                if w <= 1e-4:
                    continue
                if bone not in groups:
                    groups[bone] = obj.vertex_groups.new(name=bone)
                groups[bone].add([i], w, "REPLACE")
        obj.parent = armature
        mod = obj.modifiers.new("Skin", "ARMATURE")
        mod.object = armature
    return obj


def make_armature(name, bones):
    """An armature whose bones are (name, parent, head, tail) in the game's frame."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    made = {}
    for bone_name, parent, head, tail in bones:
        b = data.edit_bones.new(bone_name)
        b.head = to_blender(head)
        b.tail = to_blender(tail)
        if parent:
            b.parent = made[parent]
        made[bone_name] = b
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


def export(path):
    """Writes every object of the scene as one binary glTF file."""
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=False,
        export_texcoords=False,
        export_normals=True,
        export_colors=False,
        export_skins=True,
        export_all_influences=False,
        export_morph=False,
        export_animations=False,
        export_cameras=False,
        export_lights=False,
        export_extras=False,
    )


def smoothstep(a, b, x):
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)
