#!/usr/bin/env python3
"""Derives the offline map's close-range layers in assets/maps/ from Natural
Earth data (public domain) as Debian packages it:

  land-fine.txt  country outlines at 1:50m, unsimplified (r-cran-rnaturalearthdata,
                 countries50), drawn instead of land.txt when zoomed in
  borders.txt    state and province outlines at 1:50m (states50: the United
                 States, Canada, Brazil, Australia) with their country's name,
                 drawn zoomed in; where a country's states leave water (the
                 Great Lakes), the map shows it
  places.txt     populated places with names (Natural Earth's 1:110m populated
                 places as python3-geopandas ships them, naturalearth_cities),
                 the tiny countries' points and a label point per country

Run once by a developer, with the two packages installed or their files
unpacked (`apt-get download r-cran-rnaturalearthdata python3-geopandas`, then
`dpkg-deb -x FILE.deb DIR`), giving the unpacked roots (default /):

    tools/mapdata/make_detail.py [--root DIR] [--out assets/maps]

Outline files: one feature per line, its name, a tab (in borders.txt also its
country and a tab), then its rings
separated by " | "; each ring is
its first point "lng,lat" in thousandths of a degree, then the steps to the
next points, "dlng,dlat" in the same unit. places.txt: "kind<TAB>lat<TAB>lng
<TAB>min zoom<TAB>name", kind "city" or "country".
"""
import argparse
import os
import struct

import rdata

RDATA = "usr/lib/R/site-library/rnaturalearthdata/data/"
CITIES = "usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_cities/naturalearth_cities"


def ring_points(ring):
    c = ring.attr("coords")
    n = c.attr("dim").value[0]
    return list(zip(c.value[:n], c.value[n:]))


def encode_ring(pts):
    q = []
    for x, y in pts:
        p = (round(x * 1000), round(y * 1000))
        if not q or q[-1] != p:
            q.append(p)
    if len(q) > 1 and q[0] == q[-1]:
        q.pop()
    if len(q) < 3:
        return None
    out = [f"{q[0][0]},{q[0][1]}"]
    for (x0, y0), (x1, y1) in zip(q, q[1:]):
        out.append(f"{x1 - x0},{y1 - y0}")
    return " ".join(out)


def write_outlines(path, comment, features, names, groups=None):
    with open(path, "w", encoding="utf-8") as f:
        f.write(comment)
        for i, (feature, name) in enumerate(zip(features, names)):
            rings = [r for r in (encode_ring(ring_points(ring)) for ring in feature.attr("Polygons").value) if r]
            if rings:
                fields = [name] + ([groups[i]] if groups else []) + [" | ".join(rings)]
                f.write("\t".join(x.replace("\t", " ") for x in fields) + "\n")


def column(obj, name):
    d = obj.attr("data")
    return d.value[d.attr("names").value.index(name)].value


def ring_area_centroid(pts):
    a = cx = cy = 0.0
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        k = x0 * y1 - x1 * y0
        a += k
        cx += (x0 + x1) * k
        cy += (y0 + y1) * k
    if abs(a) < 1e-12:
        return 0.0, pts[0]
    return abs(a) / 2, (cx / (3 * a), cy / (3 * a))


def inside(pt, pts):
    x, y = pt
    res = False
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) / (y1 - y0) * (x1 - x0):
            res = not res
    return res


def country_label(feature):
    best = None
    for ring in feature.attr("Polygons").value:
        pts = ring_points(ring)
        area, c = ring_area_centroid(pts)
        if best is None or area > best[0]:
            best = (area, c, pts)
    _, c, pts = best
    if not inside(c, pts):
        # A bent country: the middle of its widest row through the centroid's latitude band.
        xs = sorted(x0 + (c[1] - y0) / (y1 - y0) * (x1 - x0)
                    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]) if (y0 > c[1]) != (y1 > c[1]))
        spans = [(xs[i + 1] - xs[i], (xs[i] + xs[i + 1]) / 2) for i in range(0, len(xs) - 1, 2)]
        if spans:
            c = (max(spans)[1], c[1])
    return c


def read_dbf_names(path):
    # The shapefile's .cpg names the text encoding of its .dbf.
    try:
        encoding = open(path[:-4] + ".cpg").read().strip() or "utf-8"
    except OSError:
        encoding = "utf-8"
    d = open(path, "rb").read()
    n = struct.unpack("<I", d[4:8])[0]
    header, record = struct.unpack("<HH", d[8:12])
    fields, p = [], 32
    while d[p] != 0x0D:
        fields.append((d[p:p + 11].split(b"\0")[0].decode(), d[p + 16]))
        p += 32
    names = []
    for i in range(n):
        r, off, row = d[header + i * record:header + (i + 1) * record], 1, {}
        for name, ln in fields:
            row[name] = r[off:off + ln].decode(encoding, "replace").strip()
            off += ln
        names.append(row["name"])
    return names


def read_shp_points(path):
    d = open(path, "rb").read()
    pts, p = [], 100
    while p + 28 <= len(d):
        length = struct.unpack(">i", d[p + 4:p + 8])[0] * 2
        kind = struct.unpack("<i", d[p + 8:p + 12])[0]
        if kind == 1:
            pts.append(struct.unpack("<dd", d[p + 12:p + 28]))
        p += 8 + length
    return pts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default="/")
    ap.add_argument("--out", default="assets/maps")
    a = ap.parse_args()
    rd = os.path.join(a.root, RDATA)
    db = rdata.lazyload(rd + "Rdata.rdb", rd + "Rdata.rdx")

    countries = db["countries50"]()
    write_outlines(os.path.join(a.out, "land-fine.txt"),
                   "# Country outlines from Natural Earth (countries50, 1:50m, public domain), unsimplified.\n"
                   "# One country per line: name<TAB>rings ' | '; first point 'lng,lat', then steps; 1/1000 degree.\n",
                   countries.attr("polygons").value, column(countries, "name"))
    # A state names its country by its long name ("United States of America").
    country_name = dict(zip(column(countries, "admin"), column(countries, "name")))
    states = db["states50"]()
    write_outlines(os.path.join(a.out, "borders.txt"),
                   "# State and province outlines from Natural Earth (states50, 1:50m, public domain).\n"
                   "# One state per line: name<TAB>country<TAB>rings ' | '; first point 'lng,lat', then steps; 1/1000 degree.\n",
                   states.attr("polygons").value, column(states, "name"),
                   [country_name.get(a, a) for a in column(states, "admin")])

    rows = []
    names = column(countries, "name")
    ranks = column(countries, "labelrank")
    for feature, name, rank in zip(countries.attr("polygons").value, names, ranks):
        lng, lat = country_label(feature)
        rows.append(("country", lat, lng, max(2, int(rank)), name))
    tiny = db["tiny_countries50"]()
    coords = tiny.attr("coords")
    n = coords.attr("dim").value[0]
    for lng, lat, name in zip(coords.value[:n], coords.value[n:], column(tiny, "name")):
        rows.append(("country", lat, lng, 6, name))
    cities = os.path.join(a.root, CITIES)
    for (lng, lat), name in zip(read_shp_points(cities + ".shp"), read_dbf_names(cities + ".dbf")):
        rows.append(("city", lat, lng, 4, name))
    with open(os.path.join(a.out, "places.txt"), "w", encoding="utf-8") as f:
        f.write("# Places from Natural Earth (public domain): populated places (1:110m, as\n"
                "# naturalearth_cities), tiny countries and country label points (1:50m).\n"
                "# kind<TAB>lat<TAB>lng<TAB>min zoom<TAB>name\n")
        seen = set()
        for kind, lat, lng, zoom, name in rows:
            key = (kind, name, round(lat, 1), round(lng, 1))
            if key in seen or not name:
                continue
            seen.add(key)
            f.write(f"{kind}\t{lat:.4f}\t{lng:.4f}\t{zoom}\t{name}\n")


if __name__ == "__main__":
    main()
