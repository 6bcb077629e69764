#!/usr/bin/env python3
"""Prints every character the game's texts can show: printable ASCII, Latin-1 and the
characters of every string literal under the folders given (the language tables, the panels),
so the fonts packed into the page can be cut down to them."""
import pathlib
import re
import sys

LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')

def main():
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0xA0, 0x100))
    # Symbols numbers and money are drawn with, whatever a text holds.
    chars |= set("\u2026\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u00D7\u2190\u2191\u2192\u2193\u25B2\u25BC\u3000\u3001\u3002\uFF01\uFF1F\uFF08\uFF09\uFF1A\uFF0C")
    for root in sys.argv[1:]:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".def", ".inc"):
                continue
            text = path.read_text(encoding="utf-8")
            for m in LITERAL.finditer(text):
                body = m.group(1)
                # \uXXXX and \UXXXXXXXX escapes name characters too.
                for esc in re.finditer(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})", body):
                    chars.add(chr(int(esc.group(1) or esc.group(2), 16)))
                chars |= set(ch for ch in body if ord(ch) >= 0x80)
    chars = sorted(c for c in chars if c.isprintable() or c == "\u3000")
    sys.stdout.write("".join(chars))

if __name__ == "__main__":
    main()
