#!/usr/bin/env python3
"""The converter's own cost with every processor busy.

Every WMA file of a folder is converted once, all at once, one converter each:
under Wine by velmora_converter_bench's "at-once" mode (each converter started
hidden with Velmora's command line), or on the host by Debian's ffmpeg (or
another native build) with the same arguments in xargs -P. The sides take
turns in rounds whose order rotates. For each run this program counts, from
the kernel's own account of every process the run made, their processor time
and their thread switches (it is the run's child subreaper and reaps them all,
wherever Wine's way of starting a process put them), and apart from them the
time the prefix's Wine server spent. It prints, for each side, the medians per
file and the medians of each round's ratio to the first side, with the lowest
and the highest ratio.

    converter_load.py <rounds> <folder> <side>...

A side is "native" or "native:<program>", or the path of an ffmpeg.exe with
optionally "|<options before the input>|<options in place of Velmora's output
options>". Run it with WINEPREFIX and WINEDEBUG set as scripts/lib.sh sets
them, and with the prefix's Wine server already running for good
("wineserver -p"), so that neither the server nor Wine's own services are
processes of a run. scripts/bench.sh does not run it; converter/README.md
quotes its figures.
"""

import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36
VELMORA_OUTPUT_OPTIONS = "-threads 1 -ab 128k -y -f mp3"
BENCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "win32", "bench",
                     "velmora_converter_bench.exe")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_server_ms():
    """The processor time of the prefix's Wine server so far."""
    prefix = ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode()
    total = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if not comm.read().startswith("wineserver"):
                    continue
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if prefix not in environ.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total * 1000.0 / os.sysconf("SC_CLK_TCK")


def account(command):
    """Runs the command; the milliseconds until it ended (or those it printed,
    if it printed a number), and the processor time and thread switches of
    every process it made."""
    server_before = wine_server_ms()
    output, child_output = os.pipe()
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        os.close(output)
        os.dup2(child_output, 1)
        os.execvp(command[0], command)
    os.close(child_output)
    processor = switches = 0.0
    elapsed = status = None
    while True:
        try:
            ended, ended_status, usage = os.wait4(-1, 0)
        except ChildProcessError:
            break
        processor += usage.ru_utime + usage.ru_stime
        switches += usage.ru_nvcsw + usage.ru_nivcsw
        if ended == pid:
            elapsed, status = time.monotonic() - start, ended_status
    with os.fdopen(output) as printed:
        text = printed.read().strip()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"a run failed: {' '.join(command)}\n{text}")
    try:
        elapsed_ms = float(text)
    except ValueError:
        elapsed_ms = elapsed * 1000
    return {"elapsed": elapsed_ms, "processor": processor * 1000, "switches": switches,
            "server": wine_server_ms() - server_before}


def run_side(side, folder, logs):
    wmas = sorted(name for name in os.listdir(folder) if name.endswith(".wma"))
    for name in os.listdir(folder):
        if name.endswith(".mp3"):
            os.remove(os.path.join(folder, name))
    if side == "native" or side.startswith("native:"):
        program = side.partition(":")[2] or "ffmpeg"
        with open(os.path.join(logs, "list"), "w") as listing:
            listing.writelines(os.path.join(folder, name[:-4]) + "\n" for name in wmas)
        command = ["sh", "-c",
                   f'xargs -a "$1" -d "\\n" -P "$(nproc)" -I{{}} {program} -i {{}}.wma -vn '
                   f'-id3v2_version 0 {VELMORA_OUTPUT_OPTIONS} {{}}.mp3 </dev/null 2>"$2"',
                   "sh", os.path.join(logs, "list"), os.path.join(logs, "native.txt")]
        return account(command)
    converter, _, options = side.partition("|")
    input_options, _, output_options = options.partition("|")
    return account(["wine", BENCH, "at-once", windows_path(converter), windows_path(folder),
                    windows_path(logs), input_options, output_options or "-"])


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    rounds, folder, sides = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    files = sum(name.endswith(".wma") for name in os.listdir(folder))
    # One start of Wine before any run, so that the prefix's own services
    # are already there and no process of a run.
    subprocess.run(["wine", BENCH], stdout=subprocess.DEVNULL, check=False)
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    logs = tempfile.mkdtemp()
    runs = {side: [] for side in sides}
    try:
        for round_ in range(rounds):
            for turn in range(len(sides)):
                side = sides[(turn + round_) % len(sides)]
                runs[side].append(run_side(side, folder, logs))
    finally:
        shutil.rmtree(logs)
    first = runs[sides[0]]

    def median(side, key, per_file=False):
        return statistics.median(run[key] for run in runs[side]) / (files if per_file else 1)

    def ratios(side, key):
        values = [(run["processor"] + run["server"]) / (base["processor"] + base["server"])
                  if key == "processor" else run[key] / base[key]
                  for run, base in zip(runs[side], first)]
        return f"{statistics.median(values):.3f} ({min(values):.3f} to {max(values):.3f})"

    print(f"{files} files at once, {rounds} rounds, medians; ratios to \"{sides[0]}\", each "
          f"round's own (processor time with the Wine server's)")
    for side in sides:
        print(f"{side}: {median(side, 'elapsed'):.0f} ms ({ratios(side, 'elapsed')}); processor "
              f"time a file {median(side, 'processor', True):.0f} ms, the Wine server's "
              f"{median(side, 'server', True):.0f} ms ({ratios(side, 'processor')}); thread "
              f"switches a file {median(side, 'switches', True):.0f}")


if __name__ == "__main__":
    main()
