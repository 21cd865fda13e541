#!/usr/bin/env python3
"""Turns the JSON output of vorn_bench into the comparison table (Markdown).

Usage: report.py RESULTS.json

Times are medians over the repetitions of each benchmark, real time. A row's
target is checked on the medians measured side by side in this one run.
"""

import json
import os
import platform
import statistics
import sys

DOCUMENTS = ["canada", "citm_catalog", "twitter"]
SCALES = [1, 4, 16]
SCALING_LIMIT = 1.25  # largest over smallest time per megabyte

# step in the benchmark names, its label, and its target against the peers:
# (peer, largest ratio ours/peer) pairs; none for rows measured for information.
STEPS = [
    ("parse", "parse (Reader into a fresh handle)", [("rapidjson", 3.0), ("nlohmann", 1.0)]),
    ("fast", "FastWriter, one call", [("rapidjson", 1.5)]),
    ("fast:query", "FastWriter, query + copy", []),
    ("styled", "StyleWriter, one call", [("rapidjson", 2.0)]),
    ("styled:query", "StyleWriter, query + copy", []),
    ("copy", "PutJsonHandle, whole document", []),
    ("lookup", "GetAtKey, per lookup", []),
]

TO_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    times = {}     # "step/doc/subject" -> list of seconds
    counters = {}  # "step/doc/subject" -> dict of counters (last run)
    errors = {}
    for run in data["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        parts = run["run_name"].split("/")
        key = "/".join(parts[:4] if parts[0] == "scale" else parts[:3])
        if run.get("error_occurred"):
            errors[key] = run.get("error_message", "error")
            continue
        times.setdefault(key, []).append(run["real_time"] * TO_SECONDS[run["time_unit"]])
        counters[key] = run
    medians = {key: statistics.median(values) for key, values in times.items()}
    repetitions = max((len(v) for v in times.values()), default=0)
    return medians, counters, errors, repetitions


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


def fmt_ratio(ratio):
    return "n/a" if ratio is None else f"{ratio:.2f}x"


def fmt_mb(size):
    return f"{size / 1e6:.2f} MB"


def machine():
    model = platform.processor() or "unknown processor"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def ratio(a, b):
    return a / b if a is not None and b else None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: report.py RESULTS.json")
    medians, counters, errors, repetitions = load(sys.argv[1])
    verdicts = []  # (row, met) for the summary

    def per_item(key):
        """Median time of a row; lookups are per lookup."""
        t = medians.get(key)
        if t is not None and key.startswith("lookup/"):
            t /= counters[key]["lookups"]
        return t

    print(f"Machine: {machine()}")
    print(f"Median of {repetitions} repetitions, real time; ratios are ours / peer.")
    print()
    print("| step | document | ours | RapidJSON | ours/RapidJSON | nlohmann | ours/nlohmann | target | met |")
    print("|---|---|---|---|---|---|---|---|---|")
    for step, label, targets in STEPS:
        name, _, variant = step.partition(":")
        for doc in DOCUMENTS:
            ours_key = f"{name}/{doc}/ours" + ("_query_copy" if variant == "query" else "")
            ours = per_item(ours_key)
            rapid = per_item(f"{name}/{doc}/rapidjson")
            nloh = per_item(f"{name}/{doc}/nlohmann")
            ratios = {"rapidjson": ratio(ours, rapid), "nlohmann": ratio(ours, nloh)}
            if ours is None and ours_key not in errors:
                continue  # not run (filtered out)
            if targets:
                met = all(ratios[p] is not None and ratios[p] <= limit for p, limit in targets)
                target_text = " and ".join(
                    f"<= {limit:.1f}x {'RapidJSON' if p == 'rapidjson' else 'nlohmann'}"
                    if limit != 1.0 else "faster than nlohmann"
                    for p, limit in targets)
                met_text = "yes" if met else "**no**"
                verdicts.append((f"{label} {doc}", met))
            else:
                target_text, met_text = "-", "-"
            if ours_key in errors:
                met_text = f"error: {errors[ours_key]}"
            print(f"| {label} | {doc} | {fmt_time(ours)} | {fmt_time(rapid)} | "
                  f"{fmt_ratio(ratios['rapidjson'])} | {fmt_time(nloh)} | "
                  f"{fmt_ratio(ratios['nlohmann'])} | {target_text} | {met_text} |")

    for doc in DOCUMENTS:
        held = {s: counters.get(f"heap/{doc}/{s}", {}).get("heap_bytes")
                for s in ("ours", "rapidjson", "nlohmann")}
        if held["ours"] is None:
            continue
        values = counters.get(f"heap/{doc}/ours", {}).get("values")
        r_nloh = ratio(held["ours"], held["nlohmann"])
        met = r_nloh is not None and r_nloh <= 2.0
        verdicts.append((f"heap {doc}", met))
        per_value = f" ({held['ours'] / values:.0f} B/value)" if held["ours"] and values else ""
        print(f"| heap held by the parsed document | {doc} | "
              f"{fmt_mb(held['ours']) if held['ours'] is not None else 'n/a'}{per_value} | "
              f"{fmt_mb(held['rapidjson']) if held['rapidjson'] is not None else 'n/a'} | "
              f"{fmt_ratio(ratio(held['ours'], held['rapidjson']))} | "
              f"{fmt_mb(held['nlohmann']) if held['nlohmann'] is not None else 'n/a'} | "
              f"{fmt_ratio(r_nloh)} | <= 2.0x nlohmann | {'yes' if met else '**no**'} |")

    enc = medians.get("cipher/1MiB/encrypt")
    dec = medians.get("cipher/1MiB/decrypt")
    rc4 = medians.get("cipher/1MiB/rc4")
    both = enc + dec if enc is not None and dec is not None else None
    r_cipher = ratio(both, rc4)
    met = r_cipher is not None and r_cipher <= 4.0
    if both is not None:
        verdicts.append(("Encrypt + Decrypt 1 MiB", met))
    print()
    print("| cipher, 1 MiB of UTF-8 text | Encrypt | Decrypt | Encrypt + Decrypt | bare RC4 pass | ratio | target | met |")
    print("|---|---|---|---|---|---|---|---|")
    print(f"| one call each, buffer of the result's size | {fmt_time(enc)} | {fmt_time(dec)} | "
          f"{fmt_time(both)} | {fmt_time(rc4)} | {fmt_ratio(r_cipher)} | <= 4.0x | "
          f"{'yes' if met else '**no**'} |")

    print()
    print("| scaling: ms per MB of UTF-8 text | document | x1 | x4 | x16 | largest / smallest | met (<= 1.25) | RapidJSON x1, x4, x16 | RapidJSON largest / smallest |")
    print("|---|---|---|---|---|---|---|---|---|")

    def rates_of(doc, step):
        rates = []
        for factor in SCALES:
            key = f"scale/{doc}/x{factor}/{step}"
            t = medians.get(key)
            mb = counters.get(key, {}).get("megabytes")
            rates.append(t * 1e3 / mb if t is not None and mb else None)
        known = [r for r in rates if r is not None]
        spread = max(known) / min(known) if known and len(known) == len(rates) else None
        return rates, known, spread

    for step, label in (("parse", "parse"), ("fast", "FastWriter"), ("styled", "StyleWriter")):
        for doc in DOCUMENTS:
            rates, known, spread = rates_of(doc, step)
            if not known:
                continue
            met = spread is not None and spread <= SCALING_LIMIT
            verdicts.append((f"scaling {label} {doc}", met))
            cells = " | ".join("n/a" if r is None else f"{r:.2f}" for r in rates)
            peer, _, peer_spread = rates_of(doc, step + "_rapidjson")
            peer_cells = ", ".join("n/a" if r is None else f"{r:.2f}" for r in peer)
            print(f"| {label} | {doc} | {cells} | {fmt_ratio(spread)} | {'yes' if met else '**no**'} | "
                  f"{peer_cells} | {fmt_ratio(peer_spread)} |")

    print()
    missed = [row for row, met in verdicts if not met]
    print(f"Targets met: {len(verdicts) - len(missed)} of {len(verdicts)}."
          + (" Not met: " + "; ".join(missed) + "." if missed else ""))
    for key, message in sorted(errors.items()):
        print(f"Error in {key}: {message}")


if __name__ == "__main__":
    main()
