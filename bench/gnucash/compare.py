#!/usr/bin/env python3
"""The financial statement printed to a PDF file as a whole process (the
year opened, the statement built and printed, the process ended) against
GnuCash's Balance Sheet of the same books run from its command line
(gnucash-cli --report run), on the year at capacity without and with the
members' shares. The two commands run in turn, A B A B ..., and the ratio
is taken pair by pair, so that the machine's drift during the run moves
both alike; the medians are printed.

    bench/gnucash/compare.py [RUNS]

Installs GnuCash first (bench/gnucash/setup) and builds the program's side
(statement_pdf) in the Release build (BENCH_BUILD, default build-release).
Not part of CI."""
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
HERE = pathlib.Path(__file__).resolve().parent


def run(argv, env):
    """One whole process: wall seconds and CPU (user + system) seconds."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed ({os.waitstatus_to_exitcode(status)})")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    subprocess.run(["bash", str(HERE / "setup")], check=True, stdout=subprocess.DEVNULL)
    build = ROOT / os.environ.get("BENCH_BUILD", "build-release")
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DKESTROVA_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", str(build), "statement_pdf"], check=True, stdout=subprocess.DEVNULL)
    program = str(build / "bench" / "statement_pdf")
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    work = pathlib.Path(tempfile.mkdtemp(prefix="kestrova-gnucash-", dir=base))
    try:
        env = dict(os.environ, KESTROVA_HEADLESS="1", HOME=str(work / "home"))
        (work / "home").mkdir()
        print(f"{'books':14} {'program ms':>11} {'GnuCash ms':>11} {'faster':>7}   (medians; CPU ms in brackets)")
        for members in ("0", "1"):
            home = work / f"year{members}"
            books = work / f"books{members}.gnucash"
            subprocess.run([program, "write", str(home), members], check=True)
            subprocess.run([sys.executable, str(HERE / "gnucash_year.py"), str(books), members], check=True)
            ours = [program, "print", str(home), str(work / "statement.pdf")]
            theirs = ["gnucash-cli", "--report", "run", "--name", "Balance Sheet", "--output-file",
                      str(work / "balance.html"), str(books)]
            run(ours, env), run(theirs, env)  # the caches warmed
            a, b, ratios = [], [], []
            for _ in range(runs):
                a.append(run(ours, env))
                b.append(run(theirs, env))
                ratios.append(b[-1][0] / a[-1][0])
            med = lambda xs, k: statistics.median(x[k] for x in xs) * 1000
            label = "with shares" if members == "1" else "100 accounts"
            print(f"{label:14} {med(a, 0):11.1f} {med(b, 0):11.1f} {statistics.median(ratios):6.1f}x"
                  f"   ({med(a, 1):.1f} / {med(b, 1):.1f})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
