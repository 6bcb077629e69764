#!/usr/bin/env python3
"""Measures the web page in headless Chromium (not a test: prints figures, asserts nothing):
the download size, the time from navigation to the first frame, the CPU time of a frame
(the game's own work in the page: input, game step, drawing calls; with how many of the
frames showed a picture and how many target pixels those drew) on the idle floor, on the
floor with its built-in chain running and on that floor zoomed out, and the CPU of the whole
browser (every one of its processes, by kind: Chromium's GPU process draws the canvas) on the
idle floor and on the zoomed-out floor. Given the desktop build's folder too, the same on the
largest floor full of items (its saves written by tools/mekanova_floor_save).

usage: tests/web/measure.py BUILD_DIR [DESKTOP_BUILD_DIR]"""
import functools
import gzip
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from run import CLOSE_HELP, START, page_url  # noqa: E402


def process_kind(pid):
    """Chromium's name for the kind of one of its processes (--type=...), "browser" for the main one."""
    try:
        # Chromium rewrites its processes' titles: the arguments may come as one string.
        args = open("/proc/%d/cmdline" % pid, "rb").read().replace(b"\0", b" ").split()
    except OSError:
        return "gone"
    for a in args:
        if a.startswith(b"--type="):
            kind = a[len(b"--type="):].decode()
            for b in args:  # the GPU process and the network/storage services share --type=utility
                if b.startswith(b"--utility-sub-type="):
                    kind += ":" + b.split(b"=", 1)[1].decode().rsplit(".", 1)[-1]
            return kind
    return "browser"


def tree_ticks(root):
    """CPU ticks (user + system) of a process and all its descendants, from /proc, by the kind
    of process: {kind: ticks}."""
    parent, ticks = {}, {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            fields = open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parent[int(pid)] = int(fields[1])
        ticks[int(pid)] = int(fields[11]) + int(fields[12])
    out = {}
    for pid in ticks:
        p = pid
        while p > 1 and p != root:
            p = parent.get(p, 1)
        if p == root:
            kind = process_kind(pid)
            out[kind] = out.get(kind, 0) + ticks[pid]
    return out


def whole_browser(port, profile, script, what, span=20):
    """The share of a core every process of the browser takes over `span` seconds after the
    script, in all and by kind of process."""
    import time
    b = Browser(profile)
    b.open(page_url(port, lang="en", clock="2026-12-23 10:00:00", seed="7", script=script))
    b.wait_for(lambda l: l.startswith(("MEKANOVA-FIRST-FRAME", "MEKANOVA-ERROR")), timeout=240)
    time.sleep(5)
    t0, w0 = tree_ticks(b.proc.pid), time.time()
    time.sleep(span)
    t1, w1 = tree_ticks(b.proc.pid), time.time()
    b.close()
    hz = os.sysconf("SC_CLK_TCK")
    pct = {k: 100.0 * (t1.get(k, 0) - t0.get(k, 0)) / hz / (w1 - w0) for k in t1}
    parts = ", ".join("%s %.1f" % (k, v) for k, v in sorted(pct.items(), key=lambda kv: -kv[1]) if v >= 0.05)
    print("whole browser, %s: %.1f %% of a core over %.0f s (%s)" % (what, sum(pct.values()), w1 - w0, parts))


def preload(port, profile, folder):
    """Puts the saves of a data folder (FOLDER/Data, as tools/mekanova_floor_save writes them)
    into the page's storage in that browser profile, in place of whatever was there."""
    import base64
    import json
    import time
    b = Browser(profile)
    b.open(page_url(port, lang="en", script="quit\n"))
    b.wait_for(lambda l: l.startswith(("MEKANOVA-QUIT", "MEKANOVA-ERROR")))
    b.evaluate("FS.readdir('/persist/Data').forEach(function (n) {"
               " if (n !== '.' && n !== '..') FS.unlink('/persist/Data/' + n); })")
    data = os.path.join(folder, "Data")
    for name in sorted(os.listdir(data)):
        raw = base64.b64encode(open(os.path.join(data, name), "rb").read()).decode()
        b.evaluate("FS.writeFile(%s, Uint8Array.from(atob(%s), function (c) { return c.charCodeAt(0); }))"
                   % (json.dumps("/persist/Data/" + name), json.dumps(raw)))
    b.evaluate("window.mkStored = 0; FS.syncfs(false, function (e) { window.mkStored = e ? -1 : 1; })")
    for _ in range(600):
        if b.evaluate("window.mkStored"):
            break
        time.sleep(0.05)
    stored = b.evaluate("window.mkStored")
    b.close()
    if stored != 1:
        raise RuntimeError("the saves did not reach the page's storage")


def main():
    build = os.path.abspath(sys.argv[1])
    native = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    total = total_gz = 0
    for name in ("mekanova.html", "mekanova.js", "mekanova.wasm", "mekanova.data"):
        data = open(os.path.join(build, name), "rb").read()
        gz = len(gzip.compress(data, 9))
        total += len(data)
        total_gz += gz
        print("size %-14s %9d bytes, gzip %9d" % (name, len(data), gz))
    print("size total          %9d bytes, gzip %9d" % (total, total_gz))

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=build))
    port = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="mekanova-measure-")
    try:
        for i in range(3):
            b = Browser(os.path.join(work, "first-%d" % i))
            b.open(page_url(port, lang="en"))
            line = b.wait_for(lambda l: l.startswith(("MEKANOVA-FIRST-FRAME", "MEKANOVA-ERROR")))
            b.close()
            print("first frame, fresh profile %d: %s" % (i, line))
        # The busiest floor a script reaches: the first factory's, zoomed out to the limit (the
        # whole floor and more in view), its built-in chain running for a minute. (The largest
        # floor full of items is measured below, from saves put into the page's storage.)
        zoomed = START + CLOSE_HELP + "pinch 0.1\nwait 60\n"
        cases = [("idle floor", START + CLOSE_HELP), ("running floor (after 60 s)", START + CLOSE_HELP + "wait 60\n"),
                 ("running floor zoomed out (after 60 s)", zoomed)]
        for n, (what, script) in enumerate(cases):
            # A fresh profile each: a second game in one would find the first one's saves.
            b = Browser(os.path.join(work, "frames-%d" % n))
            b.open(page_url(port, lang="en", clock="2026-12-23 10:00:00", seed="7", frames="600", script=script))
            line = b.wait_for(lambda l: l.startswith(("MEKANOVA-FRAMES", "MEKANOVA-ERROR")), timeout=120)
            b.close()
            print("frame CPU, %s: %s" % (what, line))
        # The whole browser (every one of its processes) on the idle floor, over 20 s.
        whole_browser(port, os.path.join(work, "whole"), START + CLOSE_HELP, "idle floor")
        whole_browser(port, os.path.join(work, "whole-zoomed"), zoomed, "running floor zoomed out")
        if native:
            # The largest floor full: its saves made by the desktop build's tool, put into the
            # page's storage, opened, zoomed out and left running (the inputs keep feeding the
            # loops) for half a minute.
            import subprocess
            folder = os.path.join(work, "full-save")
            subprocess.run([os.path.join(native, "mekanova_floor_save"), folder], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            full = START + CLOSE_HELP + "pinch 0.3\npinch 0.3\npinch 0.3\nwait 30\n"
            profile = os.path.join(work, "full-frames")
            preload(port, profile, folder)
            b = Browser(profile)
            b.open(page_url(port, lang="en", clock="2026-12-23 10:00:00", seed="7", frames="600", script=full))
            line = b.wait_for(lambda l: l.startswith(("MEKANOVA-FRAMES", "MEKANOVA-ERROR")), timeout=240)
            b.close()
            print("frame CPU, largest floor full, zoomed out (after 30 s): %s" % line)
            profile = os.path.join(work, "full-whole")
            preload(port, profile, folder)
            whole_browser(port, profile, full, "largest floor full, zoomed out")
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
