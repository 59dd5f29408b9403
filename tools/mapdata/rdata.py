"""Reads R's serialized data (XDR format) from a package's lazy-load database.

Only what the map data needs: vectors, lists, pairlists, S4 objects and
references. Environments and closures are read and discarded.
"""
import gzip
import lzma
import bz2
import struct
import zlib


class RObj:
    def __init__(self, kind, value=None, attrs=None):
        self.kind, self.value, self.attrs = kind, value, attrs or {}

    def attr(self, name):
        return self.attrs.get(name)

    def __repr__(self):
        return f"RObj({self.kind}, {str(self.value)[:60]}, attrs={list(self.attrs)})"


class Reader:
    def __init__(self, data):
        self.d, self.p, self.refs = data, 0, []

    def int(self):
        v = struct.unpack_from(">i", self.d, self.p)[0]
        self.p += 4
        return v

    def length(self):
        n = self.int()
        if n == -1:
            hi, lo = self.int(), self.int()
            n = (hi << 32) + lo
        return n

    def header(self):
        assert self.d[:2] == b"X\n", "only XDR serialization"
        self.p = 2
        version = self.int()
        self.int(), self.int()
        if version == 3:
            n = self.int()
            self.p += n

    def pairlist_attrs(self, obj):
        out = {}
        while isinstance(obj, RObj) and obj.kind == "pairlist":
            for tag, val in obj.value:
                out[tag] = val
            break
        return out

    def item(self):
        flags = self.int()
        t = flags & 0xFF
        has_attr, has_tag = flags & (1 << 9), flags & (1 << 10)
        if t == 254:
            return None
        if t in (253, 252, 251, 250, 242, 241):
            return RObj("special", t)
        if t == 255:
            i = flags >> 8
            if i == 0:
                i = self.int()
            return self.refs[i - 1]
        if t in (247, 248, 249):
            self.int()
            n = self.int()
            names = [self.item() for _ in range(n)]
            o = RObj("namespace", names)
            self.refs.append(o)
            return o
        if t == 1:
            o = RObj("sym")
            self.refs.append(o)
            o.value = self.item().value
            return o
        if t == 4:
            o = RObj("env")
            self.refs.append(o)
            self.int()
            self.item(), self.item(), self.item(), self.item()
            return o
        if t in (2, 6, 3, 5, 17, 239, 240):
            cells, attrs = [], {}
            while True:
                a = self.item() if has_attr else None
                if a is not None:
                    attrs.update(self.attrs_of(a))
                tag = self.item().value if has_tag else None
                car = self.item()
                cells.append((tag, car))
                nxt = self.int()
                nt = nxt & 0xFF
                if nt in (2, 6, 239, 240) and t in (2, 239):
                    has_attr, has_tag = nxt & (1 << 9), nxt & (1 << 10)
                    continue
                self.p -= 4
                self.item()  # the rest of a language object, unused
                break
            return RObj("pairlist", cells, attrs)
        if t == 9:
            n = self.int()
            if n == -1:
                return RObj("char", None)
            s = self.d[self.p:self.p + n].decode("utf-8", "replace")
            self.p += n
            return RObj("char", s)
        if t in (10, 13):
            n = self.length()
            v = list(struct.unpack_from(f">{n}i", self.d, self.p))
            self.p += 4 * n
            o = RObj("int", v)
        elif t == 14:
            n = self.length()
            v = list(struct.unpack_from(f">{n}d", self.d, self.p))
            self.p += 8 * n
            o = RObj("real", v)
        elif t == 15:
            n = self.length()
            self.p += 16 * n
            o = RObj("complex")
        elif t == 16:
            n = self.length()
            o = RObj("str", [self.item().value for _ in range(n)])
        elif t in (19, 20):
            n = self.length()
            o = RObj("list", [self.item() for _ in range(n)])
        elif t == 24:
            n = self.length()
            o = RObj("raw", self.d[self.p:self.p + n])
            self.p += n
        elif t == 25:
            o = RObj("s4")
        else:
            raise ValueError(f"R type {t} not supported")
        if has_attr:
            o.attrs = self.attrs_of(self.item())
        return o

    def attrs_of(self, pl):
        if pl is None or pl.kind != "pairlist":
            return {}
        return {tag: val for tag, val in pl.value}


def unserialize(raw):
    r = Reader(raw)
    r.header()
    return r.item()


def decompress(chunk):
    n = struct.unpack(">I", chunk[:4])[0]
    kind = chunk[4:5]
    if kind == b"Z":
        out = lzma.decompress(chunk[5:], format=lzma.FORMAT_RAW, filters=[{"id": lzma.FILTER_LZMA2, "preset": 9 | lzma.PRESET_EXTREME}])
    elif kind == b"2":
        out = bz2.decompress(chunk[5:])
    elif kind == b"0":
        out = chunk[5:]
    else:
        out = zlib.decompress(chunk[4:])
    return out[:n]


def lazyload(rdb, rdx):
    """Returns {name: RObj} of a lazy-load database."""
    index = unserialize(zlib.decompress(open(rdx, "rb").read()) if open(rdx, "rb").read(2) != b"\x1f\x8b" else gzip.decompress(open(rdx, "rb").read()))
    names = index.value[0].attrs["names"].value
    data = open(rdb, "rb").read()
    out = {}
    for name, pos in zip(names, index.value[0].value):
        off, ln = pos.value
        out[name] = lambda off=off, ln=ln: unserialize(decompress(data[off:off + ln]))
    return out
