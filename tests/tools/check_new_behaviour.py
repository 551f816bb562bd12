#!/usr/bin/env python3
"""tools/new-behaviour in a scratch copy of the source: what it refuses leaves the copy as it was;
what it writes is clang-format clean, registers, shows in escape-run --describe and escape-lint's
schema, lints as expected.txt says, and its script fails until the handler is written, then passes.

Only the new sources and the changed register files are compiled (with the build's own commands,
read from ninja), and escape-run and escape-lint are linked again from the build's libraries with
those objects first, so the test costs two compiles and a few links, not a build.

    check_new_behaviour.py --source DIR --build DIR --ninja NINJA --scratch DIR [--clang-format EXE]
"""

import argparse
import json
import os
import pathlib
import shlex
import shutil
import subprocess
import sys

# A layer high up and the lowest one with behaviours, whose code sees only the platform.
CLASSES = [("ScratchBeacon", "puzzles", "tests/puzzles"), ("ScratchChime", "audio", "tests/music")]
NAME, FOLDER = CLASSES[0][:2]
problems = []


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def copy_tree(source, scratch):
    if scratch.exists():
        shutil.rmtree(scratch)
    files = None
    if (source / ".git").exists() and shutil.which("git"):
        out = run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others",
                   "--exclude-standard"])
        if out.returncode == 0:
            files = [f for f in out.stdout.split("\0") if f]
    if files is None:
        files = [str(p.relative_to(source)) for p in source.rglob("*")
                 if p.is_file() and not p.relative_to(source).parts[0].startswith(("build", "."))]
    # The game's art and the fuzz seeds are large and nothing here reads them.
    skip = ("data/Resources/", "tests/fuzz_corpus/", "tests/web/")
    for f in files:
        if f.startswith(skip) or not (source / f).is_file():
            continue
        (scratch / f).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / f, scratch / f)


def snapshot(root):
    return {p: p.read_bytes() for p in root.rglob("*") if p.is_file()}


def build_commands(ninja, build, target):
    out = run([ninja, "-C", str(build), "-t", "commands", target])
    if out.returncode != 0:
        sys.exit(f"ninja -t commands {target}: {out.stderr}")
    return out.stdout.splitlines()


def compile_object(template, source, scratch, cpp, obj):
    """The build's compile command of register_FOLDER.cpp, for `cpp` in the scratch copy."""
    words = shlex.split(template)
    keep = []
    skip_next = False
    for w in words:
        if skip_next:
            skip_next = False
            continue
        if w in ("-MT", "-MF", "-o", "-c"):
            skip_next = True
            continue
        if w == "-MD":
            continue
        keep.append("-I" + str(scratch) if w == "-I" + str(source) else w)
    return keep + ["-o", str(obj), "-c", str(cpp)]


def link(template, objects, exe):
    cmd = template.strip()
    if cmd.startswith(": &&"):
        cmd = cmd[4:]
    if cmd.endswith("&& :"):
        cmd = cmd[:-4]
    words = shlex.split(cmd)
    at = words.index("-o")
    return words[:at] + [str(o) for o in objects] + ["-o", str(exe)] + words[at + 2 :]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--ninja", required=True)
    p.add_argument("--scratch", required=True)
    p.add_argument("--clang-format", default="")
    a = p.parse_args()
    # As given, not resolved: the build's commands spell the source directory as CMake was given it.
    source, build, scratch = (pathlib.Path(os.path.abspath(x))
                              for x in (a.source, a.build, a.scratch))
    tool = scratch / "tools" / "new-behaviour"

    copy_tree(source, scratch)
    before = snapshot(scratch)
    refusals = [
        (["9Lamp", FOLDER], "not a plain C++ identifier"),
        (["Lamp;rm", FOLDER], "not a plain C++ identifier"),
        (["../Lamp", FOLDER], "not a plain C++ identifier"),
        (["class", FOLDER], "is a keyword"),
        (["Password", FOLDER], "already registered"),
        (["Password", "ui"], "already registered"),
        (["GameInfo", FOLDER], "declares a GameInfo already"),
        ([NAME, "platform"], "not a folder with behaviours"),
    ]
    for args, why in refusals:
        out = run([sys.executable, str(tool), *args])
        if out.returncode == 0 or why not in out.stderr:
            problems.append(f"new-behaviour {' '.join(args)}: status {out.returncode}, "
                            f"stderr {out.stderr!r}, expected a refusal: {why}")
    if snapshot(scratch) != before:
        problems.append("a refused command changed the tree")

    for name, folder, _ in CLASSES:
        out = run([sys.executable, str(tool), name, folder])
        if out.returncode != 0:
            sys.exit(f"new-behaviour {name} {folder}: {out.stderr}")
    # A second time: the class is registered now.
    again = run([sys.executable, str(tool), NAME, FOLDER])
    if again.returncode == 0 or "already registered" not in again.stderr:
        problems.append(f"new-behaviour run twice was not refused: {again.stderr!r}")
    written = sorted(str(f.relative_to(scratch)) for f, b in snapshot(scratch).items()
                     if before.get(f) != b)
    print("written or changed:", *written, sep="\n  ")
    cpps = [scratch / folder / f"{name}.cpp" for name, folder, _ in CLASSES]
    generated = [str(scratch / folder / f) for name, folder, _ in CLASSES
                 for f in (f"{name}.h", f"{name}.cpp", f"register_{folder}.cpp")]

    if a.clang_format and not a.clang_format.endswith("NOTFOUND"):
        out = run([a.clang_format, "--dry-run", "--Werror", *generated], cwd=scratch)
        if out.returncode != 0:
            problems.append("clang-format would change the generated code:\n" + out.stderr)

    objdir = scratch / "obj"
    objdir.mkdir()
    commands = {t: build_commands(a.ninja, build, f"app/{t}")
                for t in ("escape-run", "escape-lint")}
    # Each file compiles with the command of its folder's register file.
    templates = {folder: next(c for c in commands["escape-run"]
                              if c.rstrip().endswith(f"{source}/{folder}/register_{folder}.cpp"))
                 for _, folder, _ in CLASSES}
    sources = [(cpp, folder) for cpp, (_, folder, _) in zip(cpps, CLASSES)]
    sources += [(scratch / folder / f"register_{folder}.cpp", folder) for _, folder, _ in CLASSES]
    objects = [objdir / f"{i}-{cpp.stem}.o" for i, (cpp, _) in enumerate(sources)]

    def compile_all(files):
        for (cpp_file, folder), obj in files:
            template = templates[folder]
            out = run(compile_object(template, source, scratch, cpp_file, obj), cwd=build)
            if out.returncode != 0:
                sys.exit(f"compiling {cpp_file.name}:\n{out.stdout}{out.stderr}")

    def link_all():
        exes = {}
        for t, lines in commands.items():
            exes[t] = objdir / t
            line = next(c for c in lines if f"-o app/{t} " in c)
            out = run(link(line, objects, exes[t]), cwd=build)
            if out.returncode != 0:
                sys.exit(f"linking {t}:\n{out.stdout}{out.stderr}")
        return exes

    compile_all(list(zip(sources, objects)))
    exes = link_all()

    out = run([str(exes["escape-run"]), "--describe"])
    classes = {c["name"]: c for c in json.loads(out.stdout)["classes"]}
    schema = run([str(exes["escape-lint"]), "--schema"]).stdout
    json.loads(schema)
    for name, _, _ in CLASSES:
        described = json.dumps(classes.get(name))
        if name not in classes or '"target"' not in described or '"Switch"' not in described:
            problems.append(f"escape-run --describe: {name} with target and Switch missing: "
                            f"{described}")
        if f'"{name}"' not in schema:
            problems.append(f"escape-lint --schema does not name {name}")

    # The lint case: the whole folder lints as expected.txt says, the new line included.
    lint_data = scratch / "tests" / "lint" / "data"
    out = run([str(exes["escape-lint"]), str(lint_data)])
    expected = (scratch / "tests" / "lint" / "expected.txt").read_text()
    if out.stdout != expected:
        problems.append("escape-lint over tests/lint/data differs from expected.txt:\n"
                        + "".join(f"  found {l}\n" for l in out.stdout.splitlines()
                                  if l + "\n" not in expected)
                        + "".join(f"  missing {l}\n" for l in expected.splitlines()
                                  if l + "\n" not in out.stdout))
    for name, folder, _ in CLASSES:
        lower = name.lower()
        if f"scenes/{folder}-{lower}.json: /{name}: {name}.target: error" not in out.stdout:
            problems.append(f"the lint case's error of {name} is missing")

    # Its script through the checker of tests/run, as its folder's tests run it.
    def play(name, tests, status):
        lower = name.lower()
        save = scratch / "save" / lower
        script = scratch / tests / "scripts" / f"{lower}.run"
        out = run(["cmake", f"-DEXE={exes['escape-run']}", f"-DDATA={scratch / tests / 'data'}",
                   f"-DSAVE={save}", f"-DSCRIPT={script}", "-DSTDIN=0",
                   "-P", str(scratch / "tests" / "run" / "check_run.cmake")])
        if (out.returncode == 0) != (status == "passes"):
            problems.append(f"{script.relative_to(scratch)} should {status[:-1]}:\n"
                            f"{out.stdout}{out.stderr[-2000:]}")
        if status == "fails":
            # The checker does not show stdout: the FAIL line, from escape-run itself.
            out = run([str(exes["escape-run"]), "--data", str(scratch / tests / "data"),
                       "--save-dir", str(save), "--scene", lower, "--script", str(script)],
                      stdin=subprocess.DEVNULL)
            if f"FAIL line 5: expected #{lower}-target active, found inactive" not in out.stdout:
                problems.append(f"{script.relative_to(scratch)} fails otherwise than on its "
                                f"target:\n{out.stdout}{out.stderr[-2000:]}")

    for name, _, tests in CLASSES:
        play(name, tests, "fails")

    # The handler the source suggests, then the scripts pass.
    stub = "    // target->set_active(true);"
    for cpp in cpps:
        text = cpp.read_text()
        if stub not in text:
            sys.exit(f"{cpp.name} lacks the suggested handler line")
        cpp.write_text(text.replace(stub, stub.replace("// ", "")))
    compile_all(list(zip(sources, objects))[: len(cpps)])
    exes = link_all()
    for name, _, tests in CLASSES:
        play(name, tests, "passes")

    if problems:
        sys.exit("\n".join(problems) + f"\n(scratch copy kept in {scratch})")
    shutil.rmtree(scratch)
    print("new-behaviour: ok")


if __name__ == "__main__":
    main()
