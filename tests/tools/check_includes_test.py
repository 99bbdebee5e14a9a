#!/usr/bin/python3
"""The include check on a small tree with one include per file: each wrong arrow is reported
with its file and line, and every allowed one passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes.py"

# (file, the one line it holds, the words of its fault or None when the include is allowed)
CASES = [
    ("game/common/FloorToMode.h", '#include "game/hunt/HuntScene.h"', "the floor of game/"),
    ("game/device/FloorToService.h", '#include "game/geo/LatLon.h"', "the floor of game/"),
    ("game/common/FloorToFloor.h", '#include "game/device/ChangeQuality.h"', None),
    ("game/hunt/ModeToRoof.cpp", '#include "game/app/GameController.h"', "the roof of game/"),
    ("game/hunt/ModeToMode.cpp", '#include "game/capture/Shooting.h"', "another mode"),
    ("game/photo/ModeToFloor.cpp", '#include "game/common/GameFlow.h"', None),
    ("game/hunt/ModeToService.cpp", '#include "game/geo/DestinationController.h"', None),
    ("game/server/ServiceToMode.cpp", '#include "game/capture/Target.h"', "another mode"),
    ("game/geo/ServiceToService.cpp", '#include "game/server/WebConnection.h"', None),
    ("game/server/ServiceToRoof.cpp", '#include "game/app/StateMachine.h"', "the roof of game/"),
    ("game/app/RoofToMode.cpp", '#include "game/cave/CaveManager.h"', None),
    ("game/misc/Unplaced.cpp", '#include "game/common/Character.h"', "has no place"),
    ("game/hunt/GameToContent.cpp", '#include "content/Scenes.h"', "must not include content/"),
    ("engine/core/CoreToNet.cpp", '#include "engine/net/WebRequest.h"', "engine/core/ must not"),
    ("game/hunt/Library.cpp", "#include <sqlite3.h>", "SQLite header"),
]


class CheckIncludesTest(unittest.TestCase):
    def test_each_wrong_arrow_is_named_with_its_file_and_line(self):
        with tempfile.TemporaryDirectory() as root:
            for name, line, _ in CASES:
                path = pathlib.Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text("// one include\n" + line + "\n")
            run = subprocess.run([sys.executable, str(CHECKER), root], capture_output=True,
                                 text=True, check=False)
        reported = {line.split(": ", 1)[0]: line for line in run.stdout.splitlines()}
        for name, _, fault in CASES:
            with self.subTest(file=name):
                if fault is None:
                    self.assertNotIn(f"{name}:2", reported)
                else:
                    self.assertIn(f"{name}:2", reported)
                    self.assertIn(fault, reported[f"{name}:2"])
        self.assertEqual(len(reported), sum(1 for *_, fault in CASES if fault))
        self.assertEqual(run.returncode, 1)


if __name__ == "__main__":
    unittest.main()
