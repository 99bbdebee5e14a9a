#!/usr/bin/python3
"""Lays out the browser build's site: what the link made, under names that carry each file's hash.

Every file of the build that changes with it (the game's code and packages, the picture sets,
the icons, the page's helpers) is copied to NAME.HASH.EXT, HASH the first 12 hex digits of its
SHA-256, so that a server may keep it for a year and a phone never mixes two builds. The page
(index.html), the service worker (sw.js) and the manifest keep their names; the page and the
worker are filled in with the build's id and the hashed names, the manifest is written from the
icons. Files of older builds are removed. Beside each compressible file F lie F.br (brotli) and
F.gz (gzip), which the server sends to browsers that take them.

Usage: make-site.py --link DIR --pages DIR --icons DIR --qrcode FILE --out DIR
  --link    what the link and the file packager wrote (ravok.js, ravok.wasm, ravok.data,
            sprites-SET.js and sprites-SET.data, and the cave's: the detection worker
            ravok-detector.js with ravok-detector.wasm, the reference pictures' package
            targets.js with targets.data)
  --pages   the page's sources (index.html, sw.js, device-id.js)
  --icons   the app icons of ravok-artgen --app-icons (icon-SIZE.png, icon-maskable-SIZE.png,
            icon-apple-SIZE.png)
  --qrcode  Debian's qrcode-generator (qrcode.js)
  --out     the site folder
"""
import argparse
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

# What a browser downloads compressed; pictures are compressed already.
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg"}
# What the cave fetches when it first opens: the detection worker and the reference pictures.
CAVE = ("ravok-detector.js", "ravok-detector.wasm", "targets.js", "targets.data")
# Names that stay as they are: the server gives them no lifetime, so a phone always asks.
FIXED = {"index.html", "sw.js", "manifest.webmanifest"}
THEME = "#12142a"  # the night sky of the game's backgrounds
PLACEHOLDER = re.compile(r"\{\{([A-Za-z0-9_.-]+)\}\}")


def hashed_name(name: str, content: bytes) -> str:
    stem, dot, ext = name.partition(".")
    return f"{stem}.{hashlib.sha256(content).hexdigest()[:12]}.{ext}"


def fill(template: str, values: dict, source: str) -> str:
    def replace(match):
        key = match.group(1)
        if key not in values:
            raise SystemExit(f"make-site: {source} names {{{{{key}}}}}, which the build has not")
        return values[key]

    return PLACEHOLDER.sub(replace, template)


def icon_entries(icons: dict) -> list:
    entries = []
    for name, url in sorted(icons.items()):
        match = re.fullmatch(r"icon-(maskable-)?(\d+)\.png", name)
        if not match:
            continue  # the tab's and the iPhone's icons are named by the page itself
        size = match.group(2)
        entries.append({"src": url, "sizes": f"{size}x{size}", "type": "image/png",
                        "purpose": "maskable" if match.group(1) else "any"})
    return entries


def compress(file: pathlib.Path) -> None:
    """Writes F.gz and F.br beside F unless they are there already (a hashed name's content
    never changes, so they are only made once)."""
    data = file.read_bytes()
    gz = file.with_name(file.name + ".gz")
    if not gz.exists() or gz.stat().st_mtime < file.stat().st_mtime:
        gz.write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    br = file.with_name(file.name + ".br")
    if not br.exists() or br.stat().st_mtime < file.stat().st_mtime:
        subprocess.run(["brotli", "--quality=11", "--force", "--output=" + str(br), str(file)],
                       check=True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("--link", "--pages", "--icons", "--qrcode", "--out"):
        parser.add_argument(option, required=True, type=pathlib.Path)
    args = parser.parse_args()
    if shutil.which("brotli") is None:
        print("make-site: brotli is missing (scripts/setup.sh installs it)", file=sys.stderr)
        return 1

    # Every file that changes with a build, by its plain name.
    sources = {}
    for name in ("ravok.js", "ravok.wasm", "ravok.data") + CAVE:
        sources[name] = args.link / name
    sets = sorted(p.name[len("sprites-"):-len(".data")] for p in args.link.glob("sprites-*.data"))
    for marker in sets:
        for ext in ("js", "data"):
            sources[f"sprites-{marker}.{ext}"] = args.link / f"sprites-{marker}.{ext}"
    for icon in sorted(args.icons.glob("icon-*.png")):
        sources[icon.name] = icon
    sources["qrcode.js"] = args.qrcode
    for helper in ("device-id.js",):
        sources[helper] = args.pages / helper
    missing = [str(path) for path in sources.values() if not path.is_file()]
    if missing:
        print("make-site: missing " + ", ".join(missing), file=sys.stderr)
        return 1

    out = args.out
    out.mkdir(parents=True, exist_ok=True)
    urls, sizes = {}, {}
    for name, path in sources.items():
        content = path.read_bytes()
        url = hashed_name(name, content)
        urls[name] = url
        sizes[name] = len(content)
        target = out / url
        if not target.exists():
            target.write_bytes(content)

    page = (args.pages / "index.html").read_text(encoding="utf-8")
    worker = (args.pages / "sw.js").read_text(encoding="utf-8")
    build = hashlib.sha256(json.dumps(urls, sort_keys=True).encode() + page.encode() +
                           worker.encode()).hexdigest()[:16]
    icons = {name: url for name, url in urls.items() if name.startswith("icon-")}
    # The picture sets a phone takes one of: the 1x set is inside ravok.data.
    picture_sets = {"1x": []}
    for marker in sets:
        picture_sets[marker] = [urls[f"sprites-{marker}.js"], urls[f"sprites-{marker}.data"]]
    # What every start reads: the game and what the page itself shows (the manifest's other
    # icons the browser fetches when it installs the game); and the cave's files, which the
    # worker keeps too so that the cave plays off-line.
    core = [urls[name] for name in ("ravok.js", "ravok.wasm", "ravok.data", "icon-192.png",
                                    "icon-32.png") + CAVE]
    values = dict(urls)
    values.update({
        "BUILD": build,
        "FILES": json.dumps(urls, sort_keys=True),
        "SIZES": json.dumps(sizes, sort_keys=True),
        "CORE": json.dumps(core),
        "PICTURE_SETS": json.dumps(picture_sets, sort_keys=True),
        "THEME": THEME,
    })

    manifest = {
        "id": "./",
        "name": "Ravok: a caçada aos vilões",
        "short_name": "Ravok",
        "description": "Cace os vilões do evento no shopping, capture-os e tire fotos com os heróis.",
        "lang": "pt-BR",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": icon_entries(icons),
    }
    written = {
        "index.html": fill(page, values, "index.html"),
        "sw.js": fill(worker, values, "sw.js"),
        "manifest.webmanifest": json.dumps(manifest, ensure_ascii=False, indent=1) + "\n",
    }
    for name, text in written.items():
        target = out / name
        data = text.encode("utf-8")
        if not target.exists() or target.read_bytes() != data:
            target.write_bytes(data)

    # What an older build left behind goes, with its compressed twins.
    keep = set(urls.values()) | FIXED
    for path in out.iterdir():
        base = path.name[:-3] if path.name.endswith((".br", ".gz")) else path.name
        if base not in keep:
            if path.is_dir():
                shutil.rmtree(path)
            else:
                path.unlink()
    for name in keep:
        if pathlib.Path(name).suffix in COMPRESSIBLE:
            compress(out / name)
    print(f"make-site: build {build}, {len(keep)} files in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
