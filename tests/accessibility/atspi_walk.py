#!/usr/bin/python3
"""A screen reader's view of every window of the program.

Starts a private session bus, the accessibility bus launcher and a virtual X screen, runs
the program that shows every window (show_windows) with Qt's AT-SPI bridge on, and walks the
accessibility tree of each window through pyatspi as a screen reader does. Fails on every
control that can take the focus without a name, and on the parts a user of a screen reader
must find: the chart with its name and description, and its three measure toggles.

    atspi_walk.py SHOW_WINDOWS
"""

import os
import subprocess
import sys
import tempfile
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def start_session(runtime):
    """A session bus, the accessibility bus on it, and an X screen; returns their env."""
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, env=env)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env)
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as displays:
        env["DISPLAY"] = ":" + displays.readline().strip()
    return env, [xvfb, launcher, bus]


def role_of(node):
    try:
        return node.getRoleName()
    except Exception:  # a node gone while it is read
        return "?"


def walk(node, path, visit):
    visit(node, path)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, path + [f"{role_of(child)} '{child.name}'"], visit)


# Parts whose name is their content: an empty grid cell or list row is rightly blank.
CONTENT_ROLES = {"table cell", "list item", "table column header", "table row header",
                 "table row"}


def check(app, pyatspi):
    faults = []
    found = {"chart": None, "toggles": set(), "windows": [], "headers": set()}

    def visit(node, path):
        states = node.getState()
        role = role_of(node)
        if role == "frame" or role == "dialog":
            found["windows"].append(node.name)
        if node.name in ("最高血圧", "最低血圧", "脈拍数") and role in ("check box", "toggle button"):
            found["toggles"].add(node.name)
        if role == "chart" and node.name.startswith("血圧グラフ"):
            found["chart"] = node
        if role == "table column header":
            found["headers"].add(node.name)
        if role == "table column header" and node.name.strip() in ("範囲", "標準偏差"):
            faults.append(" / ".join(path) + ": a header without its measure")
        if not states.contains(pyatspi.STATE_FOCUSABLE) or role in CONTENT_ROLES:
            return
        if not node.name.strip():
            faults.append(" / ".join(path))

    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        walk(window, [f"{role_of(window)} '{window.name}'"], visit)
    chart = found["chart"]
    if chart is None:
        faults.append("no chart named 血圧グラフ")
    elif not chart.description:
        faults.append("the chart has no description")
    elif "山田はな子" not in chart.description:
        faults.append("the chart's description names nobody: " + chart.description)
    if not any(h.startswith("最高血圧") and h.endswith(" 範囲") for h in found["headers"]):
        faults.append("the evaluation's headers do not carry their measure: " +
                      ", ".join(sorted(found["headers"])))
    missing = {"最高血圧", "最低血圧", "脈拍数"} - found["toggles"]
    if missing:
        faults.append("measure toggles missing from the tree: " + ", ".join(sorted(missing)))
    return faults, found["windows"]


def main():
    show_windows = sys.argv[1]
    runtime = tempfile.mkdtemp(prefix="atspi-")
    env, services = start_session(runtime)
    program = None
    try:
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", LANGUAGE="ja", LANG="ja_JP.UTF-8")
        program = subprocess.Popen([show_windows], env=env, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, text=True)
        if program.stdout.readline().strip() != "ready":
            print("the program did not show its windows", file=sys.stderr)
            return 1
        # pyatspi reaches the accessibility bus through the session bus when it is imported.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = env["DISPLAY"]
        import pyatspi

        app = None
        for _ in range(100):
            desktop = pyatspi.Registry.getDesktop(0)
            apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
            app = next((a for a in apps if a is not None and a.get_process_id() == program.pid),
                       None)
            if app is not None and app.childCount >= 10:
                break
            time.sleep(0.1)
        if app is None:
            print("the program is not in the accessibility tree", file=sys.stderr)
            return 1
        faults, windows = check(app, pyatspi)
        print("windows:", ", ".join(windows))
        for fault in faults:
            print("FAIL:", fault)
        if len(windows) < 10:
            print(f"FAIL: {len(windows)} windows in the tree, 10 expected")
            return 1
        return 1 if faults else 0
    finally:
        if program is not None:
            program.stdin.close()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
        for service in services:
            service.terminate()
            service.wait()


if __name__ == "__main__":
    sys.exit(main())
