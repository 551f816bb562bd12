#!/usr/bin/env python3
"""tools/new-behaviour in a scratch copy of the source: what it refuses leaves the copy as it was;
what it writes is clang-format clean, registers, shows in escape-run --describe and escape-lint's
schema, lints as expected.txt says, and its script fails until the handler is written, then passes.

Only the new source and the changed register file are compiled (with the build's own commands,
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

NAME, FOLDER = "ScratchBeacon", "puzzles"
LOWER = NAME.lower()
problems = []


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def copy_tree(source, scratch):
    if scratch.exists():
        shutil.rmtree(scratch)
    files = None
    if (source / ".git").exists() and shutil.which("git"):
        out = run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others", "--exclude-standard"])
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


def link(template, target, objects, exe):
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
    source, build, scratch = (pathlib.Path(x).resolve() for x in (a.source, a.build, a.scratch))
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
        ([NAME, "platform"], "not a folder with behaviours"),
    ]
    for args, why in refusals:
        out = run([sys.executable, str(tool), *args])
        if out.returncode == 0 or why not in out.stderr:
            problems.append(f"new-behaviour {' '.join(args)}: status {out.returncode}, "
                            f"stderr {out.stderr!r}, expected a refusal: {why}")
    if snapshot(scratch) != before:
        problems.append("a refused command changed the tree")

    out = run([sys.executable, str(tool), NAME, FOLDER])
    if out.returncode != 0:
        sys.exit(f"new-behaviour {NAME} {FOLDER}: {out.stderr}")
    # A second time: the class is registered now.
    again = run([sys.executable, str(tool), NAME, FOLDER])
    if again.returncode == 0 or "already registered" not in again.stderr:
        problems.append(f"new-behaviour run twice was not refused: {again.stderr!r}")
    written = sorted(str(f.relative_to(scratch)) for f, b in snapshot(scratch).items()
                     if before.get(f) != b)
    print("written or changed:", *written, sep="\n  ")
    header, cpp = scratch / FOLDER / f"{NAME}.h", scratch / FOLDER / f"{NAME}.cpp"
    register = scratch / FOLDER / f"register_{FOLDER}.cpp"

    if a.clang_format and not a.clang_format.endswith("NOTFOUND"):
        out = run([a.clang_format, "--dry-run", "--Werror", str(header), str(cpp), str(register)],
                  cwd=scratch)
        if out.returncode != 0:
            problems.append("clang-format would change the generated code:\n" + out.stderr)

    objdir = scratch / "obj"
    objdir.mkdir()
    commands = {t: build_commands(a.ninja, build, f"app/{t}") for t in ("escape-run", "escape-lint")}
    template = next(c for c in commands["escape-run"]
                    if c.rstrip().endswith(f"{source}/{FOLDER}/register_{FOLDER}.cpp"))
    objects = [objdir / f"{NAME}.o", objdir / "register.o"]

    def compile_all(files):
        for cpp_file, obj in files:
            out = run(compile_object(template, source, scratch, cpp_file, obj), cwd=build)
            if out.returncode != 0:
                sys.exit(f"compiling {cpp_file.name}:\n{out.stdout}{out.stderr}")

    def link_all():
        exes = {}
        for t, lines in commands.items():
            exes[t] = objdir / t
            line = next(c for c in lines if f"-o app/{t} " in c)
            out = run(link(line, t, objects, exes[t]), cwd=build)
            if out.returncode != 0:
                sys.exit(f"linking {t}:\n{out.stdout}{out.stderr}")
        return exes

    compile_all([(cpp, objects[0]), (register, objects[1])])
    exes = link_all()

    out = run([str(exes["escape-run"]), "--describe"])
    classes = {c["name"]: c for c in json.loads(out.stdout)["classes"]}
    described = json.dumps(classes.get(NAME))
    if NAME not in classes or '"target"' not in described or '"Switch"' not in described:
        problems.append(f"escape-run --describe: {NAME} with target and Switch missing: {described}")

    out = run([str(exes["escape-lint"]), "--schema"])
    if f'"{NAME}"' not in out.stdout or "target" not in out.stdout:
        problems.append(f"escape-lint --schema does not name {NAME}")
    json.loads(out.stdout)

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
    if f"scenes/{FOLDER}-{LOWER}.json: /{NAME}: {NAME}.target: error" not in out.stdout:
        problems.append("the lint case's error is missing")

    fixture = scratch / "tests" / FOLDER / "data"
    script = scratch / "tests" / FOLDER / "scripts" / f"{LOWER}.run"

    def play():
        save = scratch / "save"
        shutil.rmtree(save, ignore_errors=True)
        save.mkdir()
        return run([str(exes["escape-run"]), "--data", str(fixture), "--save-dir", str(save),
                    "--scene", LOWER, "--script", str(script)], stdin=subprocess.DEVNULL)

    out = play()
    if out.returncode != 1 or f"#{LOWER}-target" not in out.stdout:
        problems.append(f"the script as generated: status {out.returncode}, stdout {out.stdout!r}"
                        ", expected a FAIL on its target")

    # The handler the source suggests, then the script passes.
    text = cpp.read_text()
    stub = '    // target->set_active(true);'
    if stub not in text:
        sys.exit(f"{cpp.name} lacks the suggested handler line")
    cpp.write_text(text.replace(stub, stub.replace("// ", "")))
    compile_all([(cpp, objects[0])])
    exes = link_all()
    out = play()
    if out.returncode != 0 or out.stdout:
        problems.append(f"the script after the handler: status {out.returncode}, "
                        f"stdout {out.stdout!r}, stderr {out.stderr[-2000:]!r}")

    if problems:
        sys.exit("\n".join(problems) + f"\n(scratch copy kept in {scratch})")
    shutil.rmtree(scratch)
    print("new-behaviour: ok")


if __name__ == "__main__":
    main()
