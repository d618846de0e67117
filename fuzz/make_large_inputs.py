# Writes inputs of up to 64 KB for each fuzz target into the folder given (family/,
# gedcom/, picture/), for replaying through the targets:  TARGET -timeout=1 FILE...
import os, struct, sys
out = sys.argv[1]
L = 65536
for d in ("family", "gedcom", "picture"):
    os.makedirs(os.path.join(out, d), exist_ok=True)
def put(path, data):
    if isinstance(data, str):
        data = data.encode("latin-1")
    open(os.path.join(out, path), "wb").write(data[:L])
fam = {
    "children": "Olof Berg\n- male\n- married Anna Lind\n" + "".join(f"Kid{i} Berg\n- father Olof Berg\n- mother Anna Lind\n" for i in range(3000)),
    "line": "".join(f"P{i} Line\n- father P{i-1} Line\n" if i else "P0 Line\n" for i in range(4000)),
    "marriages": "".join(f"M{i} X\n" + "".join(f"- married W{j} Y\n" for j in range(60)) for i in range(60)),
    "pedigree": "".join(f"A{i} T\n- father A{2*i+1} T\n- mother A{2*i+2} T\n" for i in range(2000)),
    "manyparents": "Kid Z\n" + "".join(f"- father F{i} Z\n- mother M{i} Z\n" for i in range(3000)),
    "samename": "".join("Same Name\n- father Same Name\n- mother Other Name\n- married Same Name\n" for i in range(1000)),
    "halfsiblings": "Hub P\n" + "".join(f"- married S{i} Q\n" for i in range(500)) + "".join(f"C{i} P\n- father Hub P\n- mother S{i%500} Q\n" for i in range(1500)),
    "attributes": "Anna Berg\n" + "".join(f"- note {'x'*50} {i}\n- picture p{i}.bmp caption c{i}\n- born {1900+i%100} in Place{i}\n" for i in range(800)),
}
for k, v in fam.items():
    put(f"family/{k}.txt", v)
def indi(i, extra=""):
    return f"0 @I{i}@ INDI\n1 NAME G{i} /S/\n{extra}"
ged = {
    "children": "0 HEAD\n" + "".join(indi(i) for i in range(1200)) + "0 @F1@ FAM\n1 HUSB @I0@\n1 WIFE @I1@\n" + "".join(f"1 CHIL @I{i}@\n" for i in range(2, 1200)) + "0 TRLR\n",
    "fams": "0 HEAD\n" + indi(0, "".join(f"1 FAMS @F{i}@\n" for i in range(1500))) + "".join(f"0 @F{i}@ FAM\n1 HUSB @I0@\n1 WIFE @I0@\n1 CHIL @I0@\n" for i in range(1500)) + "0 TRLR\n",
    "line": "0 HEAD\n" + "".join(f"0 @I{i}@ INDI\n1 NAME G{i} /L/\n0 @F{i}@ FAM\n1 HUSB @I{i}@\n1 CHIL @I{i+1}@\n" for i in range(1500)) + "0 TRLR\n",
    "conc": "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 NOTE x\n" + "2 CONC y\n2 CONT z\n" * 5000,
    "levels": "0 HEAD\n0 @I1@ INDI\n" + "".join(f"{i%99} NOTE n\n" for i in range(8000)),
    "sharednotes": "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n" + "1 NOTE @N1@\n" * 3000 + "0 @N1@ NOTE " + "y" * 20000 + "\n0 TRLR\n",
    "ansel": "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME " + "\xe8" * 30000 + "a /B/\n",
}
for k, v in ged.items():
    put(f"gedcom/{k}.ged", v)
put("gedcom/utf16.ged", b"\xff\xfe" + ged["children"].encode("utf-16-le"))
def bmp(w, h, bpp):
    row = ((w * bpp + 31) // 32) * 4
    pal = (1 << bpp) * 4 if bpp <= 8 else 0
    img = bytes((i * 7) & 255 for i in range(row * abs(h)))
    off = 14 + 40 + pal
    head = b"BM" + struct.pack("<IHHI", off + len(img), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(img), 0, 0, 0, 0)
    return head + info + (bytes(range(256)) * 4)[:pal] + img
for name, args in {"8bit-250": (250, 250, 8), "24bit-147": (147, 147, 24), "1bit-700": (700, 700, 1),
                   "32bit-128": (128, 127, 32), "4bit-360": (360, 360, 4), "tall-1x16000": (1, 16000, 8),
                   "wide-60000x1": (60000, 1, 8)}.items():
    put(f"picture/{name}.bmp", bmp(*args))
