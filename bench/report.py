#!/usr/bin/env python3
"""Turns the raw results of vorn_bench into one comparison table (Markdown).

Usage: report.py RESULTS.json

Every row compares the library under test ("ours") with a peer library or
with the baseline build of the library. Times are CPU times of the timed
runs, one per round; the cells show their medians. The median ratio is the
median over the rounds of ours / other within the round (the two ran side by
side, so a slow spell of the machine falls on both); the 25th-percentile
ratio is the ratio of the two first quartiles, the machine's quick moments.
A run is steady when the two agree within about 0.05. A target is checked
on the median ratio. Rows whose
subject was not measured (no baseline in the run, or filtered out) are left
out; a failed subject shows its error.
"""

import json
import shutil
import statistics
import subprocess
import sys

DOCUMENTS = ["canada", "citm_catalog", "twitter"]
# "No slower than today" and "not measurably slower", on a machine whose
# medians of the same code differ by a few percent between subjects.
NO_SLOWER = 1.05
HEAP_TARGETS = {"canada": 0.95, "citm_catalog": 1.0, "twitter": 1.0}
# RapidJSON's exact mode reads reals as the library does; canada is all reals.
EXACT_MODE_TARGETS = {"canada": 0.9}
# Parse time per MB at the largest text size over that at the smallest.
SIZE_GROWTH_LIMIT = 1.2
DEEP_SECONDS = 1.0
DEEP_BYTES = 64 * 2**20
RESULT_NAMES = {
    0x20FF0000: "PA_S_OK",
    0xE0FF0007: "PA_E_INVALID_ARG",
    0xE0190016: "PA_E_OUT_OF_MEMORY",
    0xE0E00B01: "PA_E_PARSE",
}
PEER_NAMES = {
    "rapidjson": "RapidJSON",
    "rapidjson_exact": "RapidJSON exact mode",
    "nlohmann": "nlohmann",
    "baseline": "baseline",
    "rc4": "RC4",
}


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    tasks = {(t["row"], t["subject"]): t for t in data["tasks"]}
    measurements = {(m["row"], m["subject"]): m for m in data["measurements"]}
    return data, tasks, measurements


def quartile(values):
    if len(values) < 2:
        return values[0]
    return statistics.quantiles(values, n=4, method="inclusive")[0]


def fmt_time(seconds):
    if seconds is None:
        return "n/a"
    if seconds >= 1.0:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    if seconds >= 1e-6:
        return f"{seconds * 1e6:.1f} us"
    return f"{seconds * 1e9:.1f} ns"


def fmt_bytes(size):
    return f"{size / 1e6:.2f} MB"


def fmt_ratio(ratio):
    return "-" if ratio is None else f"{ratio:.2f}x"


def ratio(a, b):
    if a is None or b is None:
        return None
    if b == 0:
        return 1.0 if a == 0 else None
    return a / b


def paired_ratio(a, b):
    """Median over the rounds of a / b, both taken in the same round."""
    ratios = [ratio(x, y) for x, y in zip(a, b)]
    ratios = [r for r in ratios if r is not None]
    return statistics.median(ratios) if ratios else None


def machine():
    """The processor as lscpu names it, with its cores and caches."""
    fields = {}
    if shutil.which("lscpu"):
        out = subprocess.run(["lscpu"], capture_output=True, text=True, check=False).stdout
        for line in out.splitlines():
            key, _, value = line.partition(":")
            fields[key.strip()] = " ".join(value.split())
    parts = [fields.get("Model name", "unknown processor")]
    if "CPU(s)" in fields:
        parts.append(f"{fields['CPU(s)']} CPUs")
    for cache in ("L2 cache", "L3 cache"):
        if cache in fields:
            parts.append(f"{cache} {fields[cache]}")
    if "Hypervisor vendor" in fields:
        parts.append(f"{fields['Hypervisor vendor']} guest")
    return ", ".join(parts)


def time_cell(seconds, task):
    """A median time, and per operation for tasks of many calls."""
    operations = task["info"].get("operations")
    return fmt_time(seconds) + (f" ({fmt_time(seconds / operations)}/op)" if operations else "")


class Table:
    def __init__(self, tasks, measurements):
        self.tasks = tasks
        self.measurements = measurements
        self.lines = []
        self.verdicts = []  # (row label, met)
        self.errors = []
        self.covered = set()  # rows some line above reports

    def add(self, label, ours, other, median_ratio, p25_ratio, target, limit=None, met=None):
        """One line; `met` wins over `limit`, which is checked on the median ratio."""
        if met is None and limit is not None:
            met = median_ratio is not None and median_ratio <= limit
        if met is None:
            verdict = "-"
        else:
            verdict = "met" if met else "**not met**"
            self.verdicts.append((label, met))
        self.lines.append(f"| {label} | {ours} | {other} | {fmt_ratio(median_ratio)} | "
                          f"{fmt_ratio(p25_ratio)} | {target} | {verdict} |")

    def task(self, row, subject):
        self.covered.add(row)
        task = self.tasks.get((row, subject))
        if task and task["error"]:
            self.errors.append(f"{row}/{subject}: {task['error']}")
            return None
        return task if task and task["seconds"] else None

    def timed(self, label, row, other, target="-", limit=None, other_row=None, other_name=None):
        """ours against `other`, a subject of `other_row` (by default the same row)."""
        ours = self.task(row, "ours")
        them = self.task(other_row or row, other)
        if ours is None or them is None:
            return
        a, b = ours["seconds"], them["seconds"]
        self.add(label, time_cell(statistics.median(a), ours),
                 f"{other_name or PEER_NAMES.get(other, other)}: {time_cell(statistics.median(b), them)}",
                 paired_ratio(a, b), ratio(quartile(a), quartile(b)), target, limit)

    def measured(self, row, subject):
        m = self.measurements.get((row, subject))
        if m and m["error"]:
            self.errors.append(f"{row}/{subject}: {m['error']}")
            return None
        return m["values"] if m else None


def document_rows(table):
    for doc in DOCUMENTS:
        table.timed(f"parse {doc}", f"parse/{doc}", "rapidjson",
                    "<= 1.6x RapidJSON UTF-16", 1.6)
        exact_limit = EXACT_MODE_TARGETS.get(doc)
        table.timed(f"parse {doc}", f"parse/{doc}", "rapidjson_exact",
                    f"<= {exact_limit}x RapidJSON exact mode" if exact_limit else "-", exact_limit)
        table.timed(f"parse {doc}", f"parse/{doc}", "baseline",
                    f"<= {NO_SLOWER}x baseline (Reader that succeeds)", NO_SLOWER)
        table.timed(f"parse {doc}", f"parse/{doc}", "nlohmann")
    for doc in DOCUMENTS:
        # The same document's bytes through ReaderUtf8, against Reader on its
        # UTF-16 form in the same round.
        table.timed(f"ReaderUtf8 parse {doc}", f"parse_utf8/{doc}", "ours", "<= 1.2x Reader (UTF-16)", 1.2,
                    other_row=f"parse/{doc}", other_name="Reader")
    for doc in DOCUMENTS:
        ours = table.measured(f"heap/{doc}", "ours")
        if ours is None:
            continue
        per_value = f" ({ours['heap_bytes'] / ours['values']:.0f} B/value)"
        for other, limit in (("nlohmann", HEAP_TARGETS[doc]), ("rapidjson", None), ("baseline", None)):
            them = table.measured(f"heap/{doc}", other)
            if them is None:
                continue
            table.add(f"heap held by the parsed document, {doc}",
                      fmt_bytes(ours["heap_bytes"]) + per_value,
                      f"{PEER_NAMES[other]}: {fmt_bytes(them['heap_bytes'])}",
                      ratio(ours["heap_bytes"], them["heap_bytes"]), None,
                      f"<= {limit}x nlohmann" if limit else "-", limit)
    for writer, label, peer in (("fast", "FastWriter", "Writer"),
                                ("styled", "StyleWriter", "PrettyWriter(3)")):
        for doc in DOCUMENTS:
            table.timed(f"{label} one call, {doc}", f"{writer}/{doc}", "rapidjson",
                        f"<= 1.1x RapidJSON {peer}", 1.1)
            table.timed(f"{label} one call, {doc}", f"{writer}/{doc}", "baseline",
                        f"<= {NO_SLOWER}x baseline (no slower)", NO_SLOWER)
        for doc in DOCUMENTS:
            table.timed(f"{label} query + copy, {doc}", f"{writer}_query_copy/{doc}", "rapidjson",
                        f"<= 1.5x RapidJSON {peer} (one pass)", 1.5, other_row=f"{writer}/{doc}")
            table.timed(f"{label} query + copy, {doc}", f"{writer}_query_copy/{doc}", "baseline")
    for doc in DOCUMENTS:
        table.timed(f"PutJsonHandle whole document, {doc}", f"copy/{doc}", "rapidjson",
                    "<= 5x RapidJSON CopyFrom", 5.0)
        table.timed(f"PutJsonHandle whole document, {doc}", f"copy/{doc}", "baseline")
    for doc in DOCUMENTS:
        table.timed(f"GetAtKey of every member, {doc}", f"lookup/{doc}", "rapidjson")
        table.timed(f"GetAtKey of every member, {doc}", f"lookup/{doc}", "baseline")


def growth_rows(table):
    no_slower = f"<= {NO_SLOWER}x baseline (no slower)"
    rows = (
        ("100,000 members added in random order (GetAtKey)", "members_random/100000", "nlohmann"),
        ("1,000,000 elements appended (GetAtIndex)", "elements_append/1000000", "rapidjson"),
        ("100,000 lookups of existing members (GetAtKey)", "lookup_getatkey/100000", "nlohmann"),
        ("100,000 lookups of existing members (isMember)", "lookup_ismember/100000", None),
    )
    for label, row, peer in rows:
        table.timed(label, row, "baseline", no_slower, NO_SLOWER)
        if peer:
            table.timed(label, row, peer)
    for label, row in (("1,000 Reader calls that succeed, small text", "reader_small/1000"),
                       ("Reader that succeeds into a handle in use, twitter", "reader_again/twitter")):
        table.timed(label, row, "baseline",
                    f"<= {NO_SLOWER}x baseline (not measurably slower)", NO_SLOWER)


def history_rows(table):
    for row, label in (("heap_replace/canada", "heap after replacing 9 of 10 numbers (PutDouble), canada"),) + tuple(
            (f"heap_reparse/{doc}", f"heap after 20 re-parses into one handle, {doc}")
            for doc in DOCUMENTS):
        for subject in ("ours", "baseline"):
            values = table.measured(row, subject)
            if values is None:
                continue
            who = "" if subject == "ours" else " (baseline)"
            table.add(label + who, fmt_bytes(values["heap_bytes"]),
                      f"fresh parse: {fmt_bytes(values['fresh_bytes'])}",
                      ratio(values["heap_bytes"], values["fresh_bytes"]), None,
                      "<= 1.1x a fresh parse", 1.1 if subject == "ours" else None)


def memory_rows(table):
    for doc in DOCUMENTS:
        ours = table.measured(f"allocations/{doc}", "ours")
        if ours is None:
            continue
        limit = 1000 if doc == "canada" else None
        for other in ("rapidjson", "nlohmann", "baseline"):
            them = table.measured(f"allocations/{doc}", other)
            if them is None:
                continue
            table.add(f"allocations per parse, {doc}", f"{ours['allocations']:,.0f}",
                      f"{PEER_NAMES[other]}: {them['allocations']:,.0f}",
                      ratio(ours["allocations"], them["allocations"]), None,
                      f"<= {limit:,}" if limit else "-",
                      met=(ours["allocations"] <= limit) if limit and other == "rapidjson" else None)
    for row, label in (("heap_put_string", "heap after PutString on every string"),
                       ("heap_put_int_root", "heap after PutInt on every member of the root"),
                       ("heap_read_member", "heap after 20 Reader calls into the largest root member")):
        for doc in DOCUMENTS:
            for subject in ("ours", "baseline"):
                values = table.measured(f"{row}/{doc}", subject)
                if values is None:
                    continue
                who = "" if subject == "ours" else " (baseline)"
                table.add(f"{label}, {doc}{who}", fmt_bytes(values["heap_bytes"]),
                          f"fresh parse: {fmt_bytes(values['fresh_bytes'])}",
                          ratio(values["heap_bytes"], values["fresh_bytes"]), None,
                          "<= 1.1x a fresh parse", 1.1 if subject == "ours" else None)
    table.timed("PutJsonHandle of 16 MB (twitter repeated)", "copy_large/16MB", "rapidjson",
                "<= 3x RapidJSON CopyFrom", 3.0)
    table.timed("PutJsonHandle of 16 MB (twitter repeated)", "copy_large/16MB", "baseline")
    table.timed("1,000,000 members added in random order (GetAtKey)", "members_random/1000000", "nlohmann",
                "<= 1.0x nlohmann", 1.0)
    table.timed("1,000,000 members added in random order (GetAtKey)", "members_random/1000000", "baseline")


def per_megabyte(table, row, subject, key):
    """Median and first quartile of a task's time or faults per megabyte, and the values."""
    task = table.task(row, subject)
    if task is None:
        return None
    mb = task["info"]["megabytes"]
    values = [v / mb for v in task[key]]
    return statistics.median(values), quartile(values), values


def scaling_rows(table):
    for doc in DOCUMENTS:
        x16 = f"scale_parse/{doc}_x16"
        for key, unit, scale in (("seconds", "ms/MB", 1e3), ("faults", "faults/MB", 1.0)):
            ours = per_megabyte(table, x16, "ours", key)
            base = per_megabyte(table, x16, "baseline", key)
            if ours is None or base is None:
                continue
            what = "time" if key == "seconds" else "page faults"
            table.add(f"parse at 16 copies, {what} per MB, {doc}",
                      f"{ours[0] * scale:.2f} {unit}", f"baseline: {base[0] * scale:.2f} {unit}",
                      paired_ratio(ours[2], base[2]), ratio(ours[1], base[1]),
                      "no worse than baseline", NO_SLOWER)
        spreads = {}
        for subject in ("ours", "rapidjson"):
            rates = [per_megabyte(table, f"scale_parse/{doc}_x{f}", subject, "seconds") for f in (1, 4, 16)]
            if all(rates):
                spreads[subject] = [r[0] * 1e3 for r in rates]
        if "ours" in spreads and "rapidjson" in spreads:
            cells = {s: " / ".join(f"{r:.2f}" for r in v) + " ms/MB" for s, v in spreads.items()}
            table.add(f"parse at 1x / 4x / 16x, {doc}", cells["ours"], f"RapidJSON: {cells['rapidjson']}",
                      ratio(spreads["ours"][2], spreads["ours"][0]),
                      None, "- (ratio: ours 16x over 1x)")


def size_rows(table):
    """Parse time per MB at about 1, 16 and 256 MB, and its growth from the smallest size."""
    for doc in DOCUMENTS:
        sizes = sorted({t["info"]["nominal_mb"] for (row, _), t in table.tasks.items()
                        if row.startswith(f"size_parse/{doc}_")})
        rates = {}
        for nominal in sizes:
            row = f"size_parse/{doc}_{int(nominal)}mb"
            ours = per_megabyte(table, row, "ours", "seconds")
            rapid = per_megabyte(table, row, "rapidjson", "seconds")
            if ours is None or rapid is None:
                continue
            rates[nominal] = ours
            mb = table.task(row, "ours")["info"]["megabytes"]
            table.add(f"parse per MB at {mb:.1f} MB, {doc}", f"{ours[0] * 1e3:.2f} ms/MB",
                      f"RapidJSON: {rapid[0] * 1e3:.2f} ms/MB", paired_ratio(ours[2], rapid[2]),
                      ratio(ours[1], rapid[1]), "-")
        if len(rates) >= 2:
            small, large = rates[min(rates)], rates[max(rates)]
            table.add(f"parse per MB at {int(max(rates))} MB / at {int(min(rates))} MB, {doc}",
                      f"{large[0] * 1e3:.2f} ms/MB", f"at {int(min(rates))} MB: {small[0] * 1e3:.2f} ms/MB",
                      ratio(large[0], small[0]), ratio(large[1], small[1]),
                      f"<= {SIZE_GROWTH_LIMIT}x", SIZE_GROWTH_LIMIT if max(rates) >= 256 else None)


def cipher_rows(table):
    table.timed("Encrypt + Decrypt, 1 MiB of UTF-8 text", "cipher/1MiB", "rc4",
                "<= 2.0x two bare RC4 passes", 2.0)
    table.timed("Encrypt + Decrypt, 1 MiB of UTF-8 text", "cipher/1MiB", "baseline")


def deep_cell(values):
    code = int(values["result"])
    cell = f"{RESULT_NAMES.get(code, hex(code))}, {fmt_time(values['seconds'])}, " \
           f"{values['above_tree_bytes'] / 2**20:.0f} MiB above the tree"
    if values["length"]:
        cell += f", L = {int(values['length'])}"
    return cell


def deep_rows(table):
    cap = None
    for row, label, query in (("deep_style_both/40000", "StyleWriter both calls, 40,000-level chain", False),
                              ("deep_style_query/30000", "StyleWriter length query, 30,000-level chain", True)):
        ours = table.measured(row, "ours")
        if ours is None:
            continue
        cap = ours["cap_bytes"]
        base = table.measured(row, "baseline")
        other = f"baseline: {deep_cell(base)}" if base else "baseline: not run (opt-in)"
        fast = ours["seconds"] < DEEP_SECONDS and ours["above_tree_bytes"] < DEEP_BYTES
        code = int(ours["result"])
        if query:
            exact = ours["predicted"] != 0 and int(ours["length"]) == int(ours["predicted"])
            met = fast and code == 0x20FF0000 and exact
            target = f"< 1 s, < 64 MiB, L exact ({int(ours['predicted'])})"
        else:
            met = fast and code == 0xE0190016
            target = "PA_E_OUT_OF_MEMORY in < 1 s, < 64 MiB above the tree"
        table.add(label, deep_cell(ours), other, None, None, target, met=met)
    return cap


def other_rows(table):
    """Rows of tasks no line above knows (added in files of their own)."""
    rows = {}
    for row, subject in table.tasks:
        if row not in table.covered:
            rows.setdefault(row, []).append(subject)
    for row, subjects in sorted(rows.items()):
        others = [s for s in subjects if s != "ours"]
        for other in others:
            table.timed(row, row, other)
        ours = table.task(row, "ours")
        if not others and ours is not None:
            table.add(row, time_cell(statistics.median(ours["seconds"]), ours), "-", None, None, "-")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: report.py RESULTS.json")
    data, tasks, measurements = load(sys.argv[1])
    table = Table(tasks, measurements)
    document_rows(table)
    growth_rows(table)
    history_rows(table)
    memory_rows(table)
    scaling_rows(table)
    size_rows(table)
    cipher_rows(table)
    cap = deep_rows(table)
    other_rows(table)

    libraries = ", ".join(data["libraries"])
    print(f"Machine: {machine()}. Pinned to CPU {data['cpus']}.")
    print(f"{data['rounds']} rounds (each task once untimed, once timed, new random order every "
          f"round; seed {data['seed']}), {data['elapsed_seconds'] / 60:.1f} min in all. "
          f"Libraries: {libraries}.")
    if cap:
        print(f"Deep-chain rows run in child processes capped at {cap / 2**30:.0f} GiB of address space.")
    print()
    print("| row | ours | peer or baseline | median ratio | 25th-percentile ratio | target | met |")
    print("|---|---|---|---|---|---|---|")
    for line in table.lines:
        print(line)
    print()
    missed = [label for label, met in table.verdicts if not met]
    print(f"Targets met: {len(table.verdicts) - len(missed)} of {len(table.verdicts)}."
          + (" Not met: " + "; ".join(missed) + "." if missed else ""))
    for error in table.errors:
        print(f"Error: {error}")


if __name__ == "__main__":
    main()
