#!/usr/bin/env python3
"""Runs every command and builds every code example of README.md, as a reader would, from the
project root after the build command.

The README writes each in a fenced block named for its language:
  sh     commands, run as one script by bash in the project root (a line ending in a
         backslash goes on on the next); a command run elsewhere is named in NOT_RUN, with why;
  java   a compilation unit, compiled against the jar (and run, when it has a main method);
  cpp, c a program, compiled and linked against the installed registry library, and run;
  cmake  lines of a CMakeLists.txt, configured with a project and a program around them;
  xml    well-formed XML; text: output shown, nothing to check.
A block right after the line "<!-- file: PATH -->" shows that file of the tree, which it must
equal; a command may then use the file.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.dom.minidom
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
README = ROOT / "README.md"
JAR = ROOT / "build/linux/out/Duz64Izu221.jar"
INSTALL = ROOT / "build/install-linux"

# Commands the check does not run, with the reason.
NOT_RUN = {
    "bash scripts/build.sh": "the build command, run before this check (or the test command's builds)",
    "bash scripts/test.sh": "the test command, which runs this check",
    "bash scripts/differential-long.sh": "a long run, apart from the test command",
    "bash scripts/bench.sh": "the benchmarks, never part of the test command",
}
LANGUAGES = {"sh", "java", "cpp", "c", "cmake", "xml", "text"}


def blocks(text):
    """Each fenced block: (line number, language, body, file it shows or None)."""
    lines = text.split("\n")
    found, i, shown = [], 0, None
    while i < len(lines):
        marker = re.fullmatch(r"<!-- file: (\S+) -->", lines[i].strip())
        if marker:
            shown = marker.group(1)
            i += 1
            continue
        fence = re.fullmatch(r"( *)```(\w*)", lines[i])
        if fence:
            indent, language, start = fence.group(1), fence.group(2), i + 1
            end = lines.index(indent + "```", start)
            body = "".join(line[len(indent):] + "\n" for line in lines[start:end])
            found.append((start, language, body, shown))
            i, shown = end + 1, None
            continue
        if lines[i].startswith("    ") and (i == 0 or not lines[i - 1].strip()):
            found.append((i + 1, "indented", lines[i], None))
        shown = None if lines[i].strip() else shown
        i += 1
    return found


def script(body):
    """The block's commands as one script, without those it does not run."""
    lines = [c.strip() for c in re.sub(r"\\\n", " ", body).split("\n") if c.strip()]
    return "\n".join(line for line in lines if line not in NOT_RUN)


def run(argv, cwd, env=None, what=""):
    done = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{what or argv[0]} exited with {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


def check_java(body, scratch):
    package = re.search(r"^package ([\w.]+);", body, re.M)
    name = re.search(r"^public (?:final )?class (\w+)", body, re.M).group(1)
    folder = scratch / "src"
    folder.mkdir(parents=True, exist_ok=True)
    source = folder / f"{name}.java"
    source.write_text(body)
    classes = scratch / "classes"
    run(["javac", "-Xlint:all", "-Werror", "-cp", str(JAR), "-d", str(classes), str(source)], scratch)
    if "static void main(" in body:
        main = f"{package.group(1)}.{name}" if package else name
        run(["java", "-cp", f"{JAR}{os.pathsep}{classes}", main], scratch)


def check_native(body, language, scratch):
    source = scratch / f"app.{language}"
    source.write_text(body)
    env = dict(os.environ, PKG_CONFIG_PATH=str(INSTALL / "lib/pkgconfig"))
    flags = run(["pkg-config", "--cflags", "--libs", "duz64izu221"], scratch, env).split()
    compiler = ["g++", "-std=c++20"] if language == "cpp" else ["gcc", "-std=c11"]
    run(compiler + ["-Wall", "-Werror", str(source), *flags, "-o", str(scratch / "app")], scratch, env)
    run([str(scratch / "app")], scratch)


def check_cmake(body, scratch):
    (scratch / "app.cpp").write_text("#include <Duz64Izu221/registry_lib.h>\n"
                                     "int main() { return regKeyExists(nullptr, nullptr, nullptr, nullptr) == 0; }\n")
    (scratch / "CMakeLists.txt").write_text("cmake_minimum_required(VERSION 3.25)\nproject(app CXX)\n"
                                            "add_executable(app app.cpp)\n" + body)
    run(["cmake", "-S", str(scratch), "-B", str(scratch / "build"), f"-DCMAKE_PREFIX_PATH={INSTALL}"], scratch)
    run(["cmake", "--build", str(scratch / "build")], scratch)


def check_commands(body, home):
    # A home of its own, so what the commands keep there (Maven's repository) stays out of the
    # user's.
    env = dict(os.environ, HOME=str(home))
    commands = script(body)
    if commands:
        run(["bash", "-euo", "pipefail", "-c", commands], ROOT, env, commands)


def main():
    failures, checked = [], 0
    run(["cmake", "--install", str(ROOT / "build/linux"), "--prefix", str(INSTALL)], ROOT)
    with tempfile.TemporaryDirectory(prefix="readme-") as temporary:
        home = Path(temporary) / "home"
        home.mkdir()
        for number, (line, language, body, shown) in enumerate(blocks(README.read_text())):
            scratch = Path(temporary) / f"block{number}"
            scratch.mkdir()
            try:
                if language == "indented":
                    raise RuntimeError("an indented block: fence it and name its language")
                if language not in LANGUAGES:
                    raise RuntimeError(f"a block of unknown language '{language}'")
                if shown and (ROOT / shown).read_text() != body:
                    raise RuntimeError(f"differs from {shown}")
                if language == "sh":
                    check_commands(body, home)
                elif language == "java":
                    check_java(body, scratch)
                elif language in ("cpp", "c"):
                    check_native(body, language, scratch)
                elif language == "cmake":
                    check_cmake(body, scratch)
                elif language == "xml":
                    xml.dom.minidom.parseString(body)
                checked += 1
            except (RuntimeError, OSError, ValueError, AttributeError) as error:
                failures.append(f"README.md:{line}: {error}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"README: {checked} blocks checked, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
