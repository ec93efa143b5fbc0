#!/usr/bin/env python3
"""Puts a target's source files into batches that compile as one file each.

  python3 cmake/UnityGroups.py LINES ROOT FILE...

prints one line per FILE, in the order given: the number of its batch. A
batch holds files that follow one another in the list (neighbours share most
of their headers) up to about LINES lines. Two files never share a batch when
one of them would change what the other means once they are one file:

  * both define the same file-local name: a name in an unnamed namespace, a
    static or const one at namespace scope, a type, an alias (the second
    would be a redefinition, or an overload the file never meant to call);
  * one defines a macro it does not undefine, and the other names it;
  * they open different namespaces with a using-directive (the names one
    opens would be seen by the other);
  * one sets a #pragma (a warning switched off would reach the other).

The reading is token-level, not a compiler's: it errs towards keeping files
apart, and a clash it misses still fails the build (a redefinition), never
passes it silently in the ordinary case. A new file is batched by the same
rules at the next configure, so it needs no entry anywhere.
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*$")
NOT_NAMES = set(
    "if for while switch return sizeof decltype alignof static_assert operator template typename noexcept "
    "requires catch throw new delete const constexpr constinit inline static auto int void bool char".split())


def strip(src):
    """The code without comments, string and character literals; the
    preprocessor lines are returned apart."""
    src = re.sub(r'R"([^(\s]*)\((?:.|\n)*?\)\1"', '""', src)
    out = []
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith("//", i):
            j = src.find("\n", i)
            i = n if j < 0 else j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
            continue
        if c in "\"'":
            # A digit separator (1'000) is no literal.
            if c == "'" and i > 0 and src[i - 1].isalnum() and i + 1 < n and src[i + 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and src[j] != c and src[j] != "\n":
                if src[j] == "\\":
                    j += 1
                j += 1
            out.append('""')
            i = j + 1
            continue
        out.append(c)
        i += 1
    code = "".join(out)
    directives = re.findall(r"(?m)^[ \t]*#((?:[^\n]*\\\n)*[^\n]*)", code)
    code = re.sub(r"(?m)^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", "", code)
    return code, directives


class Unit:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        self.lines = text.count("\n") + 1
        code, directives = strip(text)
        self.tokens = re.findall(r"[A-Za-z_]\w*|::|\S", code)
        self.idents = {t for t in self.tokens if IDENT.match(t)}
        for d in directives:
            self.idents.update(re.findall(r"[A-Za-z_]\w*", d))
        self.names = set()  # its file-local names
        self.defs = set()  # every name it declares at namespace scope
        self.types = set()  # those of them that name types
        self.includes = re.findall(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', text, re.M)
        self.usings = set()
        self.pragma = False
        defined, undefined = set(), set()
        for d in directives:
            m = re.match(r"\s*(define|undef|pragma)\s+(\w+)", d)
            if not m:
                continue
            if m.group(1) == "define":
                defined.add(m.group(2))
            elif m.group(1) == "undef":
                undefined.add(m.group(2))
            elif m.group(2) != "once":
                self.pragma = True
        self.macros = defined - undefined
        self.scan()

    def record(self, stmt, local):
        self.declare(stmt, local, self.names)
        kind = self.declare(stmt, True, self.defs)
        if kind:
            self.types.add(kind)

    def declare(self, stmt, local, names):
        t = stmt
        if t and t[0] == "template":
            depth, k = 0, 1
            while k < len(t):
                if t[k] == "<":
                    depth += 1
                elif t[k] == ">":
                    depth -= 1
                    if depth == 0:
                        k += 1
                        break
                k += 1
            t = t[k:]
        if not t:
            return
        if t[0] == "using":
            if len(t) > 2 and t[2] == "=":
                names.add(t[1])
                return t[1]
            elif len(t) > 1 and t[1] == "namespace":
                if names is self.names:
                    self.usings.add("".join(t[2:]))
            return
        if t[0] == "typedef":
            ids = [x for x in t if IDENT.match(x)]
            if ids:
                names.add(ids[-1])
                return ids[-1]
            return None
        if t[0] == "extern":
            if len(t) < 2 or t[1] in ('""', "template"):
                return
            t = t[1:]
        if t[0] in ("namespace", "friend"):
            return
        k = 0
        while k < len(t) and t[k] in ("class", "struct", "union", "enum"):
            k += 1
        if k:
            while k < len(t) and t[k] in ("[", "]", "alignas", "final"):
                k += 1
            if k < len(t) and IDENT.match(t[k]) and (k + 1 == len(t) or t[k + 1] in ("{", ":", "final", "{}")):
                names.add(t[k])
                return t[k]
            if k < len(t) and t[k] in (":", "{", "{}"):
                return None  # an unnamed one (enum : WORD { ... })
        internal = local or "static" in t or "constexpr" in t or (t[0] == "const")
        if not internal:
            return
        depth = 0
        for k, x in enumerate(t):
            if x == "<":
                depth += 1
            elif x == ">":
                depth = max(0, depth - 1)
            elif depth == 0 and x in ("(", "=", "{", "[", ";", "{}"):
                # A declaration names a type first; a name that opens the
                # statement is a macro's (TEST_F(...) { ... }).
                if k > 1 and IDENT.match(t[k - 1]) and t[k - 1] not in NOT_NAMES:
                    if k > 1 and t[k - 2] in ("::", "~"):
                        return  # a member or a qualified name defined here
                    names.add(t[k - 1])
                return
        if IDENT.match(t[-1]) and t[-1] not in NOT_NAMES:
            names.add(t[-1])

    def scan(self):
        toks = self.tokens
        stack = []  # 'anon' or 'named' namespaces around the statement
        stmt = []
        i = 0
        while i < len(toks):
            x = toks[i]
            if x == "namespace":
                j = i + 1
                name = []
                while j < len(toks) and toks[j] not in ("{", ";", "="):
                    name.append(toks[j])
                    j += 1
                if j < len(toks) and toks[j] == "{":
                    stack.append("named" if name else "anon")
                    stmt = []
                    i = j + 1
                    continue
            if x == "{":
                if stmt and stmt[0] == "extern":
                    # extern "C" { ... }: external names, no clash to fear
                    pass
                else:
                    self.record(stmt, "anon" in stack)
                depth, j = 1, i + 1
                while j < len(toks) and depth:
                    if toks[j] == "{":
                        depth += 1
                    elif toks[j] == "}":
                        depth -= 1
                    j += 1
                i = j
                if continued(stmt):
                    stmt = stmt + ["{}"]
                else:
                    stmt = []
                continue
            if x == "}":
                if stack:
                    stack.pop()
                stmt = []
                i += 1
                continue
            if x == ";":
                if stmt:
                    self.record(stmt, "anon" in stack)
                stmt = []
                i += 1
                continue
            stmt.append(x)
            i += 1


def continued(stmt):
    """Whether a statement goes on after the braces it just closed: a type's
    definition (struct S { ... } s;) or an initialiser (T x = { ... };), not
    a function's body."""
    t = stmt
    if t and t[0] == "template":
        depth = 0
        for k, x in enumerate(t):
            if x == "<":
                depth += 1
            elif x == ">":
                depth -= 1
                if depth == 0:
                    t = t[k + 1:]
                    break
    if t and t[0] in ("class", "struct", "enum", "union", "typedef"):
        return True
    depth = 0
    for x in t:
        if x in "([":
            depth += 1
        elif x in ")]":
            depth -= 1
        elif x == "=" and depth == 0:
            return True
    return False


def clash(a, b):
    return (a.pragma or b.pragma or a.usings != b.usings
            or bool(a.names & b.visible) or bool(b.names & a.visible)
            # A variable or function hides a type of its name: a file that
            # knows the name as a type alone would no longer find it.
            or bool((a.visible_types - a.visible_values) & b.visible_values)
            or bool((b.visible_types - b.visible_values) & a.visible_values)
            or bool(a.macros & b.idents) or bool(b.macros & a.idents))


HEADERS = {}


def header(path):
    if path not in HEADERS:
        HEADERS[path] = None  # an include cycle ends here
        HEADERS[path] = Unit(path)
    return HEADERS[path]


def resolve(name, folder, dirs):
    for d in [folder] + dirs:
        path = os.path.normpath(os.path.join(d, name))
        if os.path.isfile(path):
            return path
    return None


def visible(unit, dirs):
    """The names the project's headers that the file includes, directly or
    not, and the file itself declare at namespace scope: those that name
    types, and the others."""
    types, values, seen = set(unit.types), unit.defs - unit.types, set()
    todo = [(inc, os.path.dirname(unit.path)) for inc in unit.includes]
    while todo:
        inc, folder = todo.pop()
        path = resolve(inc, folder, dirs)
        if path is None or path in seen:
            continue
        seen.add(path)
        h = header(path)
        if h is None:
            continue
        types |= h.types
        values |= h.defs - h.types
        todo.extend((i, os.path.dirname(path)) for i in h.includes)
    return types, values


def main():
    budget = int(sys.argv[1])
    root = sys.argv[2]
    dirs = [root, os.path.join(root, "tests")]
    units = [Unit(p) for p in sys.argv[3:]]
    for u in units:
        u.visible_types, u.visible_values = visible(u, dirs)
        u.visible = u.visible_types | u.visible_values
    groups = []  # [lines, [units]]
    for u in units:
        placed = None
        # The last few batches: a file that clashes with the batch being
        # filled can still join a recent one, near its neighbours.
        for index in range(len(groups) - 1, max(-1, len(groups) - 5), -1):
            lines, members = groups[index]
            if lines + u.lines > budget:
                continue
            if any(clash(u, m) for m in members):
                continue
            placed = index
            break
        if placed is None:
            groups.append([0, []])
            placed = len(groups) - 1
        groups[placed][0] += u.lines
        groups[placed][1].append(u)
        u.group = placed
    for u in units:
        print(u.group)


if __name__ == "__main__":
    main()
