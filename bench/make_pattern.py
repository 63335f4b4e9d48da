#!/usr/bin/env python3
"""Writes a pattern file that backs up one source folder into one destination folder.

usage: make_pattern.py PATTERN.kpt SOURCE_FOLDER DESTINATION [--mirror]
The source's files land directly in the destination (the source folder name is not kept);
with --mirror the destination follows the source without asking before deletions.
"""
import sys


def main() -> int:
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    pattern, source, destination = args
    mirror = "--mirror" in sys.argv
    flag = lambda on: "True" if on else "False"
    lines = ["", "**CopyBefore** Ver.2",
             "True", source.rstrip("/") + "/", "False", "False", "", "", "False", "1", "",
             "**CopyAfter** Ver.2", destination.rstrip("/"), "False", "False", "", "",
             "**CopyOption**", "<Backup>",
             # subfolders, skip new, overwrite ignoring attributes, four compare flags (by time)
             "True", "False", "False", "False", "True", "False", "False",
             # mirror, confirm deletions, delete empty folders, delete ignoring attributes
             flag(mirror), "False", "False", "False",
             # copy empty folders, keep source folder name, move deleted, deleted folder
             "True", "False", "False", "None",
             # convert attributes and its five boxes, copy on attribute change
             "False", "False", "False", "False", "False", "False", "False",
             "<FileName>", "True", "False", "False",
             "<Sonota>", "0", "False", "None", "None", "False", "3", "<End>"]
    with open(pattern, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
