#!/usr/bin/python3
"""The station's screen served to browsers (--serve), end to end: the real program runs headless
on the real clock with a free loopback port.

  served_screen_test.py VEXA token     the token guards every address (403 without it), the
                                       token file's permissions, the non-loopback warning
  served_screen_test.py VEXA browser   Debian's headless Chromium opens the page, driven through
                                       its DevTools protocol on a pipe: the canvas holds the
                                       pixels of /screen.png, keys typed in the page reach the
                                       station, one viewer of two holds the keys

The browser group exits 77 (skipped) when no chromium is on PATH. Standard library only.
"""

import base64
import fcntl
import http.client
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
VEXA = None  # the program under test (first argument)
SKIPPED = 77


# ---- the station ----

def station_directory():
    """A new station directory with a complete configuration and no TNC."""
    d = tempfile.mkdtemp(prefix="vexa_served.")
    shutil.copy(os.path.join(ROOT, "tools", "idle-station.cfg"), os.path.join(d, "CFIG62.VEX"))
    return d


class Station:
    """The program serving its screen; `url` is the address it printed."""

    def __init__(self, directory, serve="127.0.0.1:0", extra=()):
        self.directory = directory
        self.process = subprocess.Popen(
            [VEXA, "--headless", "--serve", serve, "--dir", directory, *extra],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.lines = []
        self.url = None
        deadline = time.monotonic() + 20
        while self.url is None and time.monotonic() < deadline:
            line = self._line(deadline)
            if line is None:
                break
            self.lines.append(line)
            m = re.fullmatch(r"serving (http://([^/]+):(\d+)/\?token=([0-9a-zA-Z._~-]+))", line)
            if m:
                self.url, self.host, self.port, self.token = m.group(1), m.group(2), int(m.group(3)), m.group(4)

    def _line(self, deadline):
        data = b""
        while not data.endswith(b"\n"):
            ready, _, _ = select.select([self.process.stderr], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                return None
            byte = os.read(self.process.stderr.fileno(), 1)
            if not byte:
                return None if not data else data.decode()
            data += byte
        return data.decode().rstrip("\n")

    def get(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response.status, response.getheader("Content-Type"), body

    def png(self):
        status, _, body = self.get("/screen.png?token=" + self.token)
        assert status == 200, status
        return body

    def stop(self):
        """SIGTERM; returns the exit status. The rest of standard error joins `lines`."""
        if self.process.stderr.closed:
            return self.process.returncode
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            status = None
        self.lines += self.process.stderr.read().decode(errors="replace").splitlines()
        self.process.stderr.close()
        return status


def decode_png(data):
    """(width, height, RGB bytes) of a paletted 8-bit PNG, as libpng writes the screen."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, palette = 8, b"", b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 3), (depth, colour)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    indexes, prior = bytearray(), bytearray(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width if kind else 0):
            a = row[x - 1] if x else 0
            b = prior[x]
            c = prior[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        indexes += row
        prior = row
    colours = [palette[i * 3:i * 3 + 3] for i in range(len(palette) // 3)]
    return width, height, b"".join(map(colours.__getitem__, indexes))


# ---- the browser ----

def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def high(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class Browser:
    """Headless Chromium driven through its DevTools protocol on a pipe (fd 3 in, fd 4 out)."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="vexa_chromium.")
        # Above 9, so that placing them at 3 and 4 in the child clobbers none of them.
        to_browser_r, self.to_browser, self.from_browser, from_browser_w = (
            high(fd) for fd in (*os.pipe(), *os.pipe()))

        def wire():
            os.dup2(to_browser_r, 3)  # dup2 leaves the copies inheritable
            os.dup2(from_browser_w, 4)

        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=wire, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0

    def call(self, method, params=None, session=None, timeout=20):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                reply = json.loads(raw)
                if reply.get("id") == self.next_id:
                    if "error" in reply:
                        raise RuntimeError(f"{method}: {reply['error']}")
                    return reply["result"]
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.from_browser], [], [], max(0, left))
            if not ready:
                raise TimeoutError(method)
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser ended")
            self.buffer += chunk

    def open_page(self, url):
        target = self.call("Target.createTarget", {"url": url})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        deadline = time.monotonic() + 20
        while not self.evaluate(session, 'document.readyState === "complete" && '
                                         '!!document.getElementById("screen")'):
            if time.monotonic() > deadline:
                raise TimeoutError("the page did not load")
            time.sleep(0.05)
        return session

    def evaluate(self, session, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, session)
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"])
        return result["result"].get("value")

    def press(self, session, key, code, virtual_key, shift=False):
        params = {"key": key, "code": code, "windowsVirtualKeyCode": virtual_key,
                  "modifiers": 8 if shift else 0}
        typed = {"text": key} if len(key) == 1 else {}  # a named key types no text
        self.call("Input.dispatchKeyEvent", {"type": "keyDown", **typed, **params}, session)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", **params}, session)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


# The canvas's pixels as "width,height,base64 of RGBA".
CANVAS_PIXELS = """(() => {
  const c = document.getElementById("screen");
  const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  let s = "";
  for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
  return c.width + "," + c.height + "," + btoa(s);
})()"""


# ---- the tests ----

class TokenTests(unittest.TestCase):
    """Every address needs the token; the token file must be its owner's alone."""

    @classmethod
    def setUpClass(cls):
        cls.directory = station_directory()
        cls.station = Station(cls.directory)
        assert cls.station.url, cls.station.lines

    @classmethod
    def tearDownClass(cls):
        cls.station.stop()
        shutil.rmtree(cls.directory, ignore_errors=True)

    def test_the_serving_line_names_loopback_and_a_new_token(self):
        self.assertEqual(self.station.host, "127.0.0.1")
        self.assertRegex(self.station.token, r"^[0-9a-f]{32}$")
        self.assertFalse(any("warning" in line for line in self.station.lines), self.station.lines)

    def test_a_missing_or_wrong_token_gets_403_and_one_line(self):
        s = self.station
        upgrade = {"Upgrade": "websocket", "Connection": "Upgrade", "Sec-WebSocket-Version": "13",
                   "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ=="}
        wrong = "0" * 32
        cases = [
            ("/", {}),
            ("/screen.png", {}),
            ("/ws", upgrade),
            ("/?token=" + wrong, {}),
            ("/screen.png?token=" + wrong, {}),
            ("/ws?token=" + wrong, upgrade),
            ("/?token=" + s.token[:-1], {}),
            ("/screen.png", {"Cookie": f"vexa_token_{s.port}={wrong}"}),
            ("/screen.png", {"Cookie": f"vexa_token={s.token}"}),  # another station's cookie name
        ]
        for path, headers in cases:
            with self.subTest(path=path, headers=headers):
                status, _, body = s.get(path, headers)
                self.assertEqual(status, 403)
                self.assertEqual(body.count(b"\n"), 1, body)
                self.assertTrue(body.endswith(b"\n"))

    def test_the_token_opens_each_address_by_query_or_cookie(self):
        s = self.station
        status, kind, body = s.get("/?token=" + s.token)
        self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        self.assertIn(b"<canvas", body)
        status, kind, body = s.get("/screen.png", {"Cookie": f"other=1; vexa_token_{s.port}={s.token}"})
        self.assertEqual((status, kind), (200, "image/png"))
        self.assertEqual(decode_png(body)[:2], (640, 350))
        # Nothing else is served, the station directory least of all.
        for path in ("/CFIG62.VEX", "/../CFIG62.VEX", "/MAPLIST.VEX", "/favicon.ico"):
            with self.subTest(path=path):
                self.assertEqual(s.get(path + "?token=" + s.token)[0], 404)

    def test_a_token_file_must_be_its_owners_alone(self):
        token = "0123456789abcdef0123456789ABCDEF"
        path = os.path.join(self.directory, "token")
        with open(path, "w") as f:
            f.write(token + "\n")
        for mode, served in ((0o644, False), (0o640, False), (0o600, True), (0o400, True)):
            with self.subTest(mode=oct(mode)):
                os.chmod(path, mode)
                other = station_directory()
                station = Station(other, extra=("--serve-token", path))
                status = station.stop()
                shutil.rmtree(other, ignore_errors=True)
                if served:
                    self.assertEqual(station.token, token, station.lines)
                else:
                    self.assertIsNone(station.url)
                    self.assertEqual(status, 1)
                    self.assertIn("chmod 600 " + path, "\n".join(station.lines))

    def test_options_that_cannot_serve_are_refused_at_once(self):
        script = os.path.join(self.directory, "script")
        with open(script, "w") as f:
            f.write("wait 1\n")
        cases = [
            (["--headless", "--script", script, "--serve", "0"], "--serve needs the real clock"),
            (["--serve-token", script], "--serve-token goes with --serve"),
            (["--headless", "--serve", "::1:80"], "[ADDRESS]:PORT"),
            (["--headless", "--serve", "99999"], "a port from 0 to 65535"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                run = subprocess.run([VEXA, "--dir", self.directory, *args], capture_output=True,
                                     text=True, timeout=30, stdin=subprocess.DEVNULL)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(message, run.stderr)
                self.assertNotIn("serving", run.stderr)

    def test_an_address_beyond_loopback_is_served_with_a_warning(self):
        other = station_directory()
        station = Station(other, serve="0.0.0.0:0")
        station.stop()
        shutil.rmtree(other, ignore_errors=True)
        self.assertEqual(station.host, "0.0.0.0", station.lines)
        self.assertTrue(any("token is the only protection" in line for line in station.lines),
                        station.lines)


class BrowserTests(unittest.TestCase):
    """The page in headless Chromium shows the station's screen and types its keys."""

    @classmethod
    def setUpClass(cls):
        cls.chromium = find_chromium()
        cls.directory = station_directory()
        cls.reference = cls.reference_screens()
        cls.station = Station(cls.directory)
        assert cls.station.url, cls.station.lines
        cls.browser = Browser(cls.chromium)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.station.stop()
        shutil.rmtree(cls.directory, ignore_errors=True)

    @classmethod
    def reference_screens(cls):
        """The LATEST and first help screens as the script runner's `png` shows them."""
        d = station_directory()
        script = os.path.join(d, "script")
        with open(script, "w") as f:
            f.write(f"wait 1\nkey l\nwait 1\npng {d}/latest.png\nkey ?\nwait 1\npng {d}/help.png\n")
        subprocess.run([VEXA, "--headless", "--script", script, "--dir", d], check=True,
                       stdout=subprocess.DEVNULL, timeout=60)
        with open(os.path.join(d, "latest.png"), "rb") as f:
            latest = decode_png(f.read())
        with open(os.path.join(d, "help.png"), "rb") as f:
            help_page = decode_png(f.read())
        shutil.rmtree(d, ignore_errors=True)
        return {"latest": latest, "help": help_page}

    def canvas(self, session):
        width, height, data = self.browser.evaluate(session, CANVAS_PIXELS).split(",", 2)
        rgba = base64.b64decode(data)
        self.assertEqual(rgba[3::4], b"\xff" * (len(rgba) // 4))  # opaque
        rgb = bytearray(len(rgba) // 4 * 3)
        for channel in range(3):
            rgb[channel::3] = rgba[channel::4]
        return int(width), int(height), bytes(rgb)

    def settled(self, session, wanted, timeout=30):
        """Waits until the canvas and /screen.png of one moment are the same pixels and show what
        wanted(picture) accepts; returns the picture."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            before = decode_png(self.station.png())
            shown = self.canvas(session)
            after = decode_png(self.station.png())
            if before == after:
                last = (shown == before, wanted(before))
                if shown == before and wanted(before):
                    return before
            time.sleep(0.1)
        self.fail(f"the canvas never settled on the wanted screen (canvas same as png, wanted): {last}")

    def status_text(self, session):
        return self.browser.evaluate(session, 'document.getElementById("state").textContent')

    def test_the_canvas_follows_the_screen_and_the_page_types_its_keys(self):
        b, s = self.browser, self.station
        first = b.open_page(s.url)
        # The map screen, as the station shows it now.
        start = self.settled(first, lambda picture: picture[:2] == (640, 350))
        self.assertIn("You hold the keys", self.status_text(first))

        # "l": the LATEST screen, whose head (text rows 1 to 5) holds no times.
        head = 5 * 14 * 640 * 3
        latest = self.reference["latest"]
        b.press(first, "l", "KeyL", 76)
        self.settled(first, lambda picture: picture != start and picture[2][:head] == latest[2][:head])

        # "?": the first help page, the same to the pixel as the script runner's.
        b.press(first, "?", "Slash", 191, shift=True)
        help_page = self.settled(first, lambda picture: picture == self.reference["help"])

        # A second viewer watches; its keys do nothing until it takes them.
        second = b.open_page(s.url)
        self.settled(second, lambda picture: picture == help_page)
        self.assertRegex(self.status_text(second), r"^Viewer 1 \(127\.0\.0\.1\) holds the keys; you watch as viewer 2")
        b.press(second, "Escape", "Escape", 27)
        time.sleep(0.5)
        self.assertEqual(decode_png(s.png()), help_page)
        b.evaluate(second, 'document.getElementById("take").click()')
        deadline = time.monotonic() + 20
        while "Viewer 2" not in self.status_text(first) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertIn("Viewer 2 (127.0.0.1) holds the keys", self.status_text(first))
        self.assertIn("You hold the keys", self.status_text(second))
        b.press(second, "Escape", "Escape", 27)  # the help pages close
        self.settled(first, lambda picture: picture != help_page)
        self.settled(second, lambda picture: picture != help_page)

        # SIGTERM stops the served station cleanly, and the page says so.
        self.assertEqual(s.stop(), 0)
        deadline = time.monotonic() + 20
        while "stopped" not in self.status_text(first) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertIn("The station has stopped", self.status_text(first))


def main():
    global VEXA
    if len(sys.argv) != 3 or sys.argv[2] not in ("token", "browser"):
        print("usage: served_screen_test.py VEXA token|browser", file=sys.stderr)
        return 2
    VEXA = os.path.abspath(sys.argv[1])
    group = TokenTests if sys.argv[2] == "token" else BrowserTests
    if group is BrowserTests and find_chromium() is None:
        print("skipped: no chromium on PATH (tools/install-deps.sh installs Debian's)")
        return SKIPPED
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(group)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
