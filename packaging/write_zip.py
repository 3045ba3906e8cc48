#!/usr/bin/env python3
"""Writes a zip of one folder that depends on nothing but the files in it.

    write_zip.py <zip> <folder> <seconds since 1970>

Every file under the folder becomes an entry "<folder's name>/<path>", in
the byte order of the names, with the given time (in UTC), the permissions
of a plain or an executable file, no owner and no other extra field. The
same files thus give the same zip on any machine, whoever builds it and
whenever: the archive library under CPack records the builder's user, the
files' access and change times and the folder's listing order.

Every name must be printable ASCII: a zip stores a name as bytes, and an
unpacker reads bytes beyond ASCII through a character set of its own choice
(Windows 7's compressed folders pass over the UTF-8 flag and take the
system's DOS code page), so that such a name would read differently on
different machines. A file with another name stops the writing.
"""

import os
import sys
import time
import zipfile

# The earliest time a zip entry can hold, 1980-01-01 00:00:00 UTC.
EARLIEST = 315532800


def printable_ascii(name):
    return all(" " <= character <= "~" for character in name)


def entries(folder):
    top = os.path.basename(os.path.normpath(folder))
    found = []
    for parent, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            inside = os.path.relpath(path, folder).replace(os.sep, "/")
            entry = f"{top}/{inside}"
            if not printable_ascii(entry):
                sys.exit(f"write_zip.py: {entry!r} is not printable ASCII; "
                         "an unpacker would read it through a code page of its own")
            found.append((entry, path))
    return sorted(found)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: write_zip.py <zip> <folder> <seconds since 1970>")
    archive, folder, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stamp = time.gmtime(max(seconds, EARLIEST))[:6]
    listed = entries(folder)
    partial = archive + ".part"
    with zipfile.ZipFile(partial, "w") as written:
        for name, path in listed:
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
