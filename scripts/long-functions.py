#!/usr/bin/env python3
"""Lists the C++ functions of engine/ and host/ longer than a limit (100 lines unless told), longest first,
and how many there are. A brace-counting scan, comments, strings and character literals skipped; a lambda
or local class counts as part of the function it stands in.

  scripts/long-functions.py [LIMIT [FOLDER...]]
"""
import os
import pathlib
import re
import sys

def strip(text):
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i); j = n if j < 0 else j
            out.append(' ' * (j - i)); i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2); j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j])); i = j
        elif text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:end])); i = end
        elif c == '"' or (c == "'" and not (i and (text[i - 1].isalnum() or text[i - 1] == '_'))):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(' ' * (j + 1 - i)); i = j + 1
        else:
            out.append(c); i += 1
    return ''.join(out)

HEAD = re.compile(r'\)\s*(const\s*)?(noexcept\s*)?(->\s*[\w:<>,\s*&]+)?\s*$')
def functions(path):
    text = strip(path.read_text())
    lines = text.split('\n')
    depth, stack = 0, []
    for ln, line in enumerate(lines, 1):
        for col, ch in enumerate(line):
            if ch == '{':
                before = ('\n'.join(lines[max(0, ln - 4):ln - 1]) + '\n' + line[:col]).rstrip()
                kind = None
                if HEAD.search(before):
                    m = re.search(r'([~\w:]+)\s*\([^()]*(\([^()]*\)[^()]*)*\)\s*(const\s*)?(noexcept\s*)?(->\s*[\w:<>,\s*&]+)?\s*$', before)
                    name = m.group(1) if m else '?'
                    if name not in ('if', 'for', 'while', 'switch', 'catch') and not name.endswith(']'):
                        kind = name
                stack.append((kind, ln, depth))
                depth += 1
            elif ch == '}':
                depth -= 1
                kind, start, d = stack.pop()
                if kind and not any(k for k, _, _ in stack if k):
                    yield kind, start, ln

limit = int(sys.argv[1]) if len(sys.argv) > 1 else 100
roots = sys.argv[2:] or ['engine', 'host']
os.chdir(pathlib.Path(__file__).resolve().parent.parent)
found = []
for root in roots:
    for p in sorted(pathlib.Path(root).rglob('*')):
        if p.suffix in ('.cpp', '.hpp', '.h', '.cc') and p.is_file():
            for name, a, b in functions(p):
                if b - a + 1 > limit:
                    found.append((b - a + 1, f'{p}:{a}-{b}', name))
for n, where, name in sorted(found, reverse=True):
    print(f'{n:5d}  {where}  {name}')
print(f'{len(found)} functions over {limit} lines')
