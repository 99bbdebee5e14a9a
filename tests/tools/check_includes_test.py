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
    ("engine/core/CoreToInput.h", '#include "engine/input/Input.h"', "a floor above it"),
    ("engine/render/RenderToPlatform.cpp", '#include "engine/platform/ArKit.h"', "a floor above"),
    ("engine/ui/UiToAnim.h", '#include "engine/anim/Animator.h"', "a floor above it"),
    ("engine/vision/VisionToRender.h", '#include "engine/render/Texture.h"', "a floor above"),
    ("engine/anim/AnimToUi.cpp", '#include "engine/ui/Image.h"', None),
    ("engine/platform/PlatformToVision.cpp", '#include "engine/vision/Tracker.h"', None),
    ("engine/vision/VisionToCore.cpp", '#include "engine/core/Log.h"', None),
    ("engine/draw/DrawToPlatform.cpp", '#include "engine/core/DeviceInfo.h"', None),
    ("engine/gadgets/Unplaced.cpp", '#include "engine/core/Log.h"', "among the floors of engine/"),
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

    def test_help_is_printed_and_nothing_checked(self):
        for flag in ("--help", "-h"):
            with self.subTest(flag=flag):
                run = subprocess.run([sys.executable, str(CHECKER), flag], capture_output=True,
                                     text=True, check=False)
                self.assertEqual(run.returncode, 0)
                self.assertIn("Usage:", run.stdout)
                self.assertNotIn("check-includes:", run.stdout)

    def test_a_root_without_the_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            run = subprocess.run([sys.executable, str(CHECKER), root + "/missing"],
                                 capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 2)
        self.assertIn("holds no engine/ folder", run.stderr)


if __name__ == "__main__":
    unittest.main()
