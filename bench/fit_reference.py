#!/usr/bin/env python3
"""The fit of bench_fleet against scipy's L-BFGS-B on the same likelihood.

Runs BM_Fit of bench_fleet (which writes the fleet's working records, the
standardisation and the start and fitted parameters), then minimises the
same F = -ln L over the same records with scipy.optimize.minimize
(L-BFGS-B, value and gradient from one vectorised pass) from the same
start, and prints both times and their ratio.  Everything runs on one core
(the process pins itself and bench_fleet inherits it).  The reference is
timed with a warm heap: the best of several runs, the records prepared
once outside the timing, as the model prepares them when its variables
are defined; the fit is timed as the best of as many runs of BM_Fit.

    bench/fit_reference.py [path/to/bench_fleet] [--small]

Needs numpy and scipy (Debian: python3-scipy).
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.optimize import minimize

NO_INTERVAL, SUSPENSION, FAILURE = 10, 1, 100


def read_records(path):
    header = {}
    rows = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[0].isalpha():
                header[words[0]] = [float(w) for w in words[1:]]
            else:
                rows.append([float(w) for w in words])
    return header, np.array(rows)


def prepare(header, rows):
    """The per-interval constants of the likelihood (as LikelihoodPass
    prepares them): ln u, u > 0, first interval of its history, the
    trapezoid of the standardised covariates; and the failure sums."""
    tbar = header["tbar"][0]
    means, sds = np.array(header["means"]), np.array(header["sds"])
    codes, times, values = rows[:, 0].astype(int), rows[:, 1], rows[:, 2:]
    z = (values - means) / sds
    ln_u, positive, first, zbar = [], [], [], []
    failures, s_ln, s_z = 0, 0.0, np.zeros(len(means))
    started, is_first, u_start, z_prev = False, False, 0.0, None
    for r in range(len(codes)):
        u_record, code = times[r] / tbar, codes[r]
        if not started:
            if code == NO_INTERVAL:
                continue
            started = code not in (SUSPENSION, FAILURE)
            u_start, z_prev, is_first = u_record, z[r], True
            continue
        u = u_record - u_start
        pos = u > 0
        ln_u.append(np.log(u) if pos else 0.0)
        positive.append(pos)
        first.append(is_first)
        is_first = False
        zbar.append((z_prev + z[r]) / 2)
        if code == FAILURE and pos:
            failures += 1
            s_ln += np.log(u)
            s_z += z[r]
        z_prev = z[r]
        if code in (SUSPENSION, FAILURE):
            started = False
    return (np.array(ln_u), np.array(positive), np.array(first), np.array(zbar), failures, s_ln, s_z)


def objective(prepared):
    ln_u, positive, first, zbar, failures, s_ln, s_z = prepared
    not_first = ~first

    def f(x):
        alpha, beta, gammas = x[0], x[1], x[2:]
        w = np.exp(alpha)
        fac = np.exp(np.minimum(zbar @ gammas, 100.0))
        p = np.where(positive, np.exp(beta * ln_u), 0.0)
        p_prev = np.where(not_first, np.roll(p, 1), 0.0)
        l_prev = np.where(not_first, np.roll(ln_u, 1), 0.0)
        da = fac * (p - p_prev)
        a = da.sum()
        d_beta = np.where(positive, fac * (ln_u * p - l_prev * p_prev), 0.0).sum()
        b = np.where(positive, da, 0.0) @ zbar
        value = w * a - (failures * (alpha + np.log(beta)) + (beta - 1) * s_ln + gammas @ s_z)
        grad = np.concatenate(([w * a - failures, w * d_beta - failures / beta - s_ln], w * b - s_z))
        return value, grad

    return f


def reference_seconds(header, rows, repeats):
    prepared = prepare(header, rows)
    f = objective(prepared)
    x0 = np.array(header["start"])
    bounds = [(None, None), (1e-6, None)] + [(None, None)] * (len(x0) - 2)
    best, result = float("inf"), None
    for _ in range(repeats):
        begin = time.perf_counter()
        result = minimize(f, x0, jac=True, method="L-BFGS-B", bounds=bounds)
        best = min(best, time.perf_counter() - begin)
    return best, result


def main():
    args = [a for a in sys.argv[1:] if a != "--small"]
    small = "--small" in sys.argv[1:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    exe = args[0] if args else os.path.join(root, "build-bench", "bin", "bench_fleet")
    cpu = min(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {cpu})
    folder = tempfile.mkdtemp(prefix="fit-reference-")
    env = dict(os.environ, TALVO_FIT_RECORDS=folder, QT_QPA_PLATFORM="offscreen", OMP_NUM_THREADS="1",
               OPENBLAS_NUM_THREADS="1")
    results = os.path.join(folder, "fit.json")
    repeats = 3 if small else 7
    # The fit is timed as the reference is: the best of `repeats` runs (each
    # run of BM_Fit the mean of its fits), so that a run slowed by another
    # process on the core counts on neither side.
    command = [exe, "--benchmark_filter=BM_Fit", "--benchmark_repetitions=%d" % repeats,
               "--benchmark_out=" + results, "--benchmark_out_format=json"]
    subprocess.run(command + (["--small"] if small else []), env=env, check=True, capture_output=True)
    with open(results) as f:
        runs = [r for r in json.load(f)["benchmarks"] if r.get("run_type", "iteration") == "iteration"]
    times = {}
    for run in runs:
        units = int(run["name"].split("units:")[1].split("/")[0])
        seconds = run["real_time"] / 1000 if run["time_unit"] == "ms" else run["real_time"]
        times.setdefault(units, []).append(seconds)
    for units, fits in sorted(times.items()):
        seconds = min(fits)
        header, rows = read_records(os.path.join(folder, "fleet-%d.txt" % units))
        ref, result = reference_seconds(header, rows, repeats)
        fitted = np.array(header["fitted"])
        print("%6d units, %d records: fit %.3f ms (mean of the runs %.3f ms), scipy L-BFGS-B %.3f ms (%d evaluations):"
              " %.2fx (aim: at least 4)"
              % (units, len(rows), 1000 * seconds, 1000 * sum(fits) / len(fits), 1000 * ref, result.nfev, ref / seconds))
        print("       optimum: fit %s, scipy %s" % (np.array2string(fitted, precision=5),
                                                    np.array2string(result.x, precision=5)))
        if not np.allclose(fitted, result.x, rtol=1e-2, atol=1e-2):
            print("the two fits disagree", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
