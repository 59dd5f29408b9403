#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into a folder (scripts/fuzz calls it):

  image/        PNG and JPEG variants the decoder must take or refuse: interlaced,
                palette, 16-bit, grey (with and without alpha), 1-bit, baseline,
                progressive, grey, CMYK and restart-marker JPEGs, and cut-short copies;
                made from the shipped picture with ImageMagick and libjpeg-turbo's
                cjpeg (imagemagick, libjpeg-turbo-progs: scripts/setup installs both)
  offline_map/  fuzz/seeds/offline_map and every map query the tests ask
  script/       fuzz/seeds/script and every script the tests run

Usage: fuzz/make_seeds.py OUT_DIR
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
# ImageMagick's own convert (a wrapper of the same name may stand earlier on PATH).
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def run(*args, stdin=None):
    return subprocess.run(args, input=stdin, stdout=subprocess.PIPE, check=True).stdout


def images(out):
    os.makedirs(out, exist_ok=True)
    src = os.path.join(ROOT, "assets", "pictures", "countdown-back.png")
    with tempfile.TemporaryDirectory() as tmp:
        # A small opaque picture with colour, edges and a gradient, besides the shipped one (which has alpha).
        scene = os.path.join(tmp, "scene.png")
        run(CONVERT, "-size", "40x24", "gradient:#c02030-#2040c0", "-fill", "#f0e020", "-draw", "circle 20,12 20,4",
            "-strip", scene)
        ppm = run(CONVERT, scene, "-strip", "ppm:-")
        pngs = {
            "png-rgba.png": [src],
            "png-rgb.png": [scene, "-strip", "PNG24:{}"],
            "png-interlaced.png": [src, "-strip", "-interlace", "PNG", "PNG32:{}"],
            "png-interlaced-palette.png": [scene, "-strip", "-interlace", "PNG", "PNG8:{}"],
            "png-palette.png": [scene, "-strip", "PNG8:{}"],
            "png-palette-alpha.png": [src, "-strip", "PNG8:{}"],
            "png-16bit.png": [scene, "-strip", "-depth", "16", "PNG48:{}"],
            "png-16bit-alpha.png": [src, "-strip", "-depth", "16", "PNG64:{}"],
            "png-grey.png": [scene, "-strip", "-colorspace", "Gray", "-depth", "8", "-type", "Grayscale", "PNG:{}"],
            "png-grey-alpha.png": [src, "-strip", "-colorspace", "Gray", "-type", "GrayscaleAlpha", "PNG:{}"],
            "png-grey-16bit.png": [scene, "-strip", "-colorspace", "Gray", "-depth", "16", "-type", "Grayscale", "PNG:{}"],
            "png-1bit.png": [scene, "-strip", "-monochrome", "PNG:{}"],
        }
        for name, args in pngs.items():
            path = os.path.join(out, name)
            if len(args) == 1:
                shutil.copyfile(args[0], path)
            else:
                run(CONVERT, *[a.format(path) for a in args])
        jpegs = {
            "jpeg-baseline.jpg": ["-quality", "85"],
            "jpeg-progressive.jpg": ["-quality", "85", "-progressive"],
            "jpeg-grey.jpg": ["-grayscale"],
            "jpeg-444.jpg": ["-sample", "1x1"],
            "jpeg-restarts.jpg": ["-restart", "1", "-optimize"],
            "jpeg-arithmetic.jpg": ["-arithmetic"],
        }
        for name, args in jpegs.items():
            with open(os.path.join(out, name), "wb") as f:
                f.write(run("cjpeg", *args, stdin=ppm))
        run(CONVERT, scene, "-strip", "-colorspace", "CMYK", "-quality", "85", os.path.join(out, "jpeg-cmyk.jpg"))
        run(CONVERT, scene, "-strip", "-colorspace", "CMYK", "-interlace", "JPEG", os.path.join(out, "jpeg-cmyk-progressive.jpg"))
    # Cut short: the decoder must refuse them, not read past their end.
    for name in ("png-interlaced.png", "jpeg-progressive.jpg"):
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        base, ext = os.path.splitext(name)
        with open(os.path.join(out, base + "-cut" + ext), "wb") as f:
            f.write(data[: len(data) * 2 // 3])


def literals(pattern):
    """The C++ string literals of the tests that the pattern finds, unescaped."""
    found = []
    for name in sorted(os.listdir(os.path.join(ROOT, "tests"))):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(ROOT, "tests", name), encoding="utf-8") as f:
            text = f.read()
        for m in re.finditer(pattern, text, re.S):
            s = m.groupdict().get("text")
            if s is None:
                found.append(m.group("raw"))
                continue
            s = re.sub(r'\\(["\\nt])', lambda e: {"n": "\n", "t": "\t"}.get(e.group(1), e.group(1)), s)
            found.append(s)
    return found


def write_all(out, texts):
    os.makedirs(out, exist_ok=True)
    for t in texts:
        data = t.encode("utf-8")
        with open(os.path.join(out, hashlib.sha1(data).hexdigest()[:16] + ".txt"), "wb") as f:
            f.write(data)


def copy_folder(src, out):
    os.makedirs(out, exist_ok=True)
    for name in sorted(os.listdir(src)):
        shutil.copyfile(os.path.join(src, name), os.path.join(out, name))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    images(os.path.join(out, "image"))
    copy_folder(os.path.join(ROOT, "fuzz", "seeds", "offline_map"), os.path.join(out, "offline_map"))
    queries = literals(r'"(?P<text>(?:builtin:)?(?:/maps/api/staticmap\?)?center=(?:[^"\\]|\\.)*)"')
    write_all(os.path.join(out, "offline_map"), [q[len("builtin:"):] if q.startswith("builtin:") else q for q in queries])
    copy_folder(os.path.join(ROOT, "fuzz", "seeds", "script"), os.path.join(out, "script"))
    scripts = literals(r'\.run\((?:R"\((?P<raw>.*?)\)"|"(?P<text>(?:[^"\\]|\\.)*)")\)')
    write_all(os.path.join(out, "script"), scripts)


if __name__ == "__main__":
    main()
