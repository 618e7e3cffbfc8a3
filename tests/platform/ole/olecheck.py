"""Independent reading of compound files for the tests, through olefile.

  olecheck.py list FILE
      One line per element, sorted by path: "D path" for a storage, "F path size crc32" for a
      stream (crc32 in hex of the stream's bytes). Before listing, every storage's directory tree
      is checked: in-order names ascend by (length, upper case), the root of each tree is black,
      no red node has a red child, and every path has the same number of black nodes.
  olecheck.py stream FILE PATH
      Writes the bytes of one stream (path parts separated by '/') to standard output.

Exits 2 with a message on standard error when the file is refused or a check fails.
"""
import sys
import zlib

import olefile

RED, BLACK = 0, 1
NOSTREAM = 0xFFFFFFFF


def key(name):
    return (len(name), name.upper())


def check_tree(ole, root_sid, where):
    entries = ole.direntries

    def walk(sid, depth):
        # Returns (names in order, black height).
        if sid == NOSTREAM:
            return [], 1
        if depth > 64:
            raise ValueError("tree too deep under " + where)
        e = entries[sid]
        left_names, left_black = walk(e.sid_left, depth + 1)
        right_names, right_black = walk(e.sid_right, depth + 1)
        if left_black != right_black:
            raise ValueError("black heights differ under " + where)
        if e.color == RED:
            for child in (e.sid_left, e.sid_right):
                if child != NOSTREAM and entries[child].color == RED:
                    raise ValueError("red node with red child under " + where)
        return left_names + [e.name] + right_names, left_black + (1 if e.color == BLACK else 0)

    if root_sid != NOSTREAM and entries[root_sid].color != BLACK:
        raise ValueError("red tree root under " + where)
    names, _ = walk(root_sid, 0)
    keys = [key(n) for n in names]
    if keys != sorted(keys) or len(set(keys)) != len(keys):
        raise ValueError("names out of order under " + where + ": " + repr(names))


def list_file(path):
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    check_tree(ole, ole.root.sid_child, "root")
    lines = []
    for entry in ole.listdir(streams=True, storages=True):
        name = "/".join(entry)
        kind = ole.get_type(entry)
        if kind == olefile.STGTY_STORAGE:
            sid = ole._find(entry)
            check_tree(ole, ole.direntries[sid].sid_child, name)
            lines.append("D " + name)
        else:
            data = ole.openstream(entry).read()
            size = ole.get_size(entry)
            if len(data) != size:
                raise ValueError("short stream " + name)
            lines.append("F %s %d %08x" % (name, size, zlib.crc32(data) & 0xFFFFFFFF))
    for line in sorted(lines):
        print(line)


def main():
    try:
        if len(sys.argv) == 3 and sys.argv[1] == "list":
            list_file(sys.argv[2])
        elif len(sys.argv) == 4 and sys.argv[1] == "stream":
            ole = olefile.OleFileIO(sys.argv[2], raise_defects=olefile.DEFECT_INCORRECT)
            sys.stdout.buffer.write(ole.openstream(sys.argv[3].split("/")).read())
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Exception as error:  # every refusal is a test failure with its reason
        print("olecheck: %s" % error, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
