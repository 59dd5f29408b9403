#!/usr/bin/env python3
"""Derives assets/maps/land.txt, the offline map's country outlines, from the
Natural Earth data (public domain, CC0) packaged in Debian as
r-cran-rnaturalearthdata. Run once by a developer after
`apt-get install r-cran-rnaturalearthdata` (or with the package's files
unpacked somewhere, given as the first argument):

    tools/mapdata/make_land.py [DATA_DIR] > assets/maps/land.txt

Each output line is one country: rings separated by " | ", each ring a list
of "lng,lat" points (degrees, two decimals). Rings are simplified with
Douglas-Peucker at TOLERANCE degrees.
"""
import sys

import rdata

DATA = "/usr/lib/R/site-library/rnaturalearthdata/data/"
SOURCE = "countries50"
TOLERANCE = 0.04


def simplify(pts, tol):
    if len(pts) < 4:
        return pts
    keep = [False] * len(pts)
    keep[0] = keep[-1] = True
    stack = [(0, len(pts) - 1)]
    while stack:
        a, b = stack.pop()
        (x0, y0), (x1, y1) = pts[a], pts[b]
        dx, dy = x1 - x0, y1 - y0
        norm = (dx * dx + dy * dy) ** 0.5
        best, at = -1.0, -1
        for i in range(a + 1, b):
            x, y = pts[i]
            d = abs(dy * (x - x0) - dx * (y - y0)) / norm if norm else ((x - x0) ** 2 + (y - y0) ** 2) ** 0.5
            if d > best:
                best, at = d, i
        if best > tol:
            keep[at] = True
            stack += [(a, at), (at, b)]
    return [p for p, k in zip(pts, keep) if k]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else DATA
    db = rdata.lazyload(data + "/Rdata.rdb", data + "/Rdata.rdx")
    countries = db[SOURCE]()
    print(f"# Country outlines from Natural Earth ({SOURCE}, public domain), simplified to {TOLERANCE} degrees.")
    print("# One country per line; rings separated by ' | '; points 'lng,lat'.")
    for feature in countries.attr("polygons").value:
        rings = []
        for ring in feature.attr("Polygons").value:
            c = ring.attr("coords")
            n = c.attr("dim").value[0]
            pts = list(zip(c.value[:n], c.value[n:]))
            pts = simplify(pts, TOLERANCE)
            if len(pts) >= 4:
                rings.append(" ".join(f"{x:.2f},{y:.2f}" for x, y in pts))
        if rings:
            print(" | ".join(rings))


if __name__ == "__main__":
    main()
