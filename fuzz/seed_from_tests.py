#!/usr/bin/env python3
"""Seeds the fuzz corpora from the string fixtures of the unit tests.

Adjacent C++ string literals (plain and raw) are joined as the compiler joins
them; each corpus takes the texts of its module's tests. Files are named by
the hash of their content, so running this again adds nothing twice.
Usage: fuzz/seed_from_tests.py  (from anywhere)
"""
import hashlib
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"

LITERAL = re.compile(r'R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"', re.S)
BETWEEN = re.compile(r'\s*\Z')


def unescape(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        n = body[i + 1]
        i += 2
        simple = {"n": b"\n", "t": b"\t", "r": b"\r", "0": b"\0", '"': b'"', "\\": b"\\", "'": b"'", "?": b"?",
                  "a": b"\a", "b": b"\b", "f": b"\f", "v": b"\v"}
        if n == "x":
            m = re.match(r"[0-9a-fA-F]{1,2}", body[i:])
            out.append(int(m.group(0), 16))
            i += len(m.group(0))
        elif n == "u":
            out += chr(int(body[i:i + 4], 16)).encode("utf-8", "surrogatepass")
            i += 4
        elif n in simple:
            out += simple[n]
        else:
            out += ("\\" + n).encode()
    return bytes(out)


def literals(path):
    """Every run of adjacent string literals in a C++ file, joined."""
    text = path.read_text(encoding="utf-8")
    runs, current, last_end = [], None, None
    for m in LITERAL.finditer(text):
        if m.group(3) is not None and m.start() > 0 and text[m.start() - 1] == "'":
            continue  # a character literal such as '"'
        value = m.group(2).encode() if m.group(2) is not None else unescape(m.group(3))
        if current is not None and re.fullmatch(r"\s*", text[last_end:m.start()]):
            current += value
        else:
            if current is not None:
                runs.append(current)
            current = value
        last_end = m.end()
    if current is not None:
        runs.append(current)
    return runs


def word_lists(path):
    """Brace lists of string literals: the command lines of the parser tests."""
    text = path.read_text(encoding="utf-8")
    out = []
    for m in re.finditer(r'\{\s*("(?:[^"\\\n]|\\.)*"(?:\s*,\s*"(?:[^"\\\n]|\\.)*")*)\s*\}', text):
        words = [unescape(w) for w in re.findall(r'"((?:[^"\\\n]|\\.)*)"', m.group(1))]
        out.append(b"\0".join(words))
    return out


def files(pattern):
    return sorted(ROOT.glob(pattern))


def save(target, blobs):
    d = CORPUS / target
    d.mkdir(parents=True, exist_ok=True)
    n = 0
    for b in blobs:
        if not b:
            continue
        name = d / ("seed-" + hashlib.sha1(b).hexdigest()[:16])
        if not name.exists():
            name.write_bytes(b)
            n += 1
    print(f"{target}: {n} new seeds")


def is_json(b):
    try:
        json.loads(b.decode("utf-8"))
        return True
    except (ValueError, UnicodeDecodeError):
        return False


def main():
    model = [s for f in files("tests/model/*.cpp") + files("tests/json/*.cpp") for s in literals(f)]
    save("project_fuzz", [s for s in model if s.lstrip()[:1] in (b"{", b"[") or b'":' in s])

    legacy = [s for f in files("tests/store/legacy_import_test.cpp") for s in literals(f)]
    save("legacy_import_fuzz", [s for s in legacy + model if s.lstrip()[:1] in (b"{", b"[")])

    save("lyrics_fuzz", [s for f in files("tests/lyrics/*.cpp") for s in literals(f) if not s.startswith(b"lyrics/")])

    b64 = [s for f in files("tests/store/base64_test.cpp") + files("tests/store/legacy_import_test.cpp")
           for s in literals(f)]
    save("base64_fuzz", [s for s in b64 if not s.startswith(b"store/") and b" " not in s])

    # The first byte picks the schema; a few selectors per configuration.
    configs = [s for f in files("tests/schema/*.cpp") for s in literals(f) if is_json(s)]
    save("config_fuzz", [bytes([sel]) + s for s in configs for sel in (0, 7, 255)])

    words = [w for f in files("tests/cli/*_test.cpp") for w in word_lists(f)]
    save("cli_fuzz", words)


if __name__ == "__main__":
    main()
