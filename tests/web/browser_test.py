#!/usr/bin/env python3
"""The browser build in Debian's headless Chromium (software WebGL 2), driven over the DevTools
protocol on a pipe: the page loads and draws the main menu, touch events tap Play, the gun
panel's Next and the first level, a swipe turns the view while a second finger is down, the level
writes the store, and after a reload the store still holds it.

Exits 77 (skipped) when there is no Chromium or no web build. Standard library only.

  browser_test.py BUILD_WEB_DIR [--size 1280x720] [--ratio 1] [--screenshots DIR]
                  [--measure SECONDS]   (after the checks: the bot plays level 1, frame times)
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77


class Fail(Exception):
    pass


# --- the DevTools protocol over --remote-debugging-pipe (fd 3 in, fd 4 out, NUL-separated) ---

class Browser:
    def __init__(self, exe, width, height):
        self.user_dir = tempfile.mkdtemp(prefix="redoubt-chromium-")
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        keep_r, keep_w = to_child_r, from_child_w

        def wire():
            os.dup2(keep_r, 3)
            os.dup2(keep_w, 4)

        args = [exe, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-pipe", "--user-data-dir=" + self.user_dir, "--no-first-run",
                "--no-default-browser-check", "--disable-extensions", "--autoplay-policy=no-user-gesture-required",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.log = open(os.path.join(self.user_dir, "chromium.log"), "wb")
        # Make sure the pipe ends are not already 3 or 4 before they are moved there.
        keep_r = os.dup(to_child_r) if to_child_r < 5 else to_child_r
        keep_w = os.dup(from_child_w) if from_child_w < 5 else from_child_w
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     preexec_fn=wire, close_fds=False)
        for fd in {to_child_r, from_child_w, keep_r, keep_w}:
            os.close(fd)
        self.next_id = 0
        self.buffer = b""
        self.events = []
        self.session = None

    def send(self, method, params=None, session=True, timeout=60):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self.to_child, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        while True:
            reply = self._read(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Fail("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def _read(self, deadline):
        while b"\0" not in self.buffer:
            if time.time() > deadline:
                raise Fail("Chromium did not answer")
            chunk = os.read(self.from_child, 1 << 20)
            if not chunk:
                raise Fail("Chromium closed its pipe (see %s)" % self.log.name)
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def attach(self):
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]

    def evaluate(self, expression):
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in r:
            raise Fail("page: %s: %s" % (expression, r["exceptionDetails"].get("exception", {}).get("description")))
        return r["result"].get("value")

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.user_dir, ignore_errors=True)


# --- PNG decoding (8-bit RGB/RGBA, as Chromium writes them) ---

def decode_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Fail("the screenshot is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise Fail("unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def pixel(img, x, y):
    width, height, channels, rows = img
    i = int(x) * channels
    return tuple(rows[int(y)][i:i + 3])


# --- the game in the page ---

class Game:
    def __init__(self, browser, ratio):
        self.b = browser
        self.ratio = ratio

    def call(self, fn, *args):
        types = json.dumps(["string"] * len(args))
        return self.b.evaluate("Module.ccall(%s, 'string', %s, %s)" % (json.dumps(fn), types, json.dumps(list(args))))

    def read(self, path, member):
        value = self.call("redoubt_page_read", path, member)
        if value.startswith("error:"):
            raise Fail("%s %s: %s" % (path, member, value))
        return value

    def wait_running(self, timeout=120):
        deadline = time.time() + timeout
        while time.time() < deadline:
            status = self.b.evaluate("!window.redoubtOldPage && typeof Module !== 'undefined' && Module.calledRun ? "
                                     "Module.ccall('redoubt_page_read','string',['string','string'],['frames','']) : ''")
            if status and int(status.split()[0]) > 5:
                return status
            if self.b.evaluate("typeof ABORT !== 'undefined' && ABORT"):
                raise Fail("the game aborted: " + self.b.evaluate("document.getElementById('status').textContent"))
            time.sleep(0.25)
        raise Fail("the game did not start within %d s" % timeout)

    def script(self, text, timeout=60):
        self.call_void("redoubt_page_script", text)
        deadline = time.time() + timeout
        while time.time() < deadline:
            status = self.call("redoubt_page_status")
            if status != "running":
                if status != "passed":
                    raise Fail("page script: " + status)
                return
            time.sleep(0.1)
        raise Fail("page script did not finish: " + text)

    def call_void(self, fn, *args):
        types = json.dumps(["string"] * len(args))
        self.b.evaluate("Module.ccall(%s, null, %s, %s)" % (json.dumps(fn), types, json.dumps(list(args))))

    def centre(self, path):
        rect = self.call("redoubt_page_rect", path)
        if not rect:
            raise Fail("no laid-out widget at " + path)
        x, y, w, h = map(float, rect.split())
        return x + w / 2, y + h / 2

    def touch(self, kind, points):
        self.b.send("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                          for i, (x, y) in points]})

    def tap(self, path):
        # Counted in the game's frames, not in seconds: on a loaded machine a software-rendered
        # frame can outlast a short sleep, and a press and release read in one frame is no tap.
        x, y = self.centre(path)
        self.touch("touchStart", [(0, (x, y))])
        self.script("wait-frames 2")
        self.touch("touchEnd", [])
        self.script("wait-frames 2")


def screenshot(browser, path=None):
    data = base64.b64decode(browser.send("Page.captureScreenshot", {"format": "png"})["data"])
    if path:
        with open(path, "wb") as f:
            f.write(data)
    return decode_png(data)


def check_menu_drawn(img, play_centre, ratio):
    width, height, channels, rows = img
    colours = set()
    for y in range(0, height, max(1, height // 40)):
        for x in range(0, width, max(1, width // 40)):
            colours.add(pixel(img, x, y))
    if len(colours) < 20:
        raise Fail("the menu screenshot has only %d colours: nothing drawn?" % len(colours))
    px, py = play_centre[0] * ratio, play_centre[1] * ratio
    if not (0 <= px < width and 0 <= py < height):
        raise Fail("the Play button lies outside the screenshot")
    # The button is drawn over the backdrop: its centre differs from the screen's corners.
    corners = [pixel(img, 2, 2), pixel(img, width - 3, height - 3)]
    centre = pixel(img, px, py)
    if all(sum(abs(a - b) for a, b in zip(centre, c)) < 30 for c in corners):
        raise Fail("nothing stands out where the Play button is laid out (%s)" % (centre,))


def console_lines(browser):
    lines = []
    for e in browser.events:
        if e.get("method") == "Runtime.consoleAPICalled":
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
        elif e.get("method") == "Runtime.exceptionThrown":
            d = e["params"]["exceptionDetails"]
            lines.append("exception: " + str(d.get("exception", {}).get("description", d.get("text"))))
    return lines


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def run(args):
    page = os.path.join(args.build, "redoubt.html")
    exe = shutil.which("chromium") or shutil.which("chromium-browser")
    if not exe:
        print("SKIP: no chromium on this machine")
        return SKIP
    if not os.path.isfile(page):
        print("SKIP: no web build at %s (tools/web/build.sh makes it)" % args.build)
        return SKIP
    width, height = map(int, args.size.split("x"))
    css_w, css_h = round(width / args.ratio), round(height / args.ratio)
    server = serve(args.build)
    url = "http://127.0.0.1:%d/redoubt.html%s" % (server.server_address[1], args.query)
    browser = Browser(exe, css_w, css_h)
    try:
        browser.attach()
        browser.send("Page.enable")
        browser.send("Runtime.enable")
        browser.send("Emulation.setDeviceMetricsOverride", {"width": css_w, "height": css_h,
                                                            "deviceScaleFactor": args.ratio, "mobile": True})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        game = Game(browser, args.ratio)
        t0 = time.time()
        browser.send("Page.navigate", {"url": url})
        status = game.wait_running()
        print("started in %.1f s: %s" % (time.time() - t0, status))
        expected_size = "%dx%d" % (width, height)
        if status.split()[4] != expected_size:
            raise Fail("the canvas is %s, not %s" % (status.split()[4], expected_size))

        # The main menu, drawn.
        game.script("wait-until PersistentRoot/Canvas MenuManager.m_SelectedMenu == 1 timeout 10\nwait-frames 3")
        shot = os.path.join(args.screenshots, "menu-%s.png" % args.size) if args.screenshots else None
        check_menu_drawn(screenshot(browser, shot), game.centre("PersistentRoot/Canvas/MainMenu/Play"), args.ratio)
        print("main menu drawn")

        # Touches: Play, the gun panel's Next, the first level.
        game.tap("PersistentRoot/Canvas/MainMenu/Play")
        game.script("wait-until PersistentRoot/Canvas MenuManager.m_SelectedMenu == 2 timeout 5")
        if args.screenshots:
            screenshot(browser, os.path.join(args.screenshots, "guns-%s.png" % args.size))
        print("gun selection reached by a touch; full screen after the first tap: %s"
              % browser.evaluate("!!document.fullscreenElement"))
        game.tap("PersistentRoot/Canvas/GunSelection/Next")
        game.script("wait-until PersistentRoot/Canvas MenuManager.m_SelectedMenu == 3 timeout 5")
        game.tap("PersistentRoot/Canvas/EnvironmentSelection/LevelList/Levels/Level1")
        game.script("wait-until PersistentRoot/Canvas MenuManager.m_SelectedMenu == 10 timeout 20\n"
                    "expect-scene GamePlay\nwait 0.5")
        print("level 1 started")

        # One thumb holds fire while the other swipes: the gun fires and the view turns.
        gun = "PersistentRoot/Player/Body/Camera/WeaponHolder/Weapons/Pistol"
        before = float(game.read("PersistentRoot/Player/Body", "Transform.eulerAngles.y"))
        hold = game.centre("PersistentRoot/Canvas/GamePlay/RightHand/FireR")
        x0, y = css_w * 0.3, css_h * 0.5
        game.touch("touchStart", [(1, hold)])
        game.touch("touchStart", [(1, hold), (0, (x0, y))])
        for i in range(1, 11):
            game.touch("touchMove", [(1, hold), (0, (x0 + i * css_w * 0.02, y))])
            time.sleep(0.05)
        game.touch("touchEnd", [(1, hold)])
        game.touch("touchEnd", [])
        time.sleep(0.3)
        after = float(game.read("PersistentRoot/Player/Body", "Transform.eulerAngles.y"))
        turned = (after - before + 180) % 360 - 180
        if abs(turned) < 2:
            raise Fail("the swipe did not turn the view (%.2f -> %.2f)" % (before, after))
        fired = int(float(game.read(gun, "Weapon.m_BulletsFired")))
        if fired < 1:
            raise Fail("the held fire button fired nothing")
        print("the swipe turned the view %.1f degrees while the other finger fired %d shots" % (turned, fired))
        if args.screenshots:
            screenshot(browser, os.path.join(args.screenshots, "level-%s.png" % args.size))

        # Keys reach the game from the page: Escape pauses and resumes.
        for menu in (5, 10):
            for kind in ("rawKeyDown", "keyUp"):
                browser.send("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                        "windowsVirtualKeyCode": 27})
                time.sleep(0.1)
            game.script("wait-until PersistentRoot/Canvas MenuManager.m_SelectedMenu == %d timeout 3" % menu)
        print("Escape paused and resumed the level")

        # The level's completion writes the store; it is copied to the browser's storage.
        syncs = browser.evaluate("Module.redoubtSyncs || 0")
        game.script("set Spawners/EnemyManager EnemyManager.m_EnemiesKilled 6\n"
                    "call PersistentRoot GameManager.EnemyKilled\n"
                    "wait-until PersistentRoot/Canvas MenuManager.m_SelectedMenu == 6 timeout 5\n"
                    "expect-key EnvirLevelsUnlocked0 int 1")
        deadline = time.time() + 10
        while browser.evaluate("Module.redoubtSyncing || (Module.redoubtSyncs || 0) <= %d" % syncs):
            if time.time() > deadline:
                raise Fail("the store was not copied to the browser's storage")
            time.sleep(0.1)
        print("level complete; the store is in the browser's storage")

        browser.evaluate("window.redoubtOldPage = true")
        browser.send("Page.reload", {"ignoreCache": False})
        game.wait_running()
        game.script("wait-frames 2\nexpect-key EnvirLevelsUnlocked0 int 1\n"
                    "expect-global g_LevelsUnlockedEnvironment[0] 1")
        print("after a reload the store still holds the opened level")

        # A damaged save in the browser's storage is moved aside on the next visit and the game
        # starts afresh, as it does on a disk.
        browser.evaluate("new Promise((done) => { for (const n of FS.readdir('/data')) "
                         "if (n.startsWith('save.db')) FS.writeFile('/data/' + n, 'not a database '.repeat(300)); "
                         "FS.syncfs(false, done); })")
        browser.evaluate("window.redoubtOldPage = true")
        browser.send("Page.reload", {"ignoreCache": False})
        game.wait_running()
        game.script("wait-frames 2\nexpect-key EnvirLevelsUnlocked0 absent")
        moved = browser.evaluate("FS.readdir('/data').filter((n) => n.startsWith('save.db.damaged-')).length")
        if moved != 1:
            raise Fail("the damaged save was not moved aside (%s)" % browser.evaluate("FS.readdir('/data').join(' ')"))
        print("a damaged save is moved aside and the game starts afresh")

        if args.measure:
            measure(game, args.measure)
        return 0
    except Fail as e:
        print("FAIL:", e)
        print("the page's console (end):")
        for line in console_lines(browser)[-25:]:
            print("  " + line)
        return 1
    finally:
        browser.close()
        server.shutdown()


def measure(game, seconds):
    game.script("set-global g_SelectedLevel 0\nload GamePlay\nwait-frames 2\nbot on")
    time.sleep(5)  # shaders compile on first use
    game.read("frames", "")
    time.sleep(seconds)
    frames, mean, worst, draws, size, work = game.read("frames", "").split()
    print("battle: a frame every %s ms (worst %s), the game's part of it %s ms, %s draws, %s"
          % (mean, worst, work, draws, size))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--size", default="1280x720")
    p.add_argument("--ratio", type=float, default=1.0)
    p.add_argument("--screenshots")
    p.add_argument("--measure", type=float, default=0)
    p.add_argument("--query", default="", help="appended to the page's address, e.g. ?windowed")
    sys.exit(run(p.parse_args()))


if __name__ == "__main__":
    main()
