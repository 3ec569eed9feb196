"""Checks a DXF file written by the program with an independent reader (ezdxf).

Usage: dxf_check.py FILE [--version AC1014] [--layer NAME]... [--count TYPE=N]...
                        [--block-count NAME=N]... [--point TYPE:INDEX:ATTR=X,Y]... [--text TEXT]...
                        [--dimension-text TEXT]... [--header NAME=VALUE]... [--header-between NAME=LOW,HIGH]...
                        [--text-align TEXT=H,V]... [--dimension-type TYPE=N]... [--angle DEGREES]...
                        [--dimension-value TEXT]... [--linetype NAME=DASH,GAP,...]...
Loads the file, runs the reader's audit, and checks what is asked. Prints what differs and exits
with 1 on any difference, 2 when the file cannot be read.
"""
import argparse
import sys
from collections import Counter

import ezdxf
from ezdxf.filemanagement import dxf_file_info
from ezdxf.lldxf.encoding import decode_dxf_unicode
from ezdxf.lldxf.tagger import ascii_tags_loader
from ezdxf.math import Vec3


def file_header(path, encoding):
    """The header variables as the file holds them: name to its first value."""
    values = {}
    with open(path, encoding=encoding, errors="replace") as f:
        name = None
        for tag in ascii_tags_loader(f):
            if tag.code == 0 and tag.value == "ENDSEC":
                break
            if tag.code == 9:
                name = tag.value
            elif name is not None and name not in values:
                values[name] = tag.value
    return values


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("file")
    ap.add_argument("--version")
    ap.add_argument("--layer", action="append", default=[])
    ap.add_argument("--count", action="append", default=[])
    ap.add_argument("--block-count", action="append", default=[])
    ap.add_argument("--point", action="append", default=[])
    ap.add_argument("--text", action="append", default=[])
    ap.add_argument("--dimension-text", action="append", default=[])
    ap.add_argument("--header", action="append", default=[])
    ap.add_argument("--header-between", action="append", default=[])
    ap.add_argument("--text-align", action="append", default=[])
    ap.add_argument("--dimension-type", action="append", default=[])
    ap.add_argument("--angle", action="append", default=[])
    ap.add_argument("--dimension-value", action="append", default=[])
    ap.add_argument("--linetype", action="append", default=[])
    a = ap.parse_args()

    try:
        doc = ezdxf.readfile(a.file)
    except Exception as exc:  # the reader refused the file
        print(f"cannot read: {exc}")
        return 2
    problems = []
    auditor = doc.audit()
    for err in auditor.errors:
        problems.append(f"audit error: {err.message}")
    for fix in auditor.fixes:
        problems.append(f"audit fix: {fix.message}")

    # The reader upgrades R13/R14 documents in memory; the file's own header tells its version.
    info = dxf_file_info(a.file)
    if a.version and info.version != a.version:
        problems.append(f"version {info.version} != {a.version}")
    if info.encoding != "cp1252":
        problems.append(f"encoding {info.encoding}")

    layers = {layer.dxf.name for layer in doc.layers}
    for name in a.layer:
        if name not in layers:
            problems.append(f"layer {name!r} missing (have {sorted(layers)})")

    msp = doc.modelspace()
    counts = Counter(e.dxftype() for e in msp)
    for item in a.count:
        kind, n = item.split("=")
        if counts[kind] != int(n):
            problems.append(f"{kind}: {counts[kind]} != {n} (all: {dict(counts)})")

    for item in a.block_count:
        name, n = item.rsplit("=", 1)
        if name not in doc.blocks:
            problems.append(f"block {name!r} missing")
        elif len(doc.blocks[name]) != int(n):
            problems.append(f"block {name!r}: {len(doc.blocks[name])} entities != {n}")

    for item in a.point:
        where, value = item.split("=")
        kind, index, attr = where.split(":")
        x, y = (float(v) for v in value.split(","))
        entities = [e for e in msp if e.dxftype() == kind]
        e = entities[int(index)]
        if kind == "LWPOLYLINE" and attr.startswith("v"):
            got = Vec3(e.get_points("xy")[int(attr[1:])])
        else:
            got = Vec3(e.dxf.get(attr))
        if not got.isclose(Vec3(x, y, 0), abs_tol=1e-9):
            problems.append(f"{item}: got {got}")

    # Characters outside the code page are stored as \\U+XXXX, which every reader decodes.
    texts = {decode_dxf_unicode(e.dxf.text) for e in msp if e.dxftype() == "TEXT"}
    for t in a.text:
        if t not in texts:
            problems.append(f"text {t!r} missing (have {sorted(texts)})")

    dim_texts = set()
    for dim in msp.query("DIMENSION"):
        block = doc.blocks.get(dim.dxf.geometry)
        if block is None:
            problems.append(f"dimension block {dim.dxf.geometry!r} missing")
            continue
        dim_texts.update(e.dxf.text for e in block if e.dxftype() == "TEXT")
    for t in a.dimension_text:
        if t not in dim_texts:
            problems.append(f"dimension text {t!r} missing (have {sorted(dim_texts)})")

    for item in a.header:
        name, want = item.split("=", 1)
        got = doc.header.get(name)
        try:
            same = got is not None and abs(float(got) - float(want)) < 1e-9
        except (TypeError, ValueError):
            same = str(got) == want
        if not same:
            problems.append(f"header {name}: {got!r} != {want!r}")

    # The document model stamps $TDCREATE with the time it was loaded: these are read from the
    # file's own header tags.
    stored = file_header(a.file, info.encoding) if a.header_between else {}
    for item in a.header_between:
        name, bounds = item.split("=", 1)
        low, high = (float(v) for v in bounds.split(","))
        try:
            got = float(stored.get(name))
        except (TypeError, ValueError):
            got = stored.get(name)
        if not isinstance(got, float) or not low <= got <= high:
            problems.append(f"header {name}: {got!r} not within [{low!r}, {high!r}]")

    for item in a.text_align:
        text, want = item.rsplit("=", 1)
        h, v = (int(x) for x in want.split(","))
        found = [e for e in msp if e.dxftype() == "TEXT" and decode_dxf_unicode(e.dxf.text) == text]
        if not found:
            problems.append(f"text {text!r} missing")
        elif (found[0].dxf.halign, found[0].dxf.valign) != (h, v):
            problems.append(f"text {text!r}: alignment {found[0].dxf.halign},{found[0].dxf.valign} != {h},{v}")

    dim_types = Counter(dim.dimtype for dim in msp.query("DIMENSION"))
    for item in a.dimension_type:
        kind, n = (int(x) for x in item.split("="))
        if dim_types[kind] != n:
            problems.append(f"dimension type {kind}: {dim_types[kind]} != {n} (all: {dict(dim_types)})")

    values = {dim.dxf.get("text", "") for dim in msp.query("DIMENSION")}
    for t in a.dimension_value:
        if t not in values:
            problems.append(f"dimension with the text {t!r} missing (have {sorted(values)})")

    angles = [dim.get_measurement() for dim in msp.query("DIMENSION") if dim.dimtype in (2, 5)]
    for want in a.angle:
        if not any(abs(float(got) - float(want)) < 1e-9 for got in angles):
            problems.append(f"angular dimension of {want} degrees missing (have {angles})")

    # A line type's dashes and gaps, as every reader draws them.
    for item in a.linetype:
        name, want = item.split("=", 1)
        pattern = [float(v) for v in want.split(",")]
        if name not in doc.linetypes:
            problems.append(f"line type {name!r} missing")
            continue
        tags = doc.linetypes.get(name).pattern_tags.tags
        got = [t.value for t in tags if t.code == 49]
        length = next((t.value for t in tags if t.code == 40), None)
        if len(got) != len(pattern) or any(abs(g - w) > 1e-9 for g, w in zip(got, pattern)):
            problems.append(f"line type {name!r}: elements {got} != {pattern}")
        if length is None or abs(length - sum(abs(w) for w in pattern)) > 1e-9:
            problems.append(f"line type {name!r}: pattern length {length} != {sum(abs(w) for w in pattern)}")

    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
