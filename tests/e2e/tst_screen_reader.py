# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

"""Reads the real program as a screen reader does: on an X server of its own (Xvfb), inside a
D-Bus session of its own with the accessibility bus, through AT-SPI. It walks the widget's tree,
prints it, and checks that the amount, the bar, the title buttons, the four fields and the seven
rest days read as what they show; it opens the settings page as a screen reader user would, by the
设置 button's action, and switches a rest day by its check box's action.

Run as: tst_screen_reader.py <daygild program>. Ends with 77 (skipped) when a tool is missing.
Every wait is bounded; every process started here is ended here."""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# A start on a cold machine reads the program, Qt and the fonts for the first time while other
# suites run beside it; a running program's answers come much faster.
START_WAIT_S = 120
WAIT_S = 30
FIELDS = ["月薪（元）", "每月计薪工作日", "上班时间", "下班时间"]
WEEKDAYS = ["星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"]


PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36


def end_with_parent():
    """In the child: goes with this script should it die before it ends the child itself."""
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def end(process):
    """Asks first, so that Xvfb takes its socket away and the widget saves; kills if need be."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(WAIT_S)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def children(but):
    """The processes whose parent is this script, with their names, but the one given."""
    found = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read()
        except (OSError, ValueError):
            continue
        # "pid (name) state ppid ...": the name may hold spaces and brackets.
        name = fields[fields.index("(") + 1:fields.rindex(")")]
        pid = int(entry)
        if pid != but and int(fields[fields.rindex(")") + 2:].split()[1]) == os.getpid():
            found[pid] = name
    return found


def end_descendants(but):
    """The buses of the session fork away from dbus-run-session, and so come back to this script
    once it ends (it is their subreaper): they go with the session, and are reaped here; what
    has not gone within the bound is killed and named."""
    def still_there():
        for pid in children(but):
            try:
                os.waitpid(pid, os.WNOHANG)
            except ChildProcessError:
                pass
        return children(but)

    if wait_until(lambda: not still_there(), WAIT_S):
        return True
    left = still_there()
    for pid in left:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    print(f"left behind, killed: {sorted(left.values())}")
    return False


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while True:
        found = condition()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def missing_tool():
    for tool in ["Xvfb", "dbus-run-session"]:
        if not shutil.which(tool):
            return tool
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "pyatspi (python3-pyatspi) for " + sys.executable
    return None


# --- Outside the D-Bus session: the X server and the session around the reader. ---


def start_x_server(log):
    """Xvfb on a display it picks itself, which it writes once it accepts clients. It writes the
    number and the line end apart and ends if either write fails, so the line is read whole and
    the pipe stays open while it runs. Without -noreset it would reset whenever its last client
    leaves, as the programs of the accessibility bus may before the widget connects, and turn
    the widget away."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten",
         "tcp", "-noreset", "-extension", "GLX"],
        pass_fds=[write_end], stdout=log, stderr=log, preexec_fn=end_with_parent)
    os.close(write_end)
    written = b""
    deadline = time.monotonic() + START_WAIT_S
    while not written.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
        chunk = os.read(read_end, 64) if ready else b""
        if not chunk:
            return server, read_end, ""
        written += chunk
    return server, read_end, written.decode().strip()


def read_in_session(program, display, root):
    """Runs this script again inside a D-Bus session of its own, on the display given."""
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER",
                                   "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
    runtime = os.path.join(root, "runtime")
    os.mkdir(runtime, 0o700)
    environment.update({
        "DISPLAY": ":" + display,
        # The accessibility bus puts its socket here, in this script's folder.
        "XDG_RUNTIME_DIR": runtime,
        "APPDATA": os.path.join(root, "appdata"),
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "XDG_CONFIG_DIRS": os.path.join(root, "system"),
    })
    reader = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, __file__, "--inside", program],
        env=environment, preexec_fn=end_with_parent)
    try:
        return reader.wait(3 * START_WAIT_S)
    except subprocess.TimeoutExpired:
        print("the reader took too long")
        end(reader)
        return 1


def run_outside(program):
    tool = missing_tool()
    if tool:
        print(f"skipped: {tool} is missing; ./tools/test.sh installs it")
        return SKIPPED
    ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1)
    with tempfile.TemporaryDirectory() as root:
        server_log_path = os.path.join(root, "xvfb.log")
        with open(server_log_path, "w") as server_log:
            server, display_pipe, display = start_x_server(server_log)
        result = 1
        try:
            if display:
                result = read_in_session(program, display, root)
            else:
                print("Xvfb did not start")
        finally:
            # The accessibility bus holds a connection to the X server until it goes.
            tidy = end_descendants(but=server.pid)
            if server.poll() is not None:
                print(f"Xvfb ended early, with status {server.returncode}")
                result = 1
            end(server)
            os.close(display_pipe)
            if result != 0:
                print("--- Xvfb said:\n" + open(server_log_path).read().strip())
        return result if tidy else 1


# --- Inside the D-Bus session: the widget and the screen reader's view of it. ---


def tree_lines(node, depth=0):
    """One line per element, as a screen reader would say it: role, name, value, states."""
    import pyatspi
    line = "  " * depth + f"{node.getRoleName()} {node.name!r}"
    if node.description:
        line += f" ({node.description})"
    try:
        value = node.queryValue()
        line += (f" value={value.currentValue:g}"
                 f" [{value.minimumValue:g}..{value.maximumValue:g}]")
    except NotImplementedError:
        pass
    if node.getRoleName() == "text":
        line += f" text={node.queryText().getText(0, -1)!r}"
    states = node.getState()
    for state, word in [(pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_SHOWING, "showing")]:
        if states.contains(state):
            line += " " + word
    lines = [(line, node)]
    for child in node:
        if child is not None:
            lines += tree_lines(child, depth + 1)
    return lines


def find_application(name):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.name == name:
            return application
    return None


def read_tree(application):
    lines = tree_lines(application)
    print("\n".join(line for line, _ in lines), flush=True)
    return lines


def nodes(lines, role, showing=True):
    return [node for line, node in lines
            if node.getRoleName() == role and (not showing or line.endswith("showing"))]


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def check_main_page(lines):
    amounts = [node for node in nodes(lines, "label") if node.name.startswith("今天已经赚到 ¥")]
    check(len(amounts) == 1, "no single amount text '今天已经赚到 ¥…'")
    check(re.fullmatch(r"今天已经赚到 ¥[\d,]+\.\d\d", amounts[0].name),
          f"the amount reads {amounts[0].name!r}")
    bars = nodes(lines, "progress bar")
    check(len(bars) == 1, "no single progress bar")
    value = bars[0].queryValue()
    check(bars[0].name == "班次进度", f"the bar is named {bars[0].name!r}")
    check((value.minimumValue, value.maximumValue) == (0, 100),
          f"the bar runs from {value.minimumValue} to {value.maximumValue}")
    # The status line says the same share, rounded to a tenth.
    statuses = [node.name for node in nodes(lines, "label") if "%" in node.name]
    check(len(statuses) == 1, f"no single status line among {statuses}")
    shown = float(re.search(r"([\d.]+)%", statuses[0]).group(1))
    check(abs(value.currentValue - shown) <= 0.2,
          f"the bar reads {value.currentValue}, the status line {statuses[0]!r}")
    buttons = {node.name: node for node in nodes(lines, "push button")}
    check("关闭" in buttons and "设置" in buttons, f"the buttons read {sorted(buttons)}")
    pins = [node for node in nodes(lines, "check box") if node.name == "置顶"]
    check(len(pins) == 1, "no 置顶 switch")
    return buttons["设置"]


def check_settings_page(lines):
    fields = nodes(lines, "text")
    names = [field.name for field in fields]
    check(names == FIELDS, f"the fields read {names}")
    texts = [field.queryText().getText(0, -1) for field in fields]
    check(texts == ["10000", "21.75", "09:00", "18:00"], f"the fields hold {texts}")
    days = rest_days(lines)
    names = [day.name for day, _ in days]
    check(names == WEEKDAYS, f"the rest days read {names}")
    checked = [day.name for day, line in days if line_says(line, "checked")]
    check(not checked, f"rest days checked by default: {checked}")
    return days


def rest_days(lines):
    """The check boxes of the weekdays, each with its line: the pin is a check box too."""
    return [(node, line) for line, node in lines
            if node.getRoleName() == "check box" and node.name in WEEKDAYS
            and line_says(line, "showing")]


def line_says(line, state):
    return state in line.split(")")[-1].split()


def do_action(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(name in names, f"{node.name!r} has the actions {names}")
    action.doAction(names.index(name))


def press(button):
    do_action(button, "Press")


def run_inside(program):
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    output_path = os.path.join(os.environ["XDG_RUNTIME_DIR"], "daygild.log")
    with open(output_path, "w") as output:
        widget = subprocess.Popen([program], env=environment, stdout=output, stderr=output,
                                  preexec_fn=end_with_parent)
    try:
        application = wait_until(
            lambda: widget.poll() is not None or find_application("daygild"), START_WAIT_S)
        check(widget.poll() is None, "the widget ended")
        check(application, "the widget did not appear on the accessibility bus")
        # The window comes after the application, and its tree once it is shown.
        check(wait_until(lambda: any("今天已经赚到" in line for line, _ in tree_lines(application)),
                         START_WAIT_S), "the amount did not appear")
        print("--- the main page")
        page_button = check_main_page(read_tree(application))
        press(page_button)
        check(wait_until(lambda: len(nodes(tree_lines(application), "text")) == 4, WAIT_S),
              "the fields did not show")
        print("--- the settings page, opened by the 设置 button's action")
        days = check_settings_page(read_tree(application))
        saturday = days[WEEKDAYS.index("星期六")][0]
        do_action(saturday, "Toggle")
        check(wait_until(lambda: [day.name for day, line in rest_days(tree_lines(application))
                                  if line_says(line, "checked")] == ["星期六"], WAIT_S),
              "星期六 did not read as checked after its Toggle action")
        print("--- 星期六 switched by its check box's action")
        read_tree(application)
        print("PASS")
        return 0
    except Failed as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        end(widget)
        said = open(output_path).read().strip()
        if said:
            print("--- daygild said:\n" + said)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        return run_inside(sys.argv[2])
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    return run_outside(os.path.abspath(sys.argv[1]))


if __name__ == "__main__":
    sys.exit(main())
