#!/usr/bin/python3
"""A desktop's tray on the session bus: the StatusNotifierWatcher with a host registered.

Prints "registered SERVICE" for each item that registers and "ready" once the watcher's name
is taken. Reads commands on stdin, one a line, and answers each with one line:
  items                  the registered items' services, "|"-separated
  props                  Title|ToolTip title|Status of the first item
  activate               calls the item's Activate(0, 0)
  menu                   the labels of its menu's entries, "|"-separated
  trigger LABEL          sends "clicked" to the menu entry with that label
Run as "tray_host.py --close WINDOW", it only asks the X window (an id) to close, as a window
manager does.
Every answer starts with "ok " or "error ".
"""
import ctypes
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
INTROSPECTION = """<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
 </interface>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/>
   <arg type="v" direction="out"/></method>
  <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
 </interface>
 <interface name="org.freedesktop.DBus.Introspectable">
  <method name="Introspect"><arg type="s" direction="out"/></method>
 </interface>
</node>"""


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.items = []

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item may name its object path instead of its service.
        if service.startswith("/"):
            service = sender + service
        if service not in self.items:
            self.items.append(service)
            print("registered " + service, flush=True)
            self.StatusNotifierItemRegistered(service)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    # Qt reads the properties through an interface it builds from this description, and
    # dbus-python's own leaves them out.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }


def split(service):
    name, _, path = service.partition("/")
    return name, "/" + path if path else "/StatusNotifierItem"


def item(bus, watcher):
    if not watcher.items:
        raise RuntimeError("no item registered")
    name, path = split(watcher.items[0])
    return bus.get_object(name, path), name


def entries(layout):
    _, properties, children = layout
    found = []
    if "label" in properties:
        found.append((int(layout[0]), str(properties["label"]).replace("_", "")))
    for child in children:
        found += entries(child)
    return found


def menu(bus, watcher):
    obj, name = item(bus, watcher)
    path = obj.Get(ITEM, "Menu", dbus_interface=dbus.PROPERTIES_IFACE)
    menu_obj = bus.get_object(name, path)
    _, layout = menu_obj.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
    return menu_obj, entries(layout)


def close_window(window):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise RuntimeError("cannot open the display")
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def answer(bus, watcher, line):
    command, _, argument = line.partition(" ")
    if command == "items":
        return "|".join(watcher.items)
    if command == "props":
        obj, _ = item(bus, watcher)
        get = lambda name: obj.Get(ITEM, name, dbus_interface=dbus.PROPERTIES_IFACE)
        return "|".join([str(get("Title")), str(get("ToolTip")[2]), str(get("Status"))])
    if command == "activate":
        obj, _ = item(bus, watcher)
        obj.Activate(0, 0, dbus_interface=ITEM)
        return ""
    if command == "menu":
        return "|".join(label for _, label in menu(bus, watcher)[1])
    if command == "trigger":
        menu_obj, found = menu(bus, watcher)
        ids = [id for id, label in found if label == argument]
        if not ids:
            raise RuntimeError("no menu entry " + argument)
        menu_obj.Event(ids[0], "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                       dbus_interface=MENU)
        return ""
    raise RuntimeError("unknown command " + command)


def main():
    if sys.argv[1:2] == ["--close"]:
        close_window(int(sys.argv[2], 0))
        return
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    bus.request_name(WATCHER)
    print("ready", flush=True)

    def on_input(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        try:
            print("ok " + answer(bus, watcher, line.strip()), flush=True)
        except Exception as e:  # every failure goes back to the test as its answer
            print("error " + str(e).replace("\n", " "), flush=True)
        return True

    loop = GLib.MainLoop()
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP,
                      on_input)
    loop.run()


if __name__ == "__main__":
    main()
