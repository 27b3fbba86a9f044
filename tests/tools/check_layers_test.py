#!/usr/bin/env python3
"""tools/check-layers.py on small trees: it must reject what crosses the layers, not only pass."""

import argparse
import os
import shutil
import subprocess
import sys

LOW = "quorvel_library(qv_low SOURCES Low.cpp)\n"
HIGH = "quorvel_library(qv_high SOURCES High.cpp DEPS qv_low)\n"
TOP = "quorvel_library(qv_top SOURCES Top.cpp DEPS qv_high)\n"
PROGRAM = "add_executable(prog main.cpp)\ntarget_link_libraries(prog PRIVATE qv_low)\n"

# (case, files, expected exit status, text the report must hold)
CASES = [
    ("a layer may use the layers below it, also through another library",
     {"low/CMakeLists.txt": LOW, "low/Low.cpp": '#include "low/Low.h"\n', "low/Low.h": "",
      "high/CMakeLists.txt": HIGH, "high/High.cpp": '#include "low/Low.h"\n',
      "top/CMakeLists.txt": TOP, "top/Top.cpp": '#include "low/Low.h"\n#include <vector>\n'},
     0, "every include stays"),
    ("a header of a layer above",
     {"low/CMakeLists.txt": LOW, "low/Low.h": '#include "high/High.h"\n',
      "high/CMakeLists.txt": HIGH, "high/High.h": ""},
     1, 'low/Low.h: qv_low includes "high/High.h" of qv_high'),
    ("a program includes what it does not link",
     {"low/CMakeLists.txt": LOW, "high/CMakeLists.txt": HIGH, "high/High.h": "",
      "app/CMakeLists.txt": PROGRAM, "app/main.cpp": '#include "high/High.h"\n'},
     1, 'app/main.cpp: prog includes "high/High.h"'),
    ("a Qt header in a library that does not link Qt",
     {"low/CMakeLists.txt": LOW, "low/Low.cpp": "#include <QString>\n"},
     1, "qv_low includes <QString> but does not link Qt"),
    ("a Qt module header in a library that does not link Qt",
     {"low/CMakeLists.txt": LOW, "low/Low.h": "#include <QtWidgets>\n"},
     1, "qv_low includes <QtWidgets> but does not link Qt"),
    ("a header of the tests",
     {"low/CMakeLists.txt": LOW, "low/Low.cpp": '#include "tests/Fake.h"\n', "tests/Fake.h": ""},
     1, 'includes "tests/Fake.h", which no library owns'),
    ("a library's file in a folder below its own is checked too",
     {"low/CMakeLists.txt": "quorvel_library(qv_low SOURCES part/Part.h)\n",
      "low/part/Part.h": "#include <QString>\n"},
     1, "low/part/Part.h: qv_low includes <QString>"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    script = os.path.join(args.source, "tools", "check-layers.py")
    failures = 0
    for number, (case, files, status, text) in enumerate(CASES):
        root = os.path.join(args.work, f"check_layers_{number}")
        shutil.rmtree(root, ignore_errors=True)
        for path, content in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(content)
        run = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
        report = run.stdout + run.stderr
        if run.returncode != status or text not in report:
            failures += 1
            print(f"FAIL {case}: status {run.returncode}, report:\n{report}")
        else:
            print(f"ok   {case}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
