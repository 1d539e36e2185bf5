"""Reads the meshes of binary glTF files and compares them, with the standard
library only (no Blender needed).

  python3 glb_meshes.py list FILE          each mesh: primitives, vertices, triangles
  python3 glb_meshes.py compare OLD NEW    every mesh, skin and material of NEW
                                           against OLD; exit 1 naming what differs

Two files match when they hold the same meshes by name, each with the same
primitives, materials and vertex data within a millionth of a unit, and the
same skins; the bytes may differ (the exporter's order of buffers, say).
"""

import json
import struct
import sys

COMPONENTS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
TOLERANCE = 1e-6


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or length != len(data):
        raise ValueError("%s: not a binary glTF 2.0 file" % path)
    offset, doc, binary = 12, None, b""
    while offset < length:
        size, kind = struct.unpack_from("<I4s", data, offset)
        chunk = data[offset + 8:offset + 8 + size]
        if kind == b"JSON":
            doc = json.loads(chunk)
        elif kind == b"BIN\0":
            binary = chunk
        offset += 8 + size
    return doc, binary


def accessor(doc, binary, index):
    a = doc["accessors"][index]
    view = doc["bufferViews"][a["bufferView"]]
    fmt = COMPONENTS[a["componentType"]]
    width = WIDTHS[a["type"]]
    size = struct.calcsize(fmt)
    stride = view.get("byteStride", size * width)
    start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    values = []
    for i in range(a["count"]):
        values.extend(struct.unpack_from("<%d%s" % (width, fmt), binary, start + i * stride))
    return values


def meshes(path):
    """{mesh name: [(material name, {attribute: values}, indices)]}, and the skins."""
    doc, binary = read(path)
    materials = [mat.get("name", "") for mat in doc.get("materials", [])]
    out = {}
    for mesh in doc.get("meshes", []):
        prims = []
        for p in mesh["primitives"]:
            attributes = {k: accessor(doc, binary, v) for k, v in sorted(p["attributes"].items())}
            indices = accessor(doc, binary, p["indices"]) if "indices" in p else []
            prims.append((materials[p["material"]] if "material" in p else "", attributes, indices))
        out[mesh["name"]] = prims
    skins = []
    for skin in doc.get("skins", []):
        names = [doc["nodes"][j].get("name", "") for j in skin["joints"]]
        binds = accessor(doc, binary, skin["inverseBindMatrices"]) if "inverseBindMatrices" in skin else []
        skins.append((names, binds))
    return out, skins


def close(a, b):
    return len(a) == len(b) and all(abs(x - y) <= TOLERANCE * max(1.0, abs(x)) for x, y in zip(a, b))


def compare(old_path, new_path):
    old, old_skins = meshes(old_path)
    new, new_skins = meshes(new_path)
    problems = []
    for name in sorted(set(old) | set(new)):
        if name not in new:
            problems.append("mesh %s: no longer made" % name)
        elif name not in old:
            problems.append("mesh %s: new, not committed" % name)
        elif len(old[name]) != len(new[name]):
            problems.append("mesh %s: %d primitives, committed %d" % (name, len(new[name]), len(old[name])))
        else:
            for k, ((om, oa, oi), (nm, na, ni)) in enumerate(zip(old[name], new[name])):
                if om != nm:
                    problems.append("mesh %s primitive %d: material %s, committed %s" % (name, k, nm, om))
                if sorted(oa) != sorted(na):
                    problems.append("mesh %s primitive %d: attributes %s, committed %s" % (name, k, sorted(na), sorted(oa)))
                    continue
                for attr in oa:
                    if not close(oa[attr], na[attr]):
                        problems.append("mesh %s primitive %d: %s differs" % (name, k, attr))
                if oi != ni:
                    problems.append("mesh %s primitive %d: indices differ" % (name, k))
    if len(old_skins) != len(new_skins):
        problems.append("%d skins, committed %d" % (len(new_skins), len(old_skins)))
    for k, ((on, ob), (nn, nb)) in enumerate(zip(old_skins, new_skins)):
        if on != nn or not close(ob, nb):
            problems.append("skin %d differs" % k)
    return problems


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "list":
        found, skins = meshes(sys.argv[2])
        for name, prims in found.items():
            vertices = sum(len(a["POSITION"]) // 3 for _, a, _ in prims)
            triangles = sum(len(i) // 3 for _, _, i in prims)
            print("%-12s %d primitives, %5d vertices, %5d triangles" % (name, len(prims), vertices, triangles))
        for names, _ in skins:
            print("skin:", " ".join(names))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        problems = compare(sys.argv[2], sys.argv[3])
        for p in problems:
            print("%s: %s" % (sys.argv[3], p))
        return 1 if problems else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
