"""Compares what pelmora-check and pelmora-check.exe found, for same_outcomes.sh.

  same_outcomes_compare.py DIR LIST[:SECONDS]...

For each host list LIST, DIR holds LIST.linux.* and LIST.windows.*: .json
(standard output of --format json), .trace (standard error of --verbose)
and .run (exit status, start and end in seconds). Each entry must have the
same kind, target, proxy, state, cause and probe text on both (the texts of
BY_NATURE may differ, marked "ok*"), and each run the same exit status; with
SECONDS both runs must end within that many seconds. Round trips are left
out: they differ. Prints the table of every list when anything differs, and
one summary line either way; exits 1 when anything differs.
"""

import json
import re
import sys

SYSTEMS = ("linux", "windows")
# Probe texts that differ by the nature of Wine, as (Linux, Windows) pairs;
# their entries must still agree on state and cause. Wine's server takes
# the pending error of a reset connection when it polls the socket and
# reports the close as graceful (FD_CLOSE without an error, SO_ERROR 0,
# recv 0), so a reset reads "Connection Closed Gracefully." under Wine.
BY_NATURE = {
    ("Socket Error # 10054  Connection reset by peer.", "Connection Closed Gracefully."),
}
# What a --verbose probe line says after "KIND TARGET: ".
PROBE_LINE = re.compile(r"^(up|down)(?: \((.*)\))?(?: [0-9.]+ ms)?$")


def read_run(directory, name, system):
    base = f"{directory}/{name}.{system}"
    with open(base + ".run", encoding="utf-8") as run:
        status, start, end = run.read().split()
    with open(base + ".json", encoding="utf-8") as out:
        text = out.read()
    with open(base + ".trace", encoding="utf-8") as err:
        trace = [line for line in err.read().splitlines()
                 if not line.startswith("hosts checked at the same time")]
    try:
        hosts = json.loads(text)["hosts"] if text.strip() else []
    except (ValueError, KeyError):
        hosts = []
    entries = []
    for i, host in enumerate(hosts):
        line = trace[i] if i < len(trace) else ""
        prefix = f"{host['kind']} {host['target']}: "
        probe = PROBE_LINE.match(line[len(prefix):]) if line.startswith(prefix) else None
        text_of_probe = (probe.group(2) or "") if probe else f"no probe line: {line!r}"
        identity = f"{host['kind']} {host['target']}"
        if host["proxy"]:
            identity += f" via {host['proxy']}"
        entries.append((identity, f"{host['state']} {host['cause'] or '-'}", text_of_probe))
    if not entries:
        entries.append(("(no report)", (text.strip() or " ".join(trace))[:120], ""))
    return {"status": int(status), "seconds": float(end) - float(start), "entries": entries}


def rows_of(directory, name, bound):
    runs = {system: read_run(directory, name, system) for system in SYSTEMS}
    linux, windows = runs["linux"]["entries"], runs["windows"]["entries"]
    rows = []
    for i in range(max(len(linux), len(windows))):
        sides = [entries[i] if i < len(entries) else ("(missing)", "", "")
                 for entries in (linux, windows)]
        label = sides[0][0] if sides[0][0] == sides[1][0] else " / ".join(s[0] for s in sides)
        cells = [f"{side[1]} ({side[2]})" for side in sides]
        if sides[0][:2] != sides[1][:2]:
            mark = "DIFF"
        elif sides[0][2] == sides[1][2]:
            mark = "ok"
        else:
            mark = "ok*" if (sides[0][2], sides[1][2]) in BY_NATURE else "DIFF"
        rows.append((mark, label, cells))
    statuses = [str(runs[system]["status"]) for system in SYSTEMS]
    rows.append(("ok" if statuses[0] == statuses[1] else "DIFF", "exit status", statuses))
    if bound is not None:
        seconds = [runs[system]["seconds"] for system in SYSTEMS]
        rows.append(("ok" if all(s <= bound for s in seconds) else "DIFF", f"ends within {bound:g} s",
                     [f"{s:.2f} s" for s in seconds]))
    return rows


def main():
    directory, lists = sys.argv[1], sys.argv[2:]
    tables = {}
    for argument in lists:
        name, _, bound = argument.partition(":")
        tables[name] = rows_of(directory, name, float(bound) if bound else None)
    rows = [row for table in tables.values() for row in table]
    failed = sum(1 for mark, _, _ in rows if mark == "DIFF")
    if failed:
        width = [max(len(row[1]) for row in rows)] + [
            max(len(row[2][i]) for row in rows) for i in range(len(SYSTEMS))]
        for name, table in tables.items():
            print(f"== host list {name}")
            print(f"      {'entry':<{width[0]}}  {'Linux':<{width[1]}}  Windows (Wine)")
            for mark, label, cells in table:
                print(f"{mark:<4}  {label:<{width[0]}}  "
                      f"{cells[0]:<{width[1]}}  {cells[1]}")
    print(f"summary: {len(rows) - failed} same-outcome checks passed, {failed} failed, 0 skipped")
    return 1 if failed else 0


sys.exit(main())
