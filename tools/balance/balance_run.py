#!/usr/bin/env python3
"""The balance run: the bot plays every level of every battlefield with a few seeds, each run a
headless process of the game, at most six at once. Writes balance.csv (one row per run, the
bot's --bot-report row) and balance.png (completion time, health left and accuracy by level,
drawn by gnuplot), and prints what the campaign should show: every level up to 30 won with at
least one seed, the first hostile in sight within 5 s, and no level taking more than twice as
long as its neighbours.

    tools/balance/balance_run.py --exe build/redoubt --content content --out build/balance

The chart needs gnuplot (Debian: apt-get install gnuplot-nox); without it the CSV and the
checks are still written and the script says the chart was skipped.
"""
import argparse
import collections
import concurrent.futures
import csv
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ENVIRONMENTS = 3
LEVELS = 35
WIN_UP_TO = 30
FIRST_SIGHT_WITHIN = 5.0
MAX_JOBS = 6  # the machine is shared


def run_one(exe, content, data_root, env, level, seed, seconds):
    data = pathlib.Path(data_root) / f"e{env}l{level}s{seed}"
    report = data / "row.csv"
    data.mkdir(parents=True, exist_ok=True)
    if report.exists():
        report.unlink()
    cmd = [exe, "--headless", "--bot", "--level", f"{env}:{level}", "--seed", str(seed), "--seconds", str(seconds),
           "--content", content, "--data-dir", str(data), "--fresh", "--bot-report", str(report)]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    if not report.exists():
        return None
    with report.open() as f:
        rows = list(csv.DictReader(f))
    return rows[-1] if rows else None


def median(values):
    v = sorted(values)
    n = len(v)
    return 0.0 if n == 0 else (v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2)


def summarise(rows):
    """Per battlefield and level: wins, median time of the won runs, median health left of
    the won runs, accuracy, the latest first sight."""
    by = collections.defaultdict(list)
    for r in rows:
        by[(int(r["environment"]), int(r["level"]))].append(r)
    table = {}
    for key, rs in sorted(by.items()):
        won = [r for r in rs if r["outcome"] == "won"]
        fired = sum(int(r["shots_fired"]) for r in rs)
        hit = sum(int(r["shots_hit"]) for r in rs)
        sights = [float(r["first_sight"]) for r in rs]
        table[key] = dict(
            runs=len(rs), wins=len(won),
            seconds=median([float(r["seconds"]) for r in won]) if won else float("nan"),
            health=median([float(r["health_left"]) for r in won]) if won else 0.0,
            lowest=median([float(r["lowest_health"]) for r in won]) if won else 0.0,
            accuracy=100.0 * hit / fired if fired else 0.0,
            first_sight=max(sights) if sights and min(sights) >= 0 else -1.0,
            in_sight=median([float(r["in_sight_percent"]) for r in rs]))
    return table


def checks(table):
    problems = []
    for (env, level), t in table.items():
        if level <= WIN_UP_TO and t["wins"] == 0:
            problems.append(f"{env}:{level} not won with any seed")
        if t["first_sight"] < 0 or t["first_sight"] > FIRST_SIGHT_WITHIN:
            problems.append(f"{env}:{level} first hostile in sight at {t['first_sight']:.1f} s")
    for env in range(1, ENVIRONMENTS + 1):
        for level in range(2, LEVELS):
            mid, before, after = (table.get((env, level + d)) for d in (0, -1, 1))
            if not (mid and before and after) or mid["wins"] == 0:
                continue
            neighbours = [t["seconds"] for t in (before, after) if t["wins"] > 0]
            if neighbours and mid["seconds"] > 2.0 * max(neighbours):
                problems.append(f"{env}:{level} takes {mid['seconds']:.0f} s, over twice its neighbours")
    return problems


def chart(table, out_dir):
    gnuplot = shutil.which("gnuplot")
    if not gnuplot:
        print("balance: gnuplot not found (apt-get install gnuplot-nox); chart skipped, CSV written")
        return None
    data = out_dir / "balance_by_level.dat"
    with data.open("w") as f:
        f.write("# environment level wins seconds health accuracy first_sight in_sight lowest_health\n")
        for env in range(1, ENVIRONMENTS + 1):
            for (e, level), t in table.items():
                if e == env:
                    sec = t["seconds"] if t["wins"] else "NaN"
                    f.write(f"{e} {level} {t['wins']} {sec} {t['health']:.1f} {t['accuracy']:.1f} "
                            f"{t['first_sight']:.2f} {t['in_sight']:.0f} {t['lowest']:.1f}\n")
            f.write("\n\n")
    png = out_dir / "balance.png"
    names = ["Desert", "Forest", "Snow"]
    plots = []
    # A health kit taken below 30 lifts the health left at the end by some 60, so the lowest
    # health of a run is drawn beside it (dashed): it shows how hard the level pressed.
    for cols, title, ylabel, key in [((4,), "Completion time of the won runs (median)", "seconds", "top left"),
                                     ((5, 9), "Health in the won runs (median): left at the end, lowest (dashed)",
                                      "health", "bottom left"),
                                     ((6,), "Accuracy (shots that hit)", "percent", "bottom right")]:
        lines = ", ".join(f"'{data}' index {i} using 2:{col} with linespoints lc {i + 1} dt {k + 1} "
                          f"title '{names[i]}{' lowest' if k else ''}'"
                          for k, col in enumerate(cols) for i in range(ENVIRONMENTS))
        plots.append(f"set title '{title}'; set ylabel '{ylabel}'; set key {key}; plot {lines}")
    script = (f"set terminal pngcairo size 1200,1400 font 'DejaVu Sans,10'\nset output '{png}'\n"
              "set multiplot layout 3,1\nset xlabel 'level'\nset grid\n"
              "set xrange [0.5:35.5]\nset yrange [0:*]\n" + "\n".join(plots) + "\nunset multiplot\n")
    try:
        subprocess.run([gnuplot], input=script, text=True, check=True)
    except subprocess.CalledProcessError:
        # pngcairo may be missing from a minimal gnuplot; the plain png terminal always is.
        subprocess.run([gnuplot], input=script.replace("pngcairo", "png").replace(" font 'DejaVu Sans,10'", ""),
                       text=True, check=True)
    return png


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", default="build/redoubt")
    ap.add_argument("--content", default="content")
    ap.add_argument("--out", default="build/balance")
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=400.0, help="game time allowed per level")
    ap.add_argument("--jobs", type=int, default=MAX_JOBS)
    ap.add_argument("--levels", default=f"1-{LEVELS}", help="a range of levels, as 1-35")
    ap.add_argument("--environments", default=f"1-{ENVIRONMENTS}", help="a range of battlefields, as 1-3")
    args = ap.parse_args()

    def span(text):
        a, _, b = text.partition("-")
        return range(int(a), int(b or a) + 1)

    out_dir = pathlib.Path(args.out)
    out_dir.mkdir(parents=True, exist_ok=True)
    jobs = max(1, min(args.jobs, MAX_JOBS))
    runs = [(e, l, s) for e in span(args.environments) for l in span(args.levels) for s in range(1, args.seeds + 1)]
    rows = []
    with tempfile.TemporaryDirectory(prefix="redoubt-balance-") as data_root:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = {pool.submit(run_one, os.path.abspath(args.exe), os.path.abspath(args.content), data_root,
                                   e, l, s, args.seconds): (e, l, s) for e, l, s in runs}
            for done, fut in enumerate(concurrent.futures.as_completed(futures), 1):
                row = fut.result()
                e, l, s = futures[fut]
                if row is None:
                    print(f"balance: {e}:{l} seed {s} wrote no report", file=sys.stderr)
                    continue
                rows.append(row)
                if done % 20 == 0 or done == len(runs):
                    print(f"balance: {done}/{len(runs)} runs", flush=True)
    rows.sort(key=lambda r: (int(r["environment"]), int(r["level"]), int(r["seed"])))
    csv_path = out_dir / "balance.csv"
    with csv_path.open("w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0].keys()) if rows else ["environment"])
        w.writeheader()
        w.writerows(rows)
    table = summarise(rows)
    for (env, level), t in table.items():
        print(f"{env}:{level:2d} won {t['wins']}/{t['runs']}  {t['seconds']:6.1f} s  health {t['health']:5.1f} "
              f"(lowest {t['lowest']:5.1f})  "
              f"accuracy {t['accuracy']:4.1f}%  first sight {t['first_sight']:4.1f} s  in sight {t['in_sight']:3.0f}%")
    png = chart(table, out_dir)
    problems = checks(table)
    for p in problems:
        print(f"balance: {p}")
    print(f"balance: {len(rows)} runs in {csv_path}" + (f", chart {png}" if png else "") +
          f"; {len(problems)} finding(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
