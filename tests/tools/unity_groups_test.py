#!/usr/bin/env python3
"""Checks cmake/UnityGroups.py: files that would clash as one compile are
kept in different batches, files that would not share one.

  python3 tests/tools/unity_groups_test.py cmake/UnityGroups.py
"""
import os
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]

# Each case: the files (name, text) of one target, in order, and whether the
# first two may share a batch.
CASES = [
    ("different local names", [
        ("a.cpp", "namespace {\nint Twice(int x) { return 2 * x; }\n}\nint A() { return Twice(1); }\n"),
        ("b.cpp", "namespace {\nint Thrice(int x) { return 3 * x; }\n}\nint B() { return Thrice(1); }\n"),
    ], True),
    ("the same name in two unnamed namespaces", [
        ("a.cpp", "namespace {\nint Scale(int x) { return 2 * x; }\n}\n"),
        ("b.cpp", "namespace {\nint Scale(long x) { return 3 * x; }\n}\n"),
    ], False),
    ("the same name, one in a namespace inside the unnamed one", [
        ("a.cpp", "namespace {\nnamespace detail {\nstruct Row {};\n}\n}\n"),
        ("b.cpp", "namespace {\nstruct Row { int n; };\n}\n"),
    ], False),
    ("the same static function", [
        ("a.cpp", "static bool Held() { return true; }\n"),
        ("b.cpp", "namespace ui {\nstatic bool Held() { return false; }\n}\n"),
    ], False),
    ("the same const at namespace scope", [
        ("a.cpp", "namespace ui {\nconstexpr int kPad = 2;\n}\n"),
        ("b.cpp", "namespace ui {\nconst int kPad = 3;\n}\n"),
    ], False),
    ("the same type at namespace scope", [
        ("a.cpp", "namespace ui {\nstruct Probe { int a; };\n}\n"),
        ("b.cpp", "namespace ui {\nclass Probe : public Base {\n};\n}\n"),
    ], False),
    ("a local name the other file defines for all", [
        ("a.cpp", "namespace {\nstd::string Trim(const std::string& s) { return s; }\n}\n"),
        ("b.cpp", "std::string Trim(const std::string& text) { return text; }\n"),
    ], False),
    ("a local name a header of the other file declares", [
        ("a.cpp", "namespace {\nint MonthDays(int m) { return m; }\n}\n"),
        ("b.cpp", '#include "dates/Days.h"\nint B() { return 1; }\n'),
        ("dates/Days.h", "#pragma once\n#include \"Inner.h\"\n"),
        ("dates/Inner.h", "#pragma once\nint MonthDays(int month);\n"),
    ], False),
    ("a type in one file's headers, a variable of that name in the other's", [
        ("a.cpp", '#include "util/Folder.h"\nvoid A() { Folder f; }\n'),
        ("b.cpp", '#include "app/Start.h"\nvoid B() { Folder[0] = 0; }\n'),
        ("util/Folder.h", "#pragma once\nclass Folder {\n public:\n  Folder();\n};\n"),
        ("app/Start.h", "#pragma once\nextern char Folder[260];\n"),
    ], False),
    ("a type and a variable of one name, both known to the other file", [
        ("a.cpp", '#include "util/Folder.h"\nvoid A() { Folder f; }\n'),
        ("b.cpp", '#include "util/Folder.h"\n#include "app/Start.h"\nvoid B() { class Folder f; }\n'),
        ("util/Folder.h", "#pragma once\nclass Folder {\n public:\n  Folder();\n};\n"),
        ("app/Start.h", "#pragma once\nextern char Folder[260];\n"),
    ], False),
    ("a class declared ahead in one header, defined in the other's", [
        ("a.cpp", '#include "Ahead.h"\nvoid A(const Pane&) {}\n'),
        ("b.cpp", '#include "Pane.h"\nvoid B() { Pane p; }\n'),
        ("Ahead.h", "#pragma once\nclass Pane;\nstruct Tab;\n"),
        ("Pane.h", "#pragma once\nclass Pane {\n  int x;\n};\nstruct Tab : Base {};\n"),
    ], True),
    ("a destructor and an unnamed enum name no variable", [
        ("a.cpp", '#include "W.h"\nPane::~Pane() {}\nenum : WORD { kFirst = 1 };\n'),
        ("b.cpp", '#include "W.h"\nvoid B() { WORD w = 0; Pane* p = nullptr; }\n'),
        ("W.h", "#pragma once\ntypedef unsigned short WORD;\nclass Pane;\n"),
    ], True),
    ("a macro left defined that the other file names", [
        ("a.cpp", "#define LIMIT 4\nint A() { return LIMIT; }\n"),
        ("b.cpp", "int B(int LIMIT) { return LIMIT; }\n"),
    ], False),
    ("a macro undefined again", [
        ("a.cpp", "#define LIMIT 4\nint A() { return LIMIT; }\n#undef LIMIT\n"),
        ("b.cpp", "int B(int LIMIT) { return LIMIT; }\n"),
    ], True),
    ("different using-directives", [
        ("a.cpp", "using namespace ui;\nint A() { return 1; }\n"),
        ("b.cpp", "int B() { return 2; }\n"),
    ], False),
    ("a pragma", [
        ("a.cpp", "#pragma GCC diagnostic ignored \"-Wshadow\"\nint A() { return 1; }\n"),
        ("b.cpp", "int B() { return 2; }\n"),
    ], False),
    ("a function template's body ends its statement", [
        ("a.cpp", "namespace {\ntemplate <int N> void Copy(char (&f)[N]) { f[0] = 0; }\n"
                  "int Days(int m) { return m; }\n}\n"),
        ("b.cpp", "namespace {\nint Days(int m) { return m + 1; }\n}\n"),
    ], False),
    ("names in comments, strings and member definitions", [
        ("a.cpp", "// static int Width();\nconst char* kText = \"static int Width()\";\n"
                  "int Box::Width() const { return 1; }\n"),
        ("b.cpp", "namespace {\nint Width() { return 2; }\n}\n"),
    ], True),
    ("a test macro in an unnamed namespace", [
        ("a.cpp", "namespace {\nTEST_F(Rows, Sorted) { EXPECT_TRUE(true); }\n}\n"),
        ("b.cpp", "namespace {\nTEST_F(Cols, Sorted) { EXPECT_TRUE(true); }\n}\n"),
    ], True),
]


def groups(folder, files, lines=3000):
    paths = [os.path.join(folder, name) for name, _ in files if name.endswith(".cpp")]
    out = subprocess.run([sys.executable, SCRIPT, str(lines), folder] + paths, check=True, capture_output=True,
                         text=True).stdout.split()
    return out


failures = 0
for title, files, together in CASES:
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files:
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        g = groups(folder, files)
        if (g[0] == g[1]) != together:
            failures += 1
            print(f"FAILED: {title}: batches {g[:2]}, expected {'one' if together else 'two'}")

# The line budget closes a batch.
with tempfile.TemporaryDirectory() as folder:
    files = [(f"f{i}.cpp", f"int F{i}() {{ return {i}; }}\n" * 10) for i in range(6)]
    for name, text in files:
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    g = groups(folder, files, lines=25)
    if g != ["0", "0", "1", "1", "2", "2"]:
        failures += 1
        print(f"FAILED: line budget: batches {g}")

if failures:
    sys.exit(1)
print(f"{len(CASES) + 1} cases passed")
