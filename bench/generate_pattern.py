#!/usr/bin/env python3
"""Makes a tree of small files and a pattern file whose sources are those files.

usage: generate_pattern.py FOLDER ROWS
Writes FOLDER/tree/ (ROWS files in folders of 100, every tenth source a folder) and
FOLDER/bench.kpt (CP932, CR LF) with ROWS source rows and a destination.
"""
import os
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    folder, rows = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    tree = os.path.join(folder, "tree")
    lines = ["最新バックアップ日 ベンチマーク", "**CopyBefore** Ver.2"]
    for i in range(rows):
        sub = os.path.join(tree, f"フォルダ{i // 100:04d}")
        os.makedirs(sub, exist_ok=True)
        if i % 10 == 0:
            path = sub + "/"
        else:
            path = os.path.join(sub, f"写真{i:06d}.jpg")
            with open(path, "wb") as f:
                f.write(b"x" * (i % 5000))
        lines += ["True" if i % 7 else "False", path, "False", "False", "", "", "False", "1", ""]
    os.makedirs(os.path.join(folder, "backup"), exist_ok=True)
    lines += ["**CopyAfter** Ver.2", os.path.join(folder, "backup"), "False", "False", "", ""]
    lines += ["**CopyOption**", "<Backup>"]
    lines += ["True", "False", "False", "False", "True", "False", "False", "False", "True",
              "False", "False", "True", "True", "False", "None", "False", "False", "False",
              "False", "False", "False", "False"]
    lines += ["<FileName>", "True", "False", "False"]
    lines += ["<Sonota>", "0", "False", "None", "None", "False", "3", "<End>"]
    with open(os.path.join(folder, "bench.kpt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
