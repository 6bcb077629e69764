#!/usr/bin/env python3
"""The web page in headless Chromium: a first start in Japanese with the help page, a belt
built for 1,000, money earned after a wait, a relaunch of the browser that finds the floor
and the money in its persistent storage, bad page options and a screenshot in each language.

usage: tests/web/run.py BUILD_DIR [SHOTS_DIR]
Serves BUILD_DIR on 127.0.0.1 (a free port) only. Exit 0 when every check passed."""
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

CLOCK = "2026-12-23 10:00:00"
START = "tap ClsBtnClick.PanStartClick\nwait 0.5\n"
CLOSE_HELP = "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n"
BELT = ("tap ClsBtnClick.PopupBaseCellList\ntap BaseCell.btnClick.4\ntap-cell 4 5\n"
        "tap ClsBtnClick.PopupBaseCellOK\n")
failures = []
version_requests = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def page_url(port, **options):
    return "http://127.0.0.1:%d/mekanova.html#%s" % (port, urllib.parse.urlencode(options, quote_via=urllib.parse.quote))


def dumps(console):
    """The dumps of a run: the shared fields (ClsData) with the floor's records beside them."""
    out = []
    for l in console:
        if l.startswith("MEKANOVA-DUMP "):
            d = json.loads(l[len("MEKANOVA-DUMP "):])
            fields = dict(d["ClsData"])
            fields["LstClsCellInfo"] = d["LstClsCellInfo"]
            out.append(fields)
    return out


def nodes(console):
    return [json.loads(l[len("MEKANOVA-NODES "):]) for l in console if l.startswith("MEKANOVA-NODES ")]


def money(d):
    return float(str(d["G_Money"]))


def cell(d, k):
    c = d["LstClsCellInfo"][k]
    return int(c["CellKind"]), int(c["CellArrow1"])


def ended(line):
    return line.startswith(("MEKANOVA-QUIT", "MEKANOVA-ERROR", "EXCEPTION")) or "Aborted(" in line


def play(port, profile, wait_for=ended, **options):
    b = Browser(profile)
    try:
        b.open(page_url(port, **options))
        last = b.wait_for(wait_for)
        return b, last
    except Exception:
        b.close()
        raise


def main():
    build = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(build, "test-shots")
    os.makedirs(shots, exist_ok=True)
    class Quiet(http.server.SimpleHTTPRequestHandler):
        # The version check's database: a newer version than the build's.
        def do_GET(self):
            if self.path.startswith("/db/"):
                version_requests.append(self.path)
                body = b'"9.9.9"' if self.path == "/db/Fversion.json" else b"null"
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            super().do_GET()

        def log_message(self, *args):
            pass
    handler = functools.partial(Quiet, directory=build)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    port = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="mekanova-web-")
    try:
        run(port, work, shots)
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all web checks passed")
    return 0


def run(port, work, shots):
    profile = os.path.join(work, "profile")
    # ---- First start in Japanese: the help page, a belt, money after a wait, quit ----
    script = ("dump -\n" + START + "nodes -\n" + CLOSE_HELP + "dump -\n" + BELT + "dump -\n"
              "wait 60\ndump -\nquit\n")
    b, last = play(port, profile, lang="ja", clock=CLOCK, seed="7", script=script)
    console = b.console
    b.close()
    check(last == "MEKANOVA-QUIT", "first run ends with its saves in the browser's storage (%s)" % last)
    d = dumps(console)
    check(len(d) == 4, "four dumps on the console (%d)" % len(d))
    if len(d) == 4:
        check(d[0]["G_GameStartFlag"] is False, "the start panel comes first")
        check(int(d[0]["G_LangSelect"]) == 2, "a first start in a Japanese browser plays in Japanese")
        check(money(d[1]) == 100000, "a new game has 100,000 (%s)" % d[1]["G_Money"])
        check(money(d[2]) == 99000, "a belt costs 1,000 (%s)" % d[2]["G_Money"])
        check(cell(d[2], 45) == (4, 4), "the belt stands at row 4, column 5 (%s)" % (cell(d[2], 45),))
        check(money(d[3]) > money(d[2]), "money is earned in a minute (%s -> %s)" % (d[2]["G_Money"], d[3]["G_Money"]))
    n = nodes(console)
    check(bool(n) and any(x["name"] == "pan02040006" for x in n[0]), "a first game opens the help page")

    # ---- Relaunch: a new browser process on the same profile finds the game again ----
    b, last = play(port, profile, clock="2026-12-23 10:02:00", script="dump -\n" + START + "dump -\nquit\n")
    console = b.console
    b.close()
    r = dumps(console)
    check(last == "MEKANOVA-QUIT" and len(r) == 2, "relaunch played its script (%s)" % last)
    if len(r) == 2 and len(d) == 4:
        check(int(r[0]["G_LangSelect"]) == 2, "the language stays Japanese")
        check(money(r[1]) >= money(d[3]), "the money is still there (%s, saved %s)" % (r[1]["G_Money"], d[3]["G_Money"]))
        check(cell(r[1], 45) == (4, 4), "the belt is still on the floor (%s)" % (cell(r[1], 45),))

    # ---- Bad page options stop before the game starts; the fragment is never run as code ----
    bad = [
        ({"lang": "fr"}, "MEKANOVA-ERROR lang must be en, ko, ja or zh, not 'fr'"),
        ({"turbo": "1"}, "MEKANOVA-ERROR unknown option 'turbo'"),
        ({"seed": "-1"}, "MEKANOVA-ERROR seed must be a whole number"),
        ({"script": "wait 1\nfly away\n"}, "MEKANOVA-ERROR script:2: unknown command 'fly'"),
        ({"script": "tap x');window.mkInjected=1;//\n"}, "MEKANOVA-ERROR script:1: no active node named"),
    ]
    for options, message in bad:
        b, last = play(port, os.path.join(work, "bad"), **options)
        injected = b.evaluate("typeof window.mkInjected")
        b.close()
        check(last.startswith(message), "%s: %s" % (options, last))
        check(injected == "undefined", "%s: nothing of the address ran as code" % options)

    # ---- The version check through the browser's fetch; sound after the first real tap ----
    b, last = play(port, os.path.join(work, "version"), wait_for=lambda l: l.startswith(("MEKANOVA-FRAMES", "MEKANOVA-ERROR")),
                   lang="en", frames="240", **{"remote-db": "http://127.0.0.1:%d/db" % port})
    path = os.path.join(shots, "version.png")
    b.screenshot(path)
    print("     screenshot: " + path)
    check(version_requests == ["/db/Fversion.json"], "the version check asked the database once (%s)" % version_requests)
    check(b.evaluate("!!(Module.SDL2 && Module.SDL2.audioContext)") is False, "no sound device before a gesture")
    for kind in ("mousePressed", "mouseReleased"):
        b.call("Input.dispatchMouseEvent", session=True, type=kind, x=206, y=600, button="left", clickCount=1)
    b.console = []
    state = None
    for _ in range(200):  # frames until the device is open: the page runs on its own meanwhile
        state = b.evaluate("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : ''")
        if state == "running":
            break
    b.close()
    check(state == "running", "the first tap opens the sound device and it plays (%s)" % state)
    check(not any("no sound" in l for l in b.console), "no sound error on the console")

    # ---- A screenshot of the help page in each language, from a fresh profile ----
    pictures = {}
    for lang in ["en", "ko", "ja", "zh"]:
        b, last = play(port, os.path.join(work, "lang-" + lang), wait_for=lambda l: l.startswith(("MEKANOVA-FRAMES", "MEKANOVA-ERROR")),
                       lang=lang, clock=CLOCK, seed="7", frames="3", script=START)
        path = os.path.join(shots, "help-%s.png" % lang)
        b.screenshot(path)
        b.close()
        check(last.startswith("MEKANOVA-FRAMES"), "%s: the page drew frames after its script (%s)" % (lang, last))
        with open(path, "rb") as f:
            pictures[lang] = f.read()
        print("     screenshot: " + path)
    check(len(set(pictures.values())) == 4, "the four languages draw four different pictures")


if __name__ == "__main__":
    sys.exit(main())
