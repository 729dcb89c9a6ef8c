"""Running the benchmark binaries and the copy they are compared with."""

import json
import os
import re
import statistics
import subprocess
import time


def gbench(binary, args, repetitions, benchmark_filter=".", env=None):
    """Runs a Google Benchmark binary; returns run name -> its median row
    (its only row with one repetition, or the row of a run that failed,
    which carries error_message). Raises
    RuntimeError when the binary gives no report."""
    command = [binary, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true", f"--benchmark_filter={benchmark_filter}", *args]
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        # A binary that reports a failed step still gives the other rows.
        report = json.loads(done.stdout)
    except json.JSONDecodeError:
        raise RuntimeError(f"{os.path.basename(binary)} ended with exit code {done.returncode}: "
                           + " / ".join(done.stderr.strip().splitlines()[-3:])) from None
    rows = {}
    for row in report["benchmarks"]:
        # "Open/iterations:1/manual_time" is called "Open" here.
        name = re.sub(r"/(iterations:\d+|manual_time)", "", row.get("run_name", row["name"]))
        if row.get("error_occurred"):
            rows[name] = row
        elif row.get("aggregate_name") == "median":
            rows[name] = row
        elif repetitions == 1 and row.get("run_type") == "iteration":
            # One repetition has no aggregates: its run is the figure.
            rows[name] = row
    return rows


def seconds(row):
    """A row's median time in seconds."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[row["time_unit"]]
    return row["real_time"] * scale


def copy_seconds(source, repetitions, flush=False):
    """Median time of `cp` to a new file beside the source, and with
    `flush`, of `cp` followed by `sync` of the copy (Save flushes its file
    to disk; cp does not)."""
    target = source + ".copy"
    times = []
    for _ in range(repetitions):
        if os.path.exists(target):
            os.remove(target)
        start = time.monotonic()
        subprocess.run(["cp", source, target], check=True)
        if flush:
            subprocess.run(["sync", target], check=True)
        times.append(time.monotonic() - start)
    os.remove(target)
    return statistics.median(times)
