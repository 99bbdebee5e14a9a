#!/usr/bin/python3
"""Fails when an include points the wrong way between the layers of the tree.

The tree is built in floors: shell -> content -> game -> engine. Inside engine/ the folders
stand in a declared order of floors, and a folder includes only the floors below it. Inside
game/ the floor (what every mode shares) includes no mode, and a mode includes neither the roof
(the game controller, the state machine, the states and the menu) nor another mode's internals.
Library headers appear only in the files that wrap the library, so a change of library stays in
one place. Each fault is printed as FILE:LINE: what is wrong.

Usage: scripts/check-includes.py [ROOT]   (ROOT defaults to the repository holding this file)
"""
import fnmatch
import pathlib
import re
import sys

SOURCE_FOLDERS = ("engine", "game", "content", "shell")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

# Which top floors a floor may include (its own floor always).
FLOORS = {
    "engine": set(),
    "game": {"engine"},
    "content": {"game", "engine"},
    "shell": {"content", "game", "engine"},
}

# The floors of engine/, lowest first: a folder includes only the folders below it. What a
# lower floor needs of a higher one is an interface of its own that the higher one implements
# (the frame loop snapshots a FrameInput, the world renderer draws a CameraBackdrop and
# ParticleRenderers, a Selectable raises PressChanged for whatever plays its press).
ENGINE_FLOORS = [
    "engine/math",      # thin helpers over GLM
    "engine/core",      # objects, scenes, the frame loop, tasks, time, log, services, the device
    "engine/vision",    # the image-target tracker: pure computation on camera frames
    "engine/input",     # touches, pointer, keys, gestures
    "engine/storage",   # settings store, files, folders
    "engine/render",    # cameras, sprites, textures, pictures, the render device, the world
    "engine/net",       # web requests (pictures among them), reachability
    "engine/ui",        # canvas widgets and the UI's event system
    "engine/anim",      # animators (of the world and of widgets), audio, particle systems
    "engine/physics",   # point tests, rays, colliders
    "engine/platform",  # platform services and their simulations: location, AR kit, gallery, ...
    "engine/draw",      # what draws widgets and whole screens through the render device
]


def engine_fault(folder: str, target_folder: str):
    """What is wrong with an include from one folder of engine/ into another, or None."""
    for name in (folder, target_folder):
        if name not in ENGINE_FLOORS:
            return (f"{name}/ has no place among the floors of engine/ in "
                    f"scripts/check-includes.py")
    if ENGINE_FLOORS.index(target_folder) > ENGINE_FLOORS.index(folder):
        return f"{folder}/ must not include {target_folder}/, a floor above it"
    return None

# The folders of game/. The floor includes only the floor. The services - the event server's
# client and the destinations - live for the whole run; the modes a player plays consult them,
# and they include no played mode. A played mode includes no other one: what two modes share
# goes down to the floor. Only the roof sees every folder.
GAME_FLOOR = {"game/common", "game/device"}
GAME_SERVICES = {"game/server", "game/geo"}
GAME_MODES = {"game/hunt", "game/capture", "game/photo", "game/cave"}
GAME_ROOF = "game/app"


def game_fault(folder: str, target_folder: str):
    """What is wrong with an include from one folder of game/ into another, or None."""
    known = GAME_FLOOR | GAME_SERVICES | GAME_MODES | {GAME_ROOF}
    for name in (folder, target_folder):
        if name not in known:
            return f"{name}/ has no place among the folders of game/ in scripts/check-includes.py"
    if folder == target_folder or folder == GAME_ROOF or target_folder in GAME_FLOOR:
        return None
    if folder in GAME_FLOOR:
        return f"the floor of game/ ({folder}/) must not include {target_folder}/"
    if target_folder == GAME_ROOF:
        return f"{folder}/ must not include the roof of game/ ({GAME_ROOF}/)"
    if target_folder in GAME_MODES:
        return (f"{folder}/ must not include another mode ({target_folder}/); what both use "
                f"belongs on the floor")
    return None


# Library headers and the only files (globs) that may include them. The shells own their
# window and event loop, so they may use SDL directly.
LIBRARIES = {
    "SDL": (re.compile(r"^SDL2?/|^SDL[_.]"),
            ["engine/render/*.cpp", "engine/draw/*.cpp", "shell/*"]),
    "libcurl": (re.compile(r"^curl/"), ["engine/net/WebTransport.cpp"]),
    "SQLite": (re.compile(r"^sqlite3\.h$"), ["engine/storage/SettingsStore.cpp"]),
    "PCRE2": (re.compile(r"^pcre2\.h$"), ["game/server/EmailPattern.cpp"]),
    "utf8proc": (re.compile(r"^utf8proc\.h$"), ["game/server/EmailPattern.cpp"]),
    "pugixml": (re.compile(r"^pugixml\.hpp$"),
                ["engine/platform/ArKit.cpp", "engine/platform/GpxTrack.cpp",
                 "engine/platform/TargetDataset.cpp"]),
    "cpp-httplib": (re.compile(r"^httplib\.h$"), []),
    "libpng": (re.compile(r"^png\.h$"), ["engine/render/*.cpp"]),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path: str) -> str:
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def faults_in(root: pathlib.Path, relative: str):
    floor = relative.split("/")[0]
    folder = folder_of(relative)
    text = (root / relative).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quote, target = match.groups()
        where = f"{relative}:{number}"
        target_floor = target.split("/")[0]
        if quote == '"' and target_floor in FLOORS and target_floor != floor:
            if target_floor not in FLOORS[floor]:
                yield f"{where}: {floor}/ must not include {target_floor}/ ({target})"
                continue
        if quote == '"' and target_floor == floor:
            target_folder = folder_of(target)
            if floor == "engine" and (fault := engine_fault(folder, target_folder)):
                yield f"{where}: {fault} ({target})"
            if floor == "game" and (fault := game_fault(folder, target_folder)):
                yield f"{where}: {fault} ({target})"
        if quote == "<":
            for library, (pattern, wrappers) in LIBRARIES.items():
                if pattern.search(target) and not any(
                        fnmatch.fnmatch(relative, glob) for glob in wrappers):
                    yield (f"{where}: {library} header <{target}> outside the files that wrap "
                           f"it ({', '.join(wrappers) or 'none: tests and tools only'})")


def main() -> int:
    if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(sys.argv) > 2:
        print("check-includes: one argument at most, the repository's root (see --help)",
              file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    if not (root / "engine").is_dir():
        print(f"check-includes: {root} holds no engine/ folder (see --help)", file=sys.stderr)
        return 2
    faults = []
    for top in SOURCE_FOLDERS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                faults.extend(faults_in(root, path.relative_to(root).as_posix()))
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-includes: {len(faults)} include(s) point the wrong way", file=sys.stderr)
        return 1
    print("check-includes: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
