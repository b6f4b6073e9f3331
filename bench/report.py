"""Turns the benchmark results in the given folder into summary.md (every figure against its
target) and scaling.dat (the scaling runs, for gnuplot)."""
import json
import pathlib
import re
import sys

results = pathlib.Path(sys.argv[1])
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(name):
    """The median aggregate of every Google Benchmark run in the file, by run name."""
    runs = json.loads((results / name).read_text())["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}


def json_lines(name):
    lines = (results / name).read_text().splitlines()
    return {figure["name"]: figure for figure in map(json.loads, filter(None, lines))}


def verdict(met):
    return "met" if met else "**not met**"


rows = []
scaling = medians("scaling.json")
sizes = sorted({int(re.match(r"BM_\w+/(\d+)", n).group(1)) for n in scaling})
small, large = sizes[0], sizes[-1]


def per_item_ns(operation, size):
    run = scaling[f"BM_{operation}/{size}"]
    return run["real_time"] * NANOSECONDS[run["time_unit"]] / run["items"]


def memory(counter, size):
    return scaling[f"BM_Memory/{size}/iterations:1"][counter]


with open(results / "scaling.dat", "w") as dat:
    dat.write("# items list_ns copy_ns delete_ns (per item) tree_bytes list_bytes (per item)\n")
    for size in sizes:
        times = " ".join(f"{per_item_ns(op, size):.1f}" for op in ("List", "Copy", "Delete"))
        dat.write(f"{size} {times} {memory('tree_bytes_per_item', size):.1f} "
                  f"{memory('list_bytes_per_item', size):.1f}\n")

for operation, routines in (("List", "regListSubKeys + regListValueNames"),
                            ("Copy", "regCopyTree"), ("Delete", "regDeleteTree")):
    a, b = per_item_ns(operation, small), per_item_ns(operation, large)
    rows.append((f"{routines}: time per item, {large} items against {small}",
                 f"{b:.0f} ns against {a:.0f} ns: {b / a:.2f}x", "at most 2x", verdict(b / a <= 2)))
for counter, what in (("tree_bytes_per_item", "stand-in registry holding the tree"),
                      ("list_bytes_per_item", "name lists of a listing, while held")):
    a, b = memory(counter, small), memory(counter, large)
    rows.append((f"Resident memory per item, {what}, {large} items against {small}",
                 f"{b:.0f} B against {a:.0f} B: {b / a:.2f}x", "in proportion (at most 2x)",
                 verdict(b / a <= 2)))

threads = medians("threads.json")
for bench, what in (("BM_RegistryRead", "Registry reads (regGetValue)"),
                    ("BM_EnvironmentLookup", "Environment lookups (os::getenv)")):
    single = threads[f"{bench}/real_time/threads:1"]["items_per_second"]
    for n in (2, 4, 8):
        speedup = threads[f"{bench}/real_time/threads:{n}"]["items_per_second"] / single
        rows.append((f"{what}, {n} threads against 1: throughput",
                     f"{speedup:.2f}x ({single / 1e6:.2f} M/s on 1 thread)",
                     f"at least {n / 2:g}x", verdict(speedup >= n / 2)))

java = json_lines("java.jsonl")
bridge, getenv = java["bridge"], java["getenv"]
rows.append(("RegGetValue from Java less regGetValue from C++, per call",
             f"{bridge['difference_ns']:.0f} ns ({bridge['ours_ns']:.0f} ns against "
             f"{bridge['baseline_ns']:.0f} ns)", "at most 1000 ns",
             verdict(bridge["difference_ns"] <= 1000)))
rows.append(("GetEnv against the C library's getenv through JNA, per call",
             f"{getenv['ratio']:.2f}x ({getenv['ours_ns']:.0f} ns against {getenv['baseline_ns']:.0f} ns)",
             "at most 0.5x", verdict(getenv["ratio"] <= 0.5)))

windows = json_lines("windows.jsonl")
for name, limit, scale, unit in (("regGetValue", 1.10, 1e6, "us"), ("regCopyTree", 2.0, 1, "s"),
                                 ("regDeleteTree", 2.0, 1, "s")):
    figure = windows[name]
    rows.append((f"Wine: {name} against {figure['baseline']}",
                 f"{figure['ratio']:.2f}x ({figure['ours_s'] * scale:.3g} {unit} against "
                 f"{figure['baseline_s'] * scale:.3g} {unit})", f"at most {limit:g}x",
                 verdict(figure["ratio"] <= limit)))

single = windows["environment lookup, 1 threads"]["items_per_second"]
for n in (2, 4, 8):
    figure = windows[f"environment lookup, {n} threads"]
    rows.append((f"Wine: environment lookups (os::getenv), {n} threads against 1: throughput",
                 f"{figure['ratio']:.2f}x ({single / 1e6:.2f} M/s on 1 thread)", f"at least {n / 2:g}x",
                 verdict(figure["ratio"] >= n / 2)))

with open(results / "summary.md", "w") as summary:
    summary.write("| Figure | Measured | Target | Result |\n|---|---|---|---|\n")
    for row in rows:
        summary.write("| " + " | ".join(row) + " |\n")
