"""Turns the benchmark results in the given folder into summary.md (every figure against its
target, with its median and its spread) and scaling.dat (the scaling runs, for gnuplot).

The spread is the lowest and the highest value over the repetitions of a Google Benchmark
figure (five), and the lower and upper quartile over the rounds of a figure of the Java or the
Wine harness (31 or 5 rounds). A ratio of two Google Benchmark figures is taken repetition by
repetition, so its spread is that of the ratio itself."""
import json
import pathlib
import re
import statistics
import sys

results = pathlib.Path(sys.argv[1])
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def runs_by_name(paths):
    """Every repetition of every Google Benchmark run in the files, by run name, in order."""
    runs = {}
    for path in paths:
        for run in json.loads(path.read_text())["benchmarks"]:
            if run.get("run_type", "iteration") == "iteration":
                runs.setdefault(run["run_name"], []).append(run)
    return runs


def json_lines(name):
    lines = (results / name).read_text().splitlines()
    return {figure["name"]: figure for figure in map(json.loads, filter(None, lines))}


def verdict(met):
    return "met" if met else "**not met**"


def spread(values, fmt):
    """The median of the values and their range, as text."""
    return f"{fmt.format(statistics.median(values))} ({fmt.format(min(values))} to {fmt.format(max(values))})"


rows = []
# One file per figure, size and repetition: scaling-<figure>-<size>-<repetition>.json.
scaling = runs_by_name(sorted(results.glob("scaling-*.json"),
                              key=lambda p: int(p.stem.rsplit("-", 1)[1])))
sizes = sorted({int(re.match(r"BM_\w+/(\d+)", n).group(1)) for n in scaling})
small, large = sizes[0], sizes[-1]


def per_item_ns(operation, size):
    return [run["real_time"] * NANOSECONDS[run["time_unit"]] / run["items"]
            for run in scaling[f"BM_{operation}/{size}"]]


def memory(counter, size):
    return [run[counter] for run in scaling[f"BM_Memory/{size}/iterations:1"]]


def ratios(a, b):
    return [y / x for x, y in zip(a, b)]


with open(results / "scaling.dat", "w") as dat:
    dat.write("# items list_ns enumerate_ns copy_ns delete_ns list_blocks_ns (per item) tree_bytes "
              "list_bytes (per item), medians\n")
    for size in sizes:
        times = " ".join(f"{statistics.median(per_item_ns(op, size)):.1f}"
                         for op in ("List", "Enumerate", "Copy", "Delete", "ListBlocks"))
        dat.write(f"{size} {times} {statistics.median(memory('tree_bytes_per_item', size)):.1f} "
                  f"{statistics.median(memory('list_bytes_per_item', size)):.1f}\n")

for operation, routines, limit in (
        ("List", "regListSubKeys + regListValueNames", None),
        ("Enumerate", "the stand-in's RegEnumKeyA + RegEnumValueA under a listing", None),
        ("ListBlocks", "the name blocks that a listing hands out, alone", None),
        ("Copy", "regCopyTree", 2.0), ("Delete", "regDeleteTree", 2.0)):
    a, b = per_item_ns(operation, small), per_item_ns(operation, large)
    r = ratios(a, b)
    rows.append((f"{routines}: time per item, {large} items against {small}",
                 f"{spread(r, '{:.2f}x')}; {statistics.median(b):.0f} ns against "
                 f"{statistics.median(a):.0f} ns",
                 f"at most {limit:g}x" if limit else "none",
                 verdict(statistics.median(r) <= limit) if limit else "-"))
for counter, what in (("tree_bytes_per_item", "stand-in registry holding the tree"),
                      ("list_bytes_per_item", "name lists of a listing, while held")):
    a, b = memory(counter, small), memory(counter, large)
    r = ratios(a, b)
    rows.append((f"Resident memory per item, {what}, {large} items against {small}",
                 f"{spread(r, '{:.2f}x')}; {statistics.median(b):.0f} B against "
                 f"{statistics.median(a):.0f} B", "in proportion (at most 2x)",
                 verdict(statistics.median(r) <= 2)))

# The listing against its floor, both sizes and both figures in one process: what its
# contract makes any listing do, written out by hand over the stand-in's enumeration.
floor_runs = runs_by_name([results / "listing-floor.json"])


def per_item_in_order(operation, size):
    runs = sorted(floor_runs[f"BM_{operation}/{size}"], key=lambda run: run["repetition_index"])
    return [run["real_time"] * NANOSECONDS[run["time_unit"]] / run["items"] for run in runs]


for size in (small, large):
    listing = per_item_in_order("List", size)
    floor = per_item_in_order("ListFloor", size)
    r = ratios(floor, listing)
    rows.append((f"regListSubKeys + regListValueNames against their floor (the contract's steps "
                 f"by hand over the stand-in's enumeration), {size} items, in one process",
                 f"{spread(r, '{:.2f}x')}; {statistics.median(listing):.0f} ns against "
                 f"{statistics.median(floor):.0f} ns per item", "at most 1.15x",
                 verdict(statistics.median(r) <= 1.15)))

threads = runs_by_name([results / "threads.json"])
for bench, what in (("BM_RegistryRead", "Registry reads (regGetValue)"),
                    ("BM_EnvironmentLookup", "Environment lookups (os::getenv)")):
    single = [run["items_per_second"] for run in threads[f"{bench}/real_time/threads:1"]]
    for n in (2, 4, 8):
        many = [run["items_per_second"] for run in threads[f"{bench}/real_time/threads:{n}"]]
        speedup = ratios(single, many)
        rows.append((f"{what}, {n} threads against 1: throughput",
                     f"{spread(speedup, '{:.2f}x')}; "
                     f"{statistics.median(single) / 1e6:.2f} M/s on 1 thread",
                     f"at least {n / 2:g}x", verdict(statistics.median(speedup) >= n / 2)))

java = json_lines("java.jsonl")
bridge, getenv = java["bridge"], java["getenv"]
rows.append(("RegGetValue from Java less regGetValue from C++, per call",
             f"{bridge['difference_ns']:.0f} ns ({bridge['difference_low_ns']:.0f} to "
             f"{bridge['difference_high_ns']:.0f}); {bridge['ours_ns']:.0f} ns against "
             f"{bridge['baseline_ns']:.0f} ns", "none (the two ratios below)", "-"))
for key, what, limit in (("to_steps", "the steps it must take besides the read, by hand", 1.25),
                         ("to_jna", "a call of the same shape through JNA", 0.25)):
    side = bridge["steps_ns"] if key == "to_steps" else bridge["jna_ns"]
    rows.append((f"The bridge's cost (the difference above) against {what}",
                 f"{bridge[key]:.2f}x ({bridge[key + '_low']:.2f} to {bridge[key + '_high']:.2f}); "
                 f"{side:.0f} ns a call", f"at most {limit:g}x", verdict(bridge[key] <= limit)))
rows.append(("RegGetValue from Java against its steps and the read by hand in a native method, "
             "per call", f"{bridge['to_steps_with_read']:.2f}x ({bridge['to_steps_with_read_low']:.2f} "
             f"to {bridge['to_steps_with_read_high']:.2f}); {bridge['ours_ns']:.0f} ns against "
             f"{bridge['steps_with_read_ns']:.0f} ns", "none", "-"))
rows.append(("GetEnv against the C library's getenv through JNA, per call",
             f"{getenv['ratio']:.2f}x ({getenv['ratio_low']:.2f} to {getenv['ratio_high']:.2f}); "
             f"{getenv['ours_ns']:.0f} ns against {getenv['baseline_ns']:.0f} ns",
             "at most 0.5x", verdict(getenv["ratio"] <= 0.5)))

# The Registry class against the same registry functions called through JNA, and its getString
# against the eight-method RegGetValue.
registry_class = json_lines("registry-class.jsonl")
for name, against, limit in (("getString", "JNA", 0.5), ("getInt", "JNA", 0.5),
                             ("setString", "JNA", 0.5), ("subKeys of 1000 names", "JNA", 0.5),
                             ("getString against RegGetValue", "RegGetValue", 1.2)):
    figure = registry_class[name]
    what = name.replace(" against RegGetValue", "")
    rows.append((f"Registry.{what} against {'the same functions through JNA' if against == 'JNA' else 'the eight-method RegGetValue, same value'}, per call",
                 f"{figure['ratio']:.2f}x ({figure['ratio_low']:.2f} to {figure['ratio_high']:.2f}); "
                 f"{figure['ours_ns']:.0f} ns against {figure['baseline_ns']:.0f} ns",
                 f"at most {limit:g}x", verdict(figure["ratio"] <= limit)))

windows = json_lines("windows.jsonl")
for name, limit, scale, unit in (("regGetValue", 1.10, 1e6, "us"), ("regCopyTree", 2.9, 1, "s"),
                                 ("regDeleteTree", 2.0, 1, "s")):
    figure = windows[name]
    rows.append((f"Wine: {name} against {figure['baseline']}",
                 f"{figure['ratio']:.2f}x ({figure['ratio_low']:.2f} to {figure['ratio_high']:.2f}); "
                 f"{figure['ours_s'] * scale:.3g} {unit} against "
                 f"{figure['baseline_s'] * scale:.3g} {unit}", f"at most {limit:g}x",
                 verdict(figure["ratio"] <= limit)))



def requests_between_marks(path):
    """The wineserver's requests made by the thread that made each mark, from the mark
    "duz-requests-of-<routine>" to the next "duz-requests-end", by routine."""
    counts, routine, thread = {}, None, None
    for line in path.read_text(errors="replace").splitlines():
        match = re.match(r"([0-9a-f]{4}): \w+\( ", line)
        if not match:
            continue
        if 'name=L"duz-requests-of-' in line:
            routine, thread = line.split('name=L"duz-requests-of-')[1].split('"')[0], match.group(1)
            counts[routine] = 0
        elif 'name=L"duz-requests-end"' in line:
            routine = None
        elif routine and match.group(1) == thread:
            counts[routine] += 1
    return counts


keys = json.loads((results / "requests.json").read_text())["keys"]
requests = requests_between_marks(results / "server-trace.txt")
request_ratio = requests["regCopyTree"] / requests["RegCopyTreeA"]
rows.append((f"Wine: wineserver requests per key of regCopyTree, a tree of one group of the "
             f"benchmark's ({keys} keys)",
             f"{requests['regCopyTree'] / keys:.1f}; RegCopyTreeA {requests['RegCopyTreeA'] / keys:.1f}",
             "at most 50", verdict(requests["regCopyTree"] / keys <= 50)))
copy_ratio = windows["regCopyTree"]["ratio"]
rows.append(("Wine: regCopyTree's time ratio to RegCopyTreeA against its request ratio",
             f"{copy_ratio / request_ratio:.2f}x; {copy_ratio:.2f}x against {request_ratio:.2f}x",
             "at most 1.05x", verdict(copy_ratio / request_ratio <= 1.05)))

single = windows["environment lookup, 1 threads"]["items_per_second"]
for n in (2, 4, 8):
    figure = windows[f"environment lookup, {n} threads"]
    rows.append((f"Wine: environment lookups (os::getenv), {n} threads against 1: throughput",
                 f"{figure['ratio']:.2f}x ({single / 1e6:.2f} M/s on 1 thread)", f"at least {n / 2:g}x",
                 verdict(figure["ratio"] >= n / 2)))

# The stand-in's name lookups, counted once where they are entered: a call into one of these
# from a function outside them carries, in callgrind's output, the instructions of the whole
# lookup beneath it.
LOOKUPS = ("duz::stand_in::findSubkey(", "duz::stand_in::findValue(",
           "duz::stand_in::compareNames(", "duz::stand_in::CaselessLess::operator()(")


def instructions(path):
    """The instructions collected in a callgrind output file, and those of them in lookups."""
    names, function, callee, in_call = {}, None, None, False
    total = lookups = 0
    for line in path.read_text().splitlines():
        key, _, rest = line.partition("=")
        if key in ("fn", "cfn"):
            number, _, name = rest.partition(" ")
            if name:
                names[number] = name
            if key == "fn":
                function = names[number]
            else:
                callee = names[number]
        elif key == "calls":
            in_call = True
        elif line.startswith("totals:"):
            total = int(line.split()[1])
        elif in_call and line[:1] in "0123456789+-*":
            # The line after calls= holds the call's inclusive cost.
            if callee.startswith(LOOKUPS) and not function.startswith(LOOKUPS):
                lookups += int(line.split()[1])
            in_call = False
    return total, lookups


# This build against the one before the faster stand-in (commit 0125506), loaded into one
# process and interleaved round by round (bench/linux/ab_compare.cpp): the quartiles of the
# rounds' ratios are the spread.
ab = json_lines("ab-0125506.jsonl")


def ab_ratio(name):
    figure = ab[name]
    return f"{figure['ratio']:.2f}x ({figure['ratio_low']:.2f} to {figure['ratio_high']:.2f})"


lock = ab["store lock taken alone and released"]
rows.append(("Stand-in: the locking of an uncontended registry write (the store lock taken alone "
             "and released)", f"{lock['b']:.1f} ns, against {lock['a']:.0f} ns before; "
             f"{ab_ratio(lock['name'])}", "at most 50 ns", verdict(lock["b"] <= 50)))
putenv = ab["environment change (os::putenv)"]
rows.append(("Stand-in: a whole uncontended environment change (os::putenv), its locking included",
             f"{putenv['b']:.1f} ns, against {putenv['a']:.0f} ns before; {ab_ratio(putenv['name'])}",
             "locking at most 50 ns", verdict(putenv["b"] <= 50)))
# "As now": a ratio of two builds as alike as these varies round by round, so the figure is
# met when 1x lies within the rounds' quartiles or beyond them on the good side.
shared = ab["store lock taken shared and released"]
rows.append(("Stand-in: a read's locking (the store lock taken shared and released), this build "
             "against the one before", f"{ab_ratio(shared['name'])}; {shared['b']:.1f} ns against "
             f"{shared['a']:.1f} ns", "as before (at most 1x)", verdict(shared["ratio_low"] <= 1)))
scaling = ab["regGetValue on 8 threads against 1: throughput"]
rows.append(("Stand-in: regGetValue's throughput on 8 threads against 1, this build's against the "
             "one before", f"{ab_ratio(scaling['name'])}; {scaling['b']:.2f}x against "
             f"{scaling['a']:.2f}x", "as before (at least 1x)", verdict(scaling["ratio_high"] >= 1)))
for name, what, limit in (("regGetValue", "regGetValue", 0.85),
                          ("regCopyTree of 1000 items, per item", "regCopyTree of 1000 items", 0.8),
                          ("regDeleteTree of 1000 items, per item", "regDeleteTree of 1000 items", 0.9),
                          ("regSetExpandString", "regSetExpandString", None)):
    figure = ab[name]
    rows.append((f"Stand-in: {what}, this build's time against the one before",
                 f"{ab_ratio(name)}; {figure['b']:.0f} ns against {figure['a']:.0f} ns"
                 + (" per item" if "per item" in name else ""),
                 f"at most {limit:g}x" if limit else "none",
                 verdict(figure["ratio"] <= limit) if limit else "-"))

counts = json.loads((results / "lookups.json").read_text())
# The same counts before the lookups compared ASCII eight bytes at a time and stopped at the
# match: this program under callgrind, built from commit eb8fdd5. Instruction counts do not
# move between runs, so a fixed figure serves as the other side of the comparison.
BEFORE = {"regGetValue": 1568, "regCopyTree": 12449}
for routine, per, each in (("regGetValue", counts["reads"], "call"),
                           ("regCopyTree", counts["items"], "copied item")):
    total, lookups = instructions(results / f"callgrind-{routine}.out")
    now = lookups / per
    rows.append((f"Stand-in name lookups: instructions per {each} of {routine}",
                 f"{now:.0f}, {1 - now / BEFORE[routine]:.0%} fewer than {BEFORE[routine]}; "
                 f"{total / per:.0f} in all", "at least 30% fewer",
                 verdict(now <= 0.7 * BEFORE[routine])))

total, _ = instructions(results / "callgrind-regGetValue.out")
rows.append(("Stand-in: instructions per call of regGetValue, in all (callgrind)",
             f"{total / counts['reads']:.0f}", "at most 3400", verdict(total / counts["reads"] <= 3400)))

# The store in UTF-16 against the faster stand-in before it (commit a0f656c): its instructions,
# this program's count at that commit, and the A/B of the two builds in one process.
BEFORE_UNICODE_INSTRUCTIONS = 3933
rows.append(("Stand-in in UTF-16: regGetValue's instructions against the build before it",
             f"{total / counts['reads'] / BEFORE_UNICODE_INSTRUCTIONS:.2f}x; {total / counts['reads']:.0f} "
             f"against {BEFORE_UNICODE_INSTRUCTIONS}", "at most 1.1x",
             verdict(total / counts["reads"] <= 1.1 * BEFORE_UNICODE_INSTRUCTIONS)))
unicode = json_lines("ab-a0f656c.jsonl")
for name, what in (("regCopyTree of 1000 items, per item", "regCopyTree"),
                   ("regListSubKeys + regListValueNames of 1000 items, per item", "the listing")):
    figure = unicode[name]
    rows.append((f"Stand-in in UTF-16: {what}'s time per item against the build before it",
                 f"{figure['ratio']:.2f}x ({figure['ratio_low']:.2f} to {figure['ratio_high']:.2f}); "
                 f"{figure['b']:.0f} ns against {figure['a']:.0f} ns", "at most 1.1x",
                 verdict(figure["ratio"] <= 1.1)))

with open(results / "summary.md", "w") as summary:
    summary.write("| Figure | Median (spread) | Target | Result |\n|---|---|---|---|\n")
    for row in rows:
        summary.write("| " + " | ".join(row) + " |\n")
