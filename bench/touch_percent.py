#!/usr/bin/env python3
"""Changes one file in every hundred of a tree (new content, a newer time).

usage: touch_percent.py FOLDER
"""
import os
import sys
import time


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    now = time.time()
    count = 0
    for root, _dirs, files in os.walk(sys.argv[1]):
        for name in sorted(files):
            count += 1
            if count % 100 == 0:
                path = os.path.join(root, name)
                with open(path, "ab") as f:
                    f.write(b"+")
                os.utime(path, (now, now))
    return 0


if __name__ == "__main__":
    sys.exit(main())
