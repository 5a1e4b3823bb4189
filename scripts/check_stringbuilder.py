#!/usr/bin/env python3
"""Finds stored string-builder expressions in C++ sources.

The program is built with QT_USE_QSTRINGBUILDER: `a + b` and `a % b` on strings give a
QStringBuilder that holds references to its parts, not a QString. Kept in an `auto`
variable, or returned from a lambda without `-> QString`, it outlives the temporaries it
points at and is read after they are freed. Such a line must say QString.

Usage: check_stringbuilder.py FOLDER...   (exit status 1 and one line per finding)
"""

import re
import sys
from pathlib import Path

# Something in an expression that makes it a string concatenation rather than arithmetic.
STRINGISH = re.compile(
    r'"|\bQString\b|QStringLiteral|QLatin1String|QLatin1Char|QStringView|QChar\b|\b_s\b|\b_qs\b'
    r'|\.arg\(|toString\(|toNativeSeparators|fileName|filePath|absolutePath|errorString'
    r'|\bmessage\(\)|\btr\(|\.name\b|\.text\(\)|\bu\'')
CONCAT = re.compile(r'(?<![+%])[+%](?![+=%])')
AUTO_DECL = re.compile(r'\b(?:const\s+)?auto\s*&{0,2}\s*(\w+)\s*=\s*')
LAMBDA = re.compile(r'\[[^\[\]]*\]\s*(\([^()]*(?:\([^()]*\)[^()]*)*\))?\s*(mutable\s*)?(->\s*[\w:<>]+\s*)?\{')


def strip(text):
    """Comments blanked; string and character literals kept as "" and '' (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            k = text.find('(', i)
            delim = ')' + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + '\n' * text.count('\n', i, j))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def statement_end(text, start):
    """Index of the ';' that ends the statement starting at start (brackets balanced)."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth < 0:
                return i
        elif c == ';' and depth == 0:
            return i
    return len(text)


def top_level(expr):
    """expr with everything inside brackets left out: only its own operators remain."""
    out, depth = [], 0
    for c in expr:
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif depth == 0:
            out.append(c)
    return ''.join(out)


def has_operator(expr):
    # A leading sign is not a concatenation.
    return bool(CONCAT.search(top_level(expr).strip().lstrip('+')))


def top_level_returns(body):
    """The expressions of the return statements of one lambda body, nested lambdas left out."""
    results = []
    i = 0
    while i < len(body):
        nested = LAMBDA.match(body, i) if body[i] == '[' else None
        if nested:
            i = matching_brace(body, nested.end() - 1) + 1
            continue
        m = re.match(r'\breturn\b', body[i:i + 6]) if body[i] == 'r' else None
        if m and (i == 0 or not (body[i - 1].isalnum() or body[i - 1] == '_')):
            end = statement_end(body, i + 6)
            results.append((i, body[i + 6:end]))
            i = end
            continue
        i += 1
    return results


def matching_brace(text, open_index):
    depth = 0
    for i in range(open_index, len(text)):
        if text[i] == '{':
            depth += 1
        elif text[i] == '}':
            depth -= 1
            if depth == 0:
                return i
    return len(text) - 1


def check(path):
    text = strip(path.read_text(encoding='utf-8'))
    findings = []

    def line_of(index):
        return text.count('\n', 0, index) + 1

    for m in AUTO_DECL.finditer(text):
        init_start = m.end()
        if text[init_start:init_start + 1] == '[':
            continue  # a lambda: its returns are checked below
        expr = text[init_start:statement_end(text, init_start)]
        # Whatever the operands: an `auto` holding a sum or a `%` must name its type.
        if has_operator(expr):
            findings.append((line_of(m.start()),
                             f"'auto {m.group(1)}' holds a + or % expression; name its type (QString for strings)"))
    for m in LAMBDA.finditer(text):
        if m.group(3):  # an explicit return type
            continue
        body_start = m.end()
        body = text[body_start:matching_brace(text, body_start - 1)]
        params = m.group(1) or ''
        for offset, expr in top_level_returns(body):
            if has_operator(expr) and (STRINGISH.search(expr) or STRINGISH.search(params)):
                findings.append((line_of(body_start + offset),
                                 "lambda returns a string-builder expression; add '-> QString'"))
    return findings


def main(folders):
    count = 0
    for folder in folders:
        for path in sorted(Path(folder).rglob('*')):
            if path.suffix not in ('.cpp', '.h') or not path.is_file():
                continue
            for line, what in check(path):
                print(f'{path}:{line}: {what}')
                count += 1
    if count:
        print(f'{count} stored string-builder expression(s) found', file=sys.stderr)
    return 1 if count else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['src']))
