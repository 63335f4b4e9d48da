#!/usr/bin/env python3
"""Makes benchmark trees.

usage: generate_tree.py small FOLDER [FILES] [FOLDERS]   # FILES small files (default 100000)
                                                        # spread over FOLDERS folders (1000)
       generate_tree.py large FOLDER [FILES] [MB]       # FILES files of MB megabytes (20, 100)
"""
import os
import sys


def small(folder: str, files: int, folders: int) -> None:
    per_folder = max(1, files // folders)
    for i in range(files):
        sub = os.path.join(folder, f"d{i // per_folder:04d}")
        if i % per_folder == 0:
            os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, f"f{i:06d}.txt"), "wb") as f:
            # 100 bytes to 4 KB, different per file
            f.write((f"{i:06d}" * ((i * 7919) % 680 + 17)).encode())


def large(folder: str, files: int, megabytes: int) -> None:
    os.makedirs(folder, exist_ok=True)
    block = os.urandom(1 << 20)
    for i in range(files):
        with open(os.path.join(folder, f"large{i:02d}.bin"), "wb") as f:
            for _ in range(megabytes):
                f.write(block)


def main() -> int:
    if len(sys.argv) < 3 or sys.argv[1] not in ("small", "large"):
        print(__doc__, file=sys.stderr)
        return 2
    kind, folder = sys.argv[1], sys.argv[2]
    numbers = [int(a) for a in sys.argv[3:]]
    if kind == "small":
        small(folder, *(numbers + [100000, 1000][len(numbers):]))
    else:
        large(folder, *(numbers + [20, 100][len(numbers):]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
