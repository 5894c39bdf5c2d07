"""Times a peer program in a fresh Python process for each repetition, as the benchmarks run ours:
a peer timed again in one process carries over what the earlier runs left behind.

fresh_runs(script, args, repetitions) runs `python3 script args...` that many times; each run
prints one JSON object on its last line (its own time in seconds as "seconds", and whatever else
it measured). Gives the list of those objects.

fresh_bench(program, filter, env, cwd) runs one of our benchmark programs once, for the benchmarks
the filter matches, and gives the results of its single iteration each. interleaved(ours, peer,
repetitions, default REPETITIONS or 3) runs the two in turn, each in its own process, so that both
see the same load."""
import json
import os
import subprocess
import sys
import tempfile


def fresh_run(script, args):
    done = subprocess.run([sys.executable, script] + [str(a) for a in args], check=True,
                          stdout=subprocess.PIPE, text=True)
    return json.loads(done.stdout.strip().splitlines()[-1])


def fresh_runs(script, args, repetitions=3):
    return [fresh_run(script, args) for _ in range(repetitions)]


def fresh_bench(program, filter, env=None, cwd=None):
    # The programs print progress on standard output: the results go to a file of their own.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        done = subprocess.run([program, "--benchmark_filter=" + filter, "--benchmark_out=" + out.name,
                               "--benchmark_out_format=json"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, env=dict(os.environ, **(env or {})), cwd=cwd)
        # The library's account of the machine goes to standard error on every run: shown only
        # when the run fails.
        if done.returncode != 0:
            sys.stderr.write(done.stderr)
            done.check_returncode()
        return [b for b in json.load(open(out.name))["benchmarks"] if b["run_type"] == "iteration"]


def interleaved(ours, peer, repetitions=int(os.environ.get("REPETITIONS", "3"))):
    """Calls ours() and peer() in turn, repetitions times; gives the two lists of results."""
    mine, theirs = [], []
    for _ in range(repetitions):
        mine.append(ours())
        theirs.append(peer())
    return mine, theirs


def peak_mb():
    """The peak memory of this process, in MB."""
    import resource
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
