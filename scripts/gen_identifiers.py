#!/usr/bin/env python3
"""Generates the identifier header, name table and built-in language texts.

Input: resources/identifiers.tsv (UTF-8), one identifier a line:
    name <TAB> kind <TAB> number <TAB> English <TAB> Korean <TAB> note
Lines starting with '#' and the header line are skipped. Texts use the C-style
escapes \\n \\r \\t \\b \\" \\\\; an empty cell means "no text", and a cell holding
exactly "" means an empty text. The note may say "shares NUMBER with NAME" to
let two names carry one number on purpose; any other repeated number fails.

Outputs (into --out-dir):
    resource_ids.h          #define NAME number, for C++ and windres
    identifier_data.cpp     kIdentifierNames, kEnglishTexts, kKoreanTexts
    language_english.txt    language file, UTF-16LE with byte-order mark
    language_korean.txt     likewise
    language_resources.res  both as "Language" resources, named ENGLISH and by the
                            Korean language's own name, for the executable

Any error is printed with its line number and the script exits with status 1,
which fails the build before a half-made table is compiled.
"""
import argparse
import os
import re
import sys

from res_file import res_bytes

# Kinds and the prefix their names carry. CURSOR rows name the platform's
# standard cursors: they are recorded so nobody reuses the names, but the
# platform headers define them, so nothing is generated for them.
KIND_PREFIX = {
    "ID": "ID_",
    "IDC": "IDC_",
    "IDD": "IDD_",
    "IDR": "IDR_",
    "IDS": "IDS_",
    "IDRESULT": "ID",
    "CURSOR": "IDC_",
}
# The built-in language resources: English, and Korean under its own name.
KOREAN_OWN_NAME = "\uD55C\uAD6D\uC5B4"
LANG_NEUTRAL = 0
HEADER = ["name", "kind", "number", "english", "korean", "note"]
MAX_NAME_UNITS = 255
MAX_TEXT_UNITS = 2047
NAME_RE = re.compile(r"^[A-Z][A-Z0-9_]*$")
# printf conversions as the program's formatting uses them, including the
# Microsoft width prefixes (%I64d) and "%%".
FORMAT_RE = re.compile(
    r"%[-+ #0]*(?:\*|\d+)?(?:\.(?:\*|\d+))?(?:hh|h|ll|l|L|I64|I32|I|z|j|t|w)?[diouxXeEfgGaAcCsSpn%]")
SHARES_RE = re.compile(r"shares \d+ with ([A-Z][A-Z0-9_]*)")


class InputError(Exception):
    pass


def unescape(cell, where):
    if cell == '""':
        return ""
    out = []
    i = 0
    simple = {"n": "\n", "r": "\r", "t": "\t", "b": "\b", '"': '"', "\\": "\\"}
    while i < len(cell):
        c = cell[i]
        if c == "\\":
            if i + 1 >= len(cell) or cell[i + 1] not in simple:
                raise InputError(f"{where}: bad escape in {cell!r}")
            out.append(simple[cell[i + 1]])
            i += 2
            continue
        if c == '"':
            raise InputError(f'{where}: write a double quote as \\" in {cell!r}')
        out.append(c)
        i += 1
    return "".join(out)


def utf16_units(text):
    return len(text.encode("utf-16-le")) // 2


def format_conversions(text):
    return [m.group(0) for m in FORMAT_RE.finditer(text)]


class Entry:
    __slots__ = ("name", "kind", "number", "english", "korean", "note", "line")


def read_table(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for index, raw in enumerate(lines, start=1):
        line = raw.rstrip("\r")
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        if cells == HEADER:
            continue
        where = f"{path}:{index}"
        if len(cells) != len(HEADER):
            raise InputError(f"{where}: expected {len(HEADER)} tab-separated cells, found {len(cells)}")
        e = Entry()
        e.name, e.kind, number, english, korean, e.note = cells
        e.line = where
        if not NAME_RE.match(e.name) or len(e.name) > MAX_NAME_UNITS:
            raise InputError(f"{where}: bad identifier name {e.name!r}")
        if e.kind not in KIND_PREFIX:
            raise InputError(f"{where}: unknown kind {e.kind!r}")
        if not e.name.startswith(KIND_PREFIX[e.kind]):
            raise InputError(f"{where}: {e.name} does not fit kind {e.kind}")
        if not re.fullmatch(r"\d+", number):
            raise InputError(f"{where}: {e.name} needs a decimal number, found {number!r}")
        e.number = int(number)
        if e.number > 0xFFFF:
            raise InputError(f"{where}: {e.name} = {e.number} does not fit 16 bits")
        e.english = unescape(english, where) if english else None
        e.korean = unescape(korean, where) if korean else None
        if e.korean is not None and e.english is None:
            raise InputError(f"{where}: {e.name} has a Korean text but no English one")
        for text in (e.english, e.korean):
            if text is not None and utf16_units(text) > MAX_TEXT_UNITS:
                raise InputError(f"{where}: text of {e.name} is longer than {MAX_TEXT_UNITS} units")
        if e.english is not None and e.korean is not None:
            if format_conversions(e.english) != format_conversions(e.korean):
                raise InputError(
                    f"{where}: {e.name}: Korean conversions {format_conversions(e.korean)} "
                    f"differ from English {format_conversions(e.english)}")
        entries.append(e)
    return entries


def check_table(entries):
    by_name = {}
    for e in entries:
        if e.name in by_name:
            raise InputError(f"{e.line}: duplicate name {e.name} (first at {by_name[e.name].line})")
        by_name[e.name] = e
    by_number = {}
    for e in entries:
        if e.kind == "CURSOR":
            continue  # the platform's cursor numbers live in another space
        by_number.setdefault(e.number, []).append(e)
    for number, group in sorted(by_number.items()):
        if len(group) < 2:
            continue
        for i, a in enumerate(group):
            for b in group[i + 1:]:
                if b.name not in SHARES_RE.findall(a.note) and a.name not in SHARES_RE.findall(b.note):
                    raise InputError(
                        f"{b.line}: number {number} is given to {a.name} and {b.name}; "
                        f"note 'shares {number} with {a.name}' where that is meant")


def cpp_string(text):
    out = ['u"']
    for ch in text:
        code = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
    out.append('"')
    return "".join(out)


def language_quote(text):
    # Quoting of the text-data language: the vertical bar is left alone.
    repl = {"\b": "\\b", "\t": "\\t", "\n": "\\n", "\r": "\\r", '"': '\\"', "\\": "\\\\"}
    return '"' + "".join(repl.get(c, c) for c in text) + '"'


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def gen_header(entries):
    lines = [
        "// Generated from resources/identifiers.tsv by scripts/gen_identifiers.py; do not edit.",
        "// Plain #defines so that both C++ and the resource compiler can read it.",
        "#ifndef MV_RESOURCES_RESOURCE_IDS_H",
        "#define MV_RESOURCES_RESOURCE_IDS_H",
        "",
    ]
    width = max(len(e.name) for e in entries) + 1
    for e in entries:
        if e.kind == "CURSOR":
            continue
        if e.kind == "IDRESULT":
            # The platform's dialog headers define some of these with the same values.
            lines.append(f"#ifndef {e.name}")
            lines.append(f"#define {e.name.ljust(width)}{e.number}")
            lines.append("#endif")
        else:
            lines.append(f"#define {e.name.ljust(width)}{e.number}")
    lines += ["", "#endif", ""]
    return "\n".join(lines).encode("utf-8")


def text_rows(entries, attr):
    rows = []
    seen = set()
    for e in sorted(entries, key=lambda x: x.number):
        text = getattr(e, attr)
        if e.kind == "CURSOR" or text is None or e.number in seen:
            continue
        seen.add(e.number)
        rows.append((e.number, text))
    return rows


def gen_source(entries):
    named = sorted((e for e in entries if e.kind != "CURSOR"),
                   key=lambda e: e.name.encode("utf-16-be"))
    out = [
        "// Generated from resources/identifiers.tsv by scripts/gen_identifiers.py; do not edit.",
        '#include "resources/identifier_table.h"',
        "",
        "// Sorted by name, unit by unit as unsigned 16-bit values.",
        "const IdentifierName kIdentifierNames[] = {",
    ]
    out += [f"    {{{cpp_string(e.name)}, {e.number}u}}," for e in named]
    out += ["};", f"const size_t kIdentifierNameCount = {len(named)};", ""]
    for attr, array, count in (("english", "kEnglishTexts", "kEnglishTextCount"),
                               ("korean", "kKoreanTexts", "kKoreanTextCount")):
        rows = text_rows(entries, attr)
        out.append("// Sorted by number.")
        out.append(f"const BuiltinText {array}[] = {{")
        out += [f"    {{{number}u, {cpp_string(text)}}}," for number, text in rows]
        if not rows:
            out.append("    {0u, nullptr},")
        out += ["};", f"const size_t {count} = {len(rows)};", ""]
    return "\n".join(out).encode("utf-8")


def gen_language_file(entries, attr):
    lines = [
        '// ID_MENU\t"Menu Text|Description|Tool-tip"',
        '// IDC_CONTROL\t"Control text"',
        '// IDS_STRING\t"String"',
    ]
    for e in entries:
        text = getattr(e, attr)
        if e.kind == "CURSOR" or text is None:
            continue
        lines.append(f"{e.name}\t{language_quote(text)}")
    body = "\r\n".join(lines) + "\r\n"
    return b"\xff\xfe" + body.encode("utf-16-le")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--input", required=True)
    parser.add_argument("--out-dir", required=True)
    args = parser.parse_args()
    try:
        entries = read_table(args.input)
        if not entries:
            raise InputError(f"{args.input}: no identifiers")
        check_table(entries)
    except (InputError, OSError, UnicodeDecodeError) as err:
        print(f"gen_identifiers: error: {err}", file=sys.stderr)
        return 1
    os.makedirs(args.out_dir, exist_ok=True)
    write_if_changed(os.path.join(args.out_dir, "resource_ids.h"), gen_header(entries))
    write_if_changed(os.path.join(args.out_dir, "identifier_data.cpp"), gen_source(entries))
    english = gen_language_file(entries, "english")
    korean = gen_language_file(entries, "korean")
    write_if_changed(os.path.join(args.out_dir, "language_english.txt"), english)
    write_if_changed(os.path.join(args.out_dir, "language_korean.txt"), korean)
    write_if_changed(os.path.join(args.out_dir, "language_resources.res"), res_bytes([
        ("Language", "English", english, LANG_NEUTRAL),
        ("Language", KOREAN_OWN_NAME, korean, LANG_NEUTRAL),
    ]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
