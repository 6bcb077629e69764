#!/usr/bin/env python3
"""Drives headless Chromium over the DevTools protocol on a pipe (no port, no network): opens
a page, collects its console lines, takes screenshots. Used by tests/web/run.py."""
import base64
import json
import os
import subprocess
import tempfile
import time


class Browser:
    def __init__(self, profile, width=412, height=846, scale=2.0):
        self.profile = profile
        cmd_r, self._cmd_w = os.pipe()   # we write commands, Chromium reads fd 3
        self._out_r, out_w = os.pipe()    # Chromium writes fd 4, we read
        chrome = os.environ.get("CHROMIUM", "chromium")
        args = [chrome, "--headless", "--no-sandbox", "--remote-debugging-pipe",
                "--user-data-dir=" + profile, "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        # Chromium reads commands on fd 3 and writes answers on fd 4.
        a, b = os.dup(cmd_r), os.dup(out_w)
        def fds():
            os.dup2(a, 3)
            os.dup2(b, 4)
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, preexec_fn=fds, pass_fds=(3, 4, a, b))
        os.close(a)
        os.close(b)
        os.close(cmd_r)
        os.close(out_w)
        self._buf = b""
        self._id = 0
        self.console = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Runtime.enable", session=True)
        self.call("Page.enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)

    def _send(self, method, params, session):
        self._id += 1
        msg = {"id": self._id, "method": method, "params": params}
        if session:
            msg["sessionId"] = self.session
        os.write(self._cmd_w, json.dumps(msg).encode() + b"\0")
        return self._id

    def _read(self, deadline):
        while b"\0" not in self._buf:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self._out_r, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser went away")
            self._buf += chunk
        raw, self._buf = self._buf.split(b"\0", 1)
        msg = json.loads(raw)
        if msg.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.console.append(text)
        elif msg.get("method") == "Runtime.exceptionThrown":
            self.console.append("EXCEPTION " + json.dumps(msg["params"]["exceptionDetails"])[:2000])
        return msg

    def call(self, method, session=False, timeout=60, **params):
        want = self._send(method, params, session)
        deadline = time.monotonic() + timeout
        while True:
            msg = self._read(deadline)
            if msg.get("id") == want:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})

    def open(self, url):
        self.console = []
        self.call("Page.navigate", session=True, url=url)

    def wait_for(self, predicate, timeout=240):
        """Reads events until a console line satisfies predicate (returns it); the time limit only
        ends a hung page, it is not a measure of anything."""
        deadline = time.monotonic() + timeout
        seen = 0
        while True:
            for line in self.console[seen:]:
                if predicate(line):
                    return line
            seen = len(self.console)
            self._read(deadline)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True)["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
