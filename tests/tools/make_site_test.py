#!/usr/bin/python3
"""The browser site's layout on a small build: the names a server relies on (NAME.HASH.EXT for
what changes with a build, fixed names for the page, the worker and the manifest), the .br and
.gz twins, the page and the worker filled in, an older build's files gone, and a page naming a
file the build has not refused."""
import gzip
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "shell" / "web" / "make-site.py"
HASHED = re.compile(r"^[a-z0-9-]+\.[0-9a-f]{12}\.[a-z]+$")


def make(folder: pathlib.Path, page: str, code: bytes = b"\0asm code") -> subprocess.CompletedProcess:
    link, pages, icons = folder / "link", folder / "pages", folder / "icons"
    for path in (link, pages, icons):
        path.mkdir(exist_ok=True)
    (link / "ravok.js").write_text("var Module;" * 50)
    (link / "ravok.wasm").write_bytes(code * 50)
    (link / "ravok.data").write_bytes(b"fonts and pictures" * 50)
    (link / "sprites-2x.js").write_text("loader();" * 50)
    (link / "sprites-2x.data").write_bytes(b"2x pictures" * 50)
    (link / "ravok-detector.js").write_text("onmessage = () => {};" * 50)
    (link / "ravok-detector.wasm").write_bytes(b"\0asm detector" * 50)
    (link / "targets.js").write_text("loader();" * 40)
    (link / "targets.data").write_bytes(b"reference pictures" * 50)
    for name in ("icon-32", "icon-192", "icon-512", "icon-maskable-512", "icon-apple-180"):
        (icons / f"{name}.png").write_bytes(b"\x89PNG " + name.encode())
    (pages / "index.html").write_text(page)
    (pages / "sw.js").write_text("const BUILD = '{{BUILD}}'; const CORE = {{CORE}}; "
                                 "const SETS = {{PICTURE_SETS}}; const FILES = {{FILES}};")
    (pages / "device-id.js").write_text("window.ravokShowDeviceId = () => {};")
    (folder / "qrcode.js").write_text("var qrcode = function () {};")
    return subprocess.run([sys.executable, str(SCRIPT), "--link", str(link), "--pages", str(pages),
                           "--icons", str(icons), "--qrcode", str(folder / "qrcode.js"),
                           "--out", str(folder / "site")], capture_output=True, text=True)


PAGE = ('<meta name="ravok-build" content="{{BUILD}}"><script src="{{ravok.js}}"></script>'
        "<script>var FILES = {{FILES}};</script>")


class MakeSite(unittest.TestCase):
    def test_a_build_is_laid_out_under_hashed_names_with_compressed_twins(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = pathlib.Path(tmp)
            done = make(folder, PAGE)
            self.assertEqual(done.returncode, 0, done.stderr)
            site = folder / "site"
            names = {p.name for p in site.iterdir()}
            plain = {n for n in names if not n.endswith((".br", ".gz"))}
            self.assertTrue({"index.html", "sw.js", "manifest.webmanifest"} <= plain)
            for name in plain - {"index.html", "sw.js", "manifest.webmanifest"}:
                self.assertRegex(name, HASHED)
            for name in plain:
                if name.endswith(".png"):
                    self.assertNotIn(name + ".br", names)
                    continue
                data = (site / name).read_bytes()
                self.assertEqual(gzip.decompress((site / (name + ".gz")).read_bytes()), data, name)
                unpacked = subprocess.run(["brotli", "--decompress", "--stdout", str(site / (name + ".br"))],
                                          capture_output=True, check=True).stdout
                self.assertEqual(unpacked, data, name)

            page = (site / "index.html").read_text()
            build = re.search(r'content="([0-9a-f]{16})"', page).group(1)
            files = json.loads(re.search(r"var FILES = (\{.*?\});", page).group(1))
            self.assertIn(f'src="{files["ravok.js"]}"', page)
            self.assertEqual(set(files.values()) & plain, set(files.values()))
            worker = (site / "sw.js").read_text()
            self.assertIn(f"const BUILD = '{build}'", worker)
            manifest = json.loads((site / "manifest.webmanifest").read_text())
            self.assertEqual({(i["sizes"], i["purpose"]) for i in manifest["icons"]},
                             {("32x32", "any"), ("192x192", "any"), ("512x512", "any"),
                              ("512x512", "maskable")})

            # The next build changes the code: its old name and twins go, the rest stays.
            old_code = files["ravok.wasm"]
            self.assertEqual(make(folder, PAGE, code=b"\0asm other code").returncode, 0)
            names = {p.name for p in site.iterdir()}
            self.assertFalse({old_code, old_code + ".br", old_code + ".gz"} & names)
            self.assertIn(files["ravok.data"], names)
            self.assertNotIn(build, (site / "sw.js").read_text())

    def test_a_page_naming_a_file_the_build_has_not_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            done = make(pathlib.Path(tmp), PAGE + '<img src="{{banner.png}}">')
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("{{banner.png}}", done.stderr)


if __name__ == "__main__":
    unittest.main()
