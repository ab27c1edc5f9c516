#!/usr/bin/env python3
"""Side-by-side desktop measurement under Xvfb: first present, steady CPU, peak RSS, frame intervals.

usage: side_by_side.py NAME=COMMAND [NAME=COMMAND ...]
Each command runs in turn on a private Xvfb display with an LD_PRELOAD shim (frameshim.c, built here)
that timestamps every SDL present, for 30 s: 10 s to settle, then 20 s measured.
Prints per command: first present (s after launch), CPU (% of one core), peak RSS and private
(anonymous) memory in MB, presents per second and the sd of the frame interval in ms; then every
command's ratios to the first one (the floor).
Needs: xvfb, gcc, libsdl2-dev. The floor is floor.c beside this file: a bare SDL2 window that clears a
640x480 target texture, copies it to the window and presents at 60 Hz. run.sh runs the usual set.
"""
import os, shlex, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.realpath(__file__))
work = tempfile.mkdtemp(prefix="sbs-")
shim = os.path.join(work, "frameshim.so")
subprocess.run(["gcc", "-shared", "-fPIC", "-O2", "-o", shim, os.path.join(HERE, "frameshim.c"), "-ldl"], check=True)
# Xvfb picks a free display itself and writes its number to the pipe, so runs side by side do not collide.
read_fd, write_fd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_fd,))
os.close(write_fd)
display = ":" + os.fdopen(read_fd).readline().strip()
time.sleep(0.5)
hz = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    f = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(f[11]) + int(f[12])


def status_mb(pid, field):
    for line in open("/proc/%d/status" % pid):
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    return 0


results = {}
try:
    for entry in sys.argv[1:]:
        name, cmd = entry.split("=", 1)
        frames = os.path.join(work, name + ".frames")
        first = os.path.join(work, name + ".first")
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=shim, FRAMESHIM_OUT=frames, FRAMESHIM_FIRST=first,
                   SDL_AUDIODRIVER="dummy", HOME=os.path.join(work, "home-" + name))
        os.makedirs(env["HOME"], exist_ok=True)
        t0 = time.time()
        p = subprocess.Popen(shlex.split(cmd), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while not os.path.exists(first) and time.time() - t0 < 20 and p.poll() is None:
            time.sleep(0.005)
        first_s = float(open(first).read()) - t0 if os.path.exists(first) else float("nan")
        time.sleep(10)
        c1, w1 = cpu_ticks(p.pid), time.time()
        time.sleep(20)
        c2, w2 = cpu_ticks(p.pid), time.time()
        rss = status_mb(p.pid, "VmHWM")
        anon = status_mb(p.pid, "RssAnon")  # private memory: leaves out shared libraries such as the GL driver
        p.terminate()
        p.wait(timeout=10)
        ts = [float(x) for x in open(frames).read().split()] if os.path.exists(frames) else []
        iv = [(b - a) * 1000 for a, b in zip(ts[-1200:], ts[-1199:])]
        results[name] = dict(first_s=first_s, cpu_pct=100 * (c2 - c1) / hz / (w2 - w1), rss_mb=rss, anon_mb=anon,
                             fps=1000 / statistics.mean(iv) if iv else 0, sd_ms=statistics.pstdev(iv) if iv else 0)
        print(name, {k: round(v, 3) for k, v in results[name].items()}, flush=True)
finally:
    xvfb.terminate()
names = list(results)
if len(names) >= 2:
    b = results[names[0]]
    for name in names[1:]:
        a = results[name]
        print("%s vs %s: cpu x%.2f  first %+.3f s  anon %+.1f MB  sd %+.2f ms  fps %.2f" % (
            name, names[0], a["cpu_pct"] / b["cpu_pct"], a["first_s"] - b["first_s"], a["anon_mb"] - b["anon_mb"],
            a["sd_ms"] - b["sd_ms"], a["fps"]))
