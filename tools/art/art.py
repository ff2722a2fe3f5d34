#!/usr/bin/python3
"""Generate Velorin's brand artwork from the sources beside this file.

Outputs (relative to the repository root):
  site/favicon.svg, site/icons/*.png, host/velorin.ico,
  site/images/dr-orvend.webp, site/images/og-cover.jpg,
  site/robots.txt, site/sitemap.xml

External tools: rsvg-convert (librsvg2-bin), cwebp (webp), cjpeg (libjpeg-turbo-progs).
Every PNG is decoded and written again here with fixed settings and no ancillary
chunks, so repeated runs give byte-identical files.
"""
import base64
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# The public web address of the site. Written once here; the crawler files and
# the sharing card take it from this setting.
PUBLIC_URL = "https://velorin.lk/"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SRC = os.path.join(HERE, "src")

AMBER = "#FFB547"
CORAL = "#FF6A4D"
ON_AMBER = "#1B1203"


# ---------------------------------------------------------------- PNG codec

def png_read(data):
    """Decode an 8-bit, non-interlaced RGB/RGBA PNG into (w, h, channels, rows)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, ihdr = 8, [], None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    w, h, depth, ctype, _, _, interlace = ihdr
    assert depth == 8 and interlace == 0 and ctype in (2, 6), ihdr
    ch = 4 if ctype == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = w * ch
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b = prev[i]
            c = prev[i - ch] if i >= ch else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, ch, rows


def _filter_row(line, prev, ch):
    """Pick the PNG filter with the smallest sum of absolute values."""
    n = len(line)
    best = None
    for f in range(5):
        out = bytearray(n)
        for i in range(n):
            a = line[i - ch] if i >= ch else 0
            b = prev[i]
            c = prev[i - ch] if i >= ch else 0
            if f == 0:
                v = line[i]
            elif f == 1:
                v = line[i] - a
            elif f == 2:
                v = line[i] - b
            elif f == 3:
                v = line[i] - ((a + b) >> 1)
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                v = line[i] - (a if pa <= pb and pa <= pc else (b if pb <= pc else c))
            out[i] = v & 255
        score = sum(x if x < 128 else 256 - x for x in out)
        if best is None or score < best[0]:
            best = (score, f, out)
    return bytes([best[1]]) + bytes(best[2])


def png_write(w, h, ch, rows):
    """Encode rows (bytes of w*ch samples) as a minimal PNG: IHDR, IDAT, IEND."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    prev = bytes(w * ch)
    raw = bytearray()
    for line in rows:
        raw += _filter_row(line, prev, ch)
        prev = line
    ctype = 6 if ch == 4 else 2
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, ctype, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def drop_alpha(ch, rows):
    """RGBA rows over an opaque image -> RGB rows (asserts nothing is see-through)."""
    if ch == 3:
        return rows
    out = []
    for line in rows:
        assert all(line[i] == 255 for i in range(3, len(line), 4)), "image not opaque"
        out.append(bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return out


# ---------------------------------------------------------------- helpers

def rsvg(svg_text, width, height):
    """Render SVG text to PNG bytes at the given pixel size."""
    return subprocess.run(
        ["rsvg-convert", "--format=png", "--width", str(width), "--height", str(height)],
        input=svg_text.encode("utf-8"), stdout=subprocess.PIPE, check=True).stdout


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)
    print("%-32s %7d bytes" % (rel, len(data)))
    return data


def read_src(name):
    with open(os.path.join(SRC, name), encoding="utf-8") as f:
        return f.read()


def host_of(url):
    return url.split("://", 1)[1].rstrip("/")


# ---------------------------------------------------------------- the mark

def letter_path(weight=0.0, scale=1.0, cx=32.0, baseline=45.0):
    """The lower-case v of the mark as a closed polygon, in 64-unit space.

    Drawn by hand after a black-weight grotesque: flat terminals, straight
    diagonals and a flat foot; `weight` thickens the strokes (for tiny sizes),
    `scale` shrinks the letter around the centre of the tile (maskable icon).
    """
    top, bottom = 24.2, 45.0              # x-height and baseline at size 38
    slope = 0.40                           # horizontal run per unit of height
    stem = 7.9 + weight                    # horizontal width of each diagonal
    foot = 8.2 + weight * 0.8              # width of the flat foot
    height = bottom - top
    ol = cx - foot / 2 - slope * height    # outer left at the top
    pts = [
        (ol, top),
        (ol + stem, top),
        (cx, top + (cx - ol - stem) / slope),   # the crotch, where inner edges meet
        (2 * cx - ol - stem, top),
        (2 * cx - ol, top),
        (cx + foot / 2, bottom),
        (cx - foot / 2, bottom),
    ]
    # letters are shrunk around the optical centre of the tile
    cy = 32.0
    dy = baseline - 45.0
    pts = [(cx + (x - cx) * scale, cy + (y + dy - cy) * scale) for x, y in pts]
    return "M" + "L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + "Z"


def fmt(v):
    s = "%.2f" % v
    return s.rstrip("0").rstrip(".")


GRADIENT = ('<linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (AMBER, CORAL))


def mark_svg(rounded=True, weight=0.0, scale=1.0):
    tile = ('<rect width="64" height="64" rx="18" fill="url(#g)"/>' if rounded
            else '<rect width="64" height="64" fill="url(#g)"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
            '<defs>%s</defs>%s<path d="%s" fill="%s"/></svg>'
            % (GRADIENT, tile, letter_path(weight, scale), ON_AMBER))


def favicon_svg():
    # The vector favicon keeps the letter as text; browsers have the face.
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
            '<defs>%s</defs><rect width="64" height="64" rx="18" fill="url(#g)"/>'
            '<text x="32" y="45" text-anchor="middle" '
            'font-family="Arial Black,Arial,sans-serif" font-weight="900" '
            'font-size="38" fill="%s">v</text></svg>' % (GRADIENT, ON_AMBER))


def weight_for(px):
    """Extra stroke weight so tiny renderings stay legible."""
    return 1.0 if px <= 16 else 0.8 if px <= 24 else 0.4 if px <= 32 else 0.0


def add_alpha(ch, rows):
    """RGB rows -> RGBA rows (rsvg-convert writes RGB when nothing is see-through)."""
    if ch == 4:
        return rows
    return [b"".join(line[i:i + 3] + b"\xff" for i in range(0, len(line), 3)) for line in rows]


def icon_png(px, rounded=True, scale=1.0, opaque=False):
    """The mark at px pixels: 32-bit RGBA, or 24-bit RGB when `opaque`."""
    w, h, ch, rows = png_read(rsvg(mark_svg(rounded, weight_for(px), scale), px, px))
    if opaque:
        return png_write(w, h, 3, drop_alpha(ch, rows))
    return png_write(w, h, 4, add_alpha(ch, rows))


def ico(images):
    """An ICO container of PNG-compressed 32-bit images: header, directory, payloads."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory, payload = b"", b""
    for px, data in images:
        side = 0 if px >= 256 else px       # 0 stands for 256 in the directory
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        payload += data
        offset += len(data)
    return head + directory + payload


# ---------------------------------------------------------------- pictures

def portrait_png():
    return rsvg(read_src("dr-orvend.svg"), 395, 546)


def webp(png_bytes):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.png"), os.path.join(tmp, "out.webp")
        with open(src, "wb") as f:
            f.write(png_bytes)
        subprocess.run(["cwebp", "-quiet", "-q", "88", "-m", "6", "-sharp_yuv",
                        "-metadata", "none", src, "-o", dst], check=True)
        with open(dst, "rb") as f:
            return f.read()


def jpeg(png_bytes, quality=84):
    w, h, ch, rows = png_read(png_bytes)
    if ch == 4:
        rows = drop_alpha(ch, rows)
    ppm = b"P6\n%d %d\n255\n" % (w, h) + b"".join(rows)
    return subprocess.run(["cjpeg", "-quality", str(quality), "-optimize", "-progressive",
                           "-sample", "1x1"],
                          input=ppm, stdout=subprocess.PIPE, check=True).stdout


def og_cover(portrait):
    svg = read_src("og-cover.svg")
    svg = svg.replace("{{PORTRAIT}}", "data:image/png;base64," + base64.b64encode(portrait).decode())
    svg = svg.replace("{{HOST}}", host_of(PUBLIC_URL))
    # DejaVu Sans Mono at 20 px advances 12 px a character
    svg = svg.replace("{{PILL_W}}", str(42 + 12 * len(host_of(PUBLIC_URL)) + 20))
    svg = svg.replace("{{MARK}}", letter_path())
    return jpeg(rsvg(svg, 1200, 630))


# ---------------------------------------------------------------- crawler files

def robots_txt():
    return "User-agent: *\nAllow: /\nSitemap: %ssitemap.xml\n" % PUBLIC_URL


def sitemap_xml():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">\n'
            '<url><loc>%s</loc><changefreq>weekly</changefreq></url>\n'
            '<url><loc>%sbooks/ielts-speaking-part1-42-topics.pdf</loc></url>\n'
            '</urlset>\n' % (PUBLIC_URL, PUBLIC_URL))


# ---------------------------------------------------------------- main

def main(what):
    everything = not what
    if everything or "icons" in what:
        write("site/favicon.svg", favicon_svg())
        write("site/icons/favicon-32.png", icon_png(32))
        write("site/icons/icon-192.png", icon_png(192))
        write("site/icons/icon-512.png", icon_png(512))
        write("site/icons/maskable-512.png", icon_png(512, rounded=False, scale=0.72))
        write("site/icons/apple-touch-icon.png", icon_png(180, rounded=False, opaque=True))
        write("host/velorin.ico", ico([(px, icon_png(px)) for px in (16, 24, 32, 48, 64, 128, 256)]))
    if everything or "crawler" in what:
        write("site/robots.txt", robots_txt())
        write("site/sitemap.xml", sitemap_xml())
    if everything or "pictures" in what:
        portrait = portrait_png()
        write("site/images/dr-orvend.webp", webp(portrait))
        write("site/images/og-cover.jpg", og_cover(portrait))


if __name__ == "__main__":
    main(sys.argv[1:])
