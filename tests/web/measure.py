#!/usr/bin/env python3
"""Measures the web page in headless Chromium (not a test: prints figures, asserts nothing):
the download size, the time from navigation to the first frame, and the CPU time of a frame
(the game's own work in the page: input, game step, drawing calls) on the idle floor and on
the floor with its built-in chain running.

usage: tests/web/measure.py BUILD_DIR"""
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


def tree_ticks(root):
    """CPU ticks (user + system) of a process and all its descendants, from /proc."""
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
    total = 0
    for pid in ticks:
        p = pid
        while p > 1 and p != root:
            p = parent.get(p, 1)
        if p == root:
            total += ticks[pid]
    return total


def main():
    build = os.path.abspath(sys.argv[1])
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
        cases = [("idle floor", START + CLOSE_HELP), ("running floor (after 60 s)", START + CLOSE_HELP + "wait 60\n")]
        for what, script in cases:
            b = Browser(os.path.join(work, what.split()[0]))
            b.open(page_url(port, lang="en", clock="2026-12-23 10:00:00", seed="7", frames="600", script=script))
            line = b.wait_for(lambda l: l.startswith(("MEKANOVA-FRAMES", "MEKANOVA-ERROR")), timeout=120)
            b.close()
            print("frame CPU, %s: %s" % (what, line))
        # The whole browser (every one of its processes) on the idle floor, over 20 s.
        b = Browser(os.path.join(work, "whole"))
        b.open(page_url(port, lang="en", clock="2026-12-23 10:00:00", seed="7", script=START + CLOSE_HELP))
        b.wait_for(lambda l: l.startswith(("MEKANOVA-FIRST-FRAME", "MEKANOVA-ERROR")))
        import time
        time.sleep(5)
        t0, w0 = tree_ticks(b.proc.pid), time.time()
        time.sleep(20)
        t1, w1 = tree_ticks(b.proc.pid), time.time()
        b.close()
        hz = os.sysconf("SC_CLK_TCK")
        print("whole browser, idle floor: %.1f %% of a core over %.0f s" % (100.0 * (t1 - t0) / hz / (w1 - w0), w1 - w0))
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
