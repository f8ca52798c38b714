#!/usr/bin/env python3
"""Writes the seam census of the test build: every hook a subsystem offers to a later
one, found in the headers, with a line of C++ that tells whether it is filled.

A seam is a member of a hook record (a struct or class reached through an accessor
without arguments: `cPaintToolHooks& PaintToolHooks();`, `static cSeams& Seams();`)
whose type is a std::function, an alias of one, or a function pointer; or an accessor
that answers a std::function itself (`EditBarPaletteMaker& EditBarPaletteFactory();`).

usage: gen_seam_census.py --root <source dir> --out <file.cpp> <folder>...
"""
import argparse
import os
import re
import sys

IDENT = r"[A-Za-z_]\w*"


def strip_comments_and_strings(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        elif c == "#":
            # Preprocessor lines (with their continuations) are no declarations.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    j = n
                    break
                if text[k - 1] == "\\":
                    j = k + 1
                    continue
                j = k
                break
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def split_top(body, sep):
    """Splits at sep outside (), <>, {} and []."""
    parts, depth, cur = [], 0, []
    for c in body:
        if c in "(<{[":
            depth += 1
        elif c in ")>}]":
            depth -= 1
        if c == sep and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    parts.append("".join(cur))
    return parts


class Scope:
    def __init__(self, kind, name, start):
        self.kind, self.name, self.start = kind, name, start


def parse(text):
    """Yields (scope path, statement) for each statement at namespace or class level,
    and (scope path, kind, name, body) for each class body."""
    statements, classes = [], []
    stack = []  # Scope
    cur = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "{":
            head = "".join(cur).strip()
            cur = []
            m_ns = re.match(r"^(?:inline\s+)?namespace\s*(" + IDENT + r")?\s*$", head)
            m_cls = re.search(r"(?:^|[\s;])(struct|class)\s+(?:\[\[[^\]]*\]\]\s*)?(" + IDENT + r")(?:\s+final)?\s*(?::[^{]*)?$", head)
            if m_ns:
                stack.append(Scope("namespace", m_ns.group(1) or "", i))
            elif m_cls and "(" not in head.split(m_cls.group(2))[0][-1:] and not head.startswith("enum"):
                stack.append(Scope("class", m_cls.group(2), i))
            else:
                # A function body, an initialiser or an enum: skipped whole.
                depth, j = 1, i + 1
                while j < n and depth:
                    if text[j] == "{":
                        depth += 1
                    elif text[j] == "}":
                        depth -= 1
                    j += 1
                # An initialiser belongs to the statement it is in.
                if head and not re.search(r"\)\s*(const\s*)?(override\s*)?(noexcept\s*)?$", head):
                    cur = [head, " {}"]
                i = j
                continue
            i += 1
            continue
        if c == "}":
            if stack:
                scope = stack.pop()
                if scope.kind == "class":
                    classes.append(([s.name for s in stack], scope.name, text[scope.start + 1:i]))
            cur = []
            i += 1
            continue
        if c == ";":
            statement = "".join(cur).strip()
            if statement:
                statements.append(([(s.kind, s.name) for s in stack], statement))
            cur = []
            i += 1
            continue
        if c == ":" and stack and stack[-1].kind == "class":
            tail = "".join(cur).strip()
            if tail in ("public", "private", "protected"):
                cur = []
                i += 1
                continue
        cur.append(c)
        i += 1
    return statements, classes


def class_members(body):
    """The top-level statements of a class body, nested bodies left out."""
    out, depth, cur = [], 0, []
    for c in body:
        if c == "{":
            depth += 1
            continue
        if c == "}":
            depth -= 1
            if depth == 0:
                cur.append(" {} ")
            continue
        if depth:
            continue
        if c == ";":
            out.append("".join(cur).strip())
            cur = []
        else:
            cur.append(c)
    return [re.sub(r"^(public|private|protected)\s*:\s*", "", s) for s in out]


def seam_members(statements, function_aliases):
    names = []
    for st in statements:
        st = re.sub(r"\s+", " ", st).strip()
        if not st or st.startswith(("using ", "typedef ", "friend ", "static_assert", "enum ")):
            continue
        if st.startswith("static ") or "(" in st.split("std::function")[0] and "(*" not in st:
            if not re.search(r"\(\s*\*", st):
                continue
        m = re.match(r"^(?:mutable\s+)?std::function\s*<", st)
        if m:
            # The names after the closing bracket, comma separated, each maybe with a value.
            depth, j = 1, m.end()
            while j < len(st) and depth:
                depth += {"<": 1, ">": -1}.get(st[j], 0)
                j += 1
            for part in split_top(st[j:], ","):
                name = re.match(r"\s*(" + IDENT + r")", part)
                if name:
                    names.append(name.group(1))
            continue
        m = re.match(r"^.*?\(\s*\*\s*(" + IDENT + r")\s*\)\s*\(", st)
        if m and "=" not in st.split("(")[0]:
            names.append(m.group(1))
            continue
        m = re.match(r"^(?:mutable\s+)?((?:" + IDENT + r"::)*(" + IDENT + r"))\s+(.*)$", st)
        if m and m.group(2) in function_aliases:
            for part in split_top(m.group(3), ","):
                name = re.match(r"\s*(" + IDENT + r")\s*(=.*|\{\s*\})?\s*$", part)
                if name:
                    names.append(name.group(1))
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()

    headers = []
    for folder in args.folders:
        for base, _, files in os.walk(os.path.join(args.root, folder)):
            for f in sorted(files):
                if f.endswith(".h") and not f.endswith("_posix.h"):
                    headers.append(os.path.relpath(os.path.join(base, f), args.root).replace(os.sep, "/"))
    headers.sort()

    parsed = {}
    function_aliases = set()
    for h in headers:
        with open(os.path.join(args.root, h), encoding="utf-8") as fh:
            text = strip_comments_and_strings(fh.read())
        statements, classes = parse(text)
        parsed[h] = (statements, classes)
        for _, st in statements:
            m = re.match(r"^using\s+(" + IDENT + r")\s*=\s*std::function\s*<", st)
            if m:
                function_aliases.add(m.group(1))
        for _, _, body in classes:
            for st in class_members(body):
                m = re.match(r"^using\s+(" + IDENT + r")\s*=\s*std::function\s*<", st)
                if m:
                    function_aliases.add(m.group(1))

    # Hook records by their qualified name: the seams among their members.
    records = {}
    for h, (_, classes) in parsed.items():
        for outer, name, body in classes:
            members = seam_members(class_members(body), function_aliases)
            if members:
                qualified = "::".join([o for o in outer if o] + [name])
                records.setdefault(qualified, (h, members))

    entries = []  # (header, call, label, member or None)
    seen = set()
    accessor = re.compile(r"^(static\s+)?((?:" + IDENT + r"::)*" + IDENT + r")\s*&\s*(" + IDENT + r")\s*\(\s*(void)?\s*\)$")
    for h, (statements, _) in parsed.items():
        for scopes, st in statements:
            st = re.sub(r"\s+", " ", st).strip()
            m = accessor.match(st)
            direct = re.match(r"^(static\s+)?std::function\s*<.*>\s*&\s*(" + IDENT + r")\s*\(\s*\)$", st)
            if direct and not any(kind == "namespace" and not name for kind, name in scopes):
                path = [name for _, name in scopes if name]
                call = "::".join(path + [direct.group(2)]) + "()"
                label = "::".join([name for kind, name in scopes if kind == "class"] + [direct.group(2)]) + "()"
                if call not in seen:
                    seen.add(call)
                    entries.append((h, call, label, None))
                continue
            if not m:
                continue
            if any(kind == "namespace" and not name for kind, name in scopes):
                continue
            static, rtype, fname = bool(m.group(1)), m.group(2), m.group(3)
            in_class = scopes and scopes[-1][0] == "class"
            if in_class and not static:
                continue
            path = [name for _, name in scopes if name]
            call = "::".join(path + [fname]) + "()"
            label = "::".join([name for kind, name in scopes if kind == "class"] + [fname]) + "()"
            if rtype.split("::")[-1] in function_aliases:
                key = call
                if key not in seen:
                    seen.add(key)
                    entries.append((h, call, label, None))
                continue
            # The record: looked up from the innermost scope outwards.
            found = None
            for k in range(len(path), -1, -1):
                candidate = "::".join(path[:k] + [rtype])
                if candidate in records:
                    found = candidate
                    break
            if not found:
                continue
            for member in records[found][1]:
                key = call + "." + member
                if key in seen:
                    continue
                seen.add(key)
                entries.append((h, call, label, member))

    used_headers = sorted({e[0] for e in entries})
    lines = [
        "// Generated by scripts/gen_seam_census.py: every seam the headers offer.",
        "// <windows.h> first, so that its names mean the same in every header below.",
        "#include <windows.h>",
        "",
        "#include \"app/seam_census.h\"",
        "",
    ]
    lines += ['#include "%s"' % h for h in used_headers]
    lines += ["", "void ListSeams(std::vector<cSeamState>& out) {"]
    for h, call, label, member in entries:
        if member is None:
            lines.append('  out.push_back({"%s", static_cast<bool>(%s)});' % (label, call))
        else:
            lines.append('  out.push_back({"%s.%s", static_cast<bool>(%s.%s)});' % (label, member, call, member))
    lines.append("}")
    text = "\n".join(lines) + "\n"
    old = None
    if os.path.exists(args.out):
        with open(args.out, encoding="utf-8") as fh:
            old = fh.read()
    if old != text:
        os.makedirs(os.path.dirname(args.out), exist_ok=True)
        with open(args.out, "w", encoding="utf-8") as fh:
            fh.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
