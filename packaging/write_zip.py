#!/usr/bin/env python3
"""Writes a zip of one folder that depends on nothing but the files in it.

    write_zip.py <zip> <folder> <seconds since 1970>

Every file under the folder becomes an entry "<folder's name>/<path>", in
the byte order of the names' UTF-8, with the given time (in UTC), the
permissions of a plain or an executable file, no owner and no other extra
field; names beyond ASCII carry the zip's UTF-8 flag. The same files thus
give the same zip on any machine, whoever builds it and whenever: the
archive library under CPack records the builder's user, the files'
access and change times and the folder's listing order.
"""

import os
import sys
import time
import zipfile

# The earliest time a zip entry can hold, 1980-01-01 00:00:00 UTC.
EARLIEST = 315532800


def entries(folder):
    top = os.path.basename(os.path.normpath(folder))
    found = []
    for parent, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            inside = os.path.relpath(path, folder).replace(os.sep, "/")
            found.append((f"{top}/{inside}".encode("utf-8"), path))
    return [(name.decode("utf-8"), path) for name, path in sorted(found)]


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: write_zip.py <zip> <folder> <seconds since 1970>")
    archive, folder, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stamp = time.gmtime(max(seconds, EARLIEST))[:6]
    partial = archive + ".part"
    with zipfile.ZipFile(partial, "w") as written:
        for name, path in entries(folder):
            entry = zipfile.ZipInfo(name, stamp)
            entry.create_system = 3  # Unix, so that the permissions below count
            executable = os.stat(path).st_mode & 0o111
            entry.external_attr = (0o100755 if executable else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                written.writestr(entry, source.read(), compresslevel=9)
    os.replace(partial, archive)


if __name__ == "__main__":
    main()
