"""Times a peer program in a fresh Python process for each repetition, as the benchmarks run ours:
a peer timed again in one process carries over what the earlier runs left behind.

fresh_runs(script, args, repetitions) runs `python3 script args...` that many times; each run
prints one JSON object on its last line (its own time in seconds as "seconds", and whatever else
it measured). Gives the list of those objects."""
import json
import subprocess
import sys


def fresh_runs(script, args, repetitions=3):
    out = []
    for _ in range(repetitions):
        done = subprocess.run([sys.executable, script] + [str(a) for a in args], check=True,
                              stdout=subprocess.PIPE, text=True)
        out.append(json.loads(done.stdout.strip().splitlines()[-1]))
    return out


def peak_mb():
    """The peak memory of this process, in MB."""
    import resource
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
