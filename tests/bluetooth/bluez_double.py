#!/usr/bin/python3
"""A stand-in for BlueZ on a private message bus, for the monitor import's tests.

It owns the name org.bluez and exports the few objects a Qt program reaches through BlueZ's
D-Bus API when it scans for a blood pressure monitor, connects to it and subscribes to its
measurements: an adapter, the monitors a scenario names, each with the Blood Pressure service,
its measurement characteristic and that characteristic's configuration descriptor. After the
program starts notifications, the monitor sends the scenario's values one by one and then
does what the scenario says (disconnects, vanishes, or stays connected).

Usage: bluez_double.py SCENARIO.json   (the bus comes from DBUS_SYSTEM_BUS_ADDRESS)

The scenario:
  {"adapter": true, "powered": true,
   "devices": [{"address": "C0:11:22:33:44:55", "name": "BP Monitor",
                "notifyOnly": false,           # "notify" in place of "indicate"
                "values": ["1e8000...", ...],  # hex, in the order sent
                "interval": 20,                # milliseconds between values
                "after": "disconnect",         # or "vanish", "lose" or "stay"
                "vanishAfter": 2,              # "vanish"/"lose": how many values go out first
                "startNotifyError": "org.bluez.Error.NotPermitted",  # StartNotify refused
                "connections": [{"values": [...], "after": ...}, ...],
                "records": [[1, "1e8000..."], ...],  # Blood Pressure Service 1.1: stored records
                "currentTime": true,                  # the Current Time Service, writable
                "dateTime": true}]}                   # a writable Date Time beside the values
  "lose" is a link lost mid-transfer: the monitor drops out of reach and comes back into range
  a moment later. "connections" scripts one connection after the other (the last one
  repeats); a connection's fields stand in for the device's own. "hang": true at the top
  makes a bluetoothd that owns its name and never answers; "hangAfterScan": true one that
  stops answering once a scan has ended. "stopAnswering" names the step from which the whole
  bluetoothd hangs, answering no call at all: "scan" (StartDiscovery is never answered),
  "afterScan" (once StopDiscovery is answered), "connect" (Device1.Connect is never answered)
  or "services" (once the monitor's services are resolved).
  "records" (sequence number, measurement) adds the Blood Pressure Record (0x2B36) and the
  Record Access Control Point (0x2A52): a report request (all, or sequence number >= N) is
  answered with the records asked for, each as one whole-record segment, then a response code.
It prints "ready" on stdout once it owns its name, and a line for each call it serves.
"""

import json
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"
PROPERTIES = "org.freedesktop.DBus.Properties"
ADAPTER = "org.bluez.Adapter1"
DEVICE = "org.bluez.Device1"
SERVICE = "org.bluez.GattService1"
CHARACTERISTIC = "org.bluez.GattCharacteristic1"
DESCRIPTOR = "org.bluez.GattDescriptor1"

BLOOD_PRESSURE_SERVICE = "00001810-0000-1000-8000-00805f9b34fb"
MEASUREMENT = "00002a35-0000-1000-8000-00805f9b34fb"
RECORD = "00002b36-0000-1000-8000-00805f9b34fb"
RECORD_ACCESS = "00002a52-0000-1000-8000-00805f9b34fb"
CURRENT_TIME_SERVICE = "00001805-0000-1000-8000-00805f9b34fb"
CURRENT_TIME = "00002a2b-0000-1000-8000-00805f9b34fb"
DATE_TIME = "00002a08-0000-1000-8000-00805f9b34fb"
CLIENT_CONFIGURATION = "00002902-0000-1000-8000-00805f9b34fb"
ADAPTER_PATH = "/org/bluez/hci0"


def log(*words):
    print(*words, flush=True)


STOP_ANSWERING = None


def stop_answering(step):
    """From `step` on, the main loop is stuck: no call is answered, no signal sent."""
    if STOP_ANSWERING != step:
        return False
    log("no longer answering", step)
    time.sleep(3600)
    return False


class Failed(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.Failed"


class NotAuthorized(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.NotAuthorized"


class Refused(dbus.DBusException):
    """An error of the name the scenario gives, as BlueZ answers an unpaired link."""

    def __init__(self, name, message):
        super().__init__(message)
        self._dbus_error_name = name


class UnknownProperty(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.InvalidArgs"


class Exported(dbus.service.Object):
    """An object with one BlueZ interface and its properties."""

    def __init__(self, bus, path, interface, properties):
        super().__init__()
        self.path = path
        self.interface = interface
        self.properties = properties
        self.bus = bus
        self.exported = False

    def export(self):
        if not self.exported:
            self.add_to_connection(self.bus, self.path)
            self.exported = True

    def unexport(self):
        if self.exported:
            self.remove_from_connection()
            self.exported = False

    def set(self, **changes):
        self.properties.update(changes)
        if self.exported:
            self.PropertiesChanged(self.interface, changes, [])

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != self.interface or name not in self.properties:
            raise UnknownProperty(name)
        return self.properties[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties if interface == self.interface else {}

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, name, value):
        if interface != self.interface or name not in self.properties:
            raise UnknownProperty(name)
        self.set(**{name: value})

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class Root(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/")
        self.objects = {}
        self.stuck = False

    def add(self, obj):
        obj.export()
        self.objects[obj.path] = obj
        self.InterfacesAdded(dbus.ObjectPath(obj.path), {obj.interface: obj.properties})

    def remove(self, obj):
        if self.objects.pop(obj.path, None) is None:
            return
        obj.unexport()
        self.InterfacesRemoved(dbus.ObjectPath(obj.path), [obj.interface, PROPERTIES])

    @dbus.service.method(OBJECT_MANAGER, out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        if self.stuck:
            log("no longer answering")
            time.sleep(3600)
        return {dbus.ObjectPath(path): {obj.interface: obj.properties}
                for path, obj in self.objects.items()}

    @dbus.service.signal(OBJECT_MANAGER, signature="oa{sa{sv}}")
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(OBJECT_MANAGER, signature="oas")
    def InterfacesRemoved(self, path, interfaces):
        pass


class Adapter(Exported):
    def __init__(self, bus, root, powered):
        super().__init__(bus, ADAPTER_PATH, ADAPTER, {
            "Address": "00:1A:7D:DA:71:13", "AddressType": "public", "Name": "double",
            "Alias": "double", "Class": dbus.UInt32(0), "Powered": dbus.Boolean(powered),
            "Discoverable": dbus.Boolean(False), "Pairable": dbus.Boolean(True),
            "DiscoverableTimeout": dbus.UInt32(180), "PairableTimeout": dbus.UInt32(0),
            "Discovering": dbus.Boolean(False),
            "UUIDs": dbus.Array([], signature="s"), "Modalias": "usb:v1D6Bp0246d0542"})
        self.root = root
        self.devices = []
        self.hang_after_scan = False

    @dbus.service.method(ADAPTER)
    def StartDiscovery(self):
        log("StartDiscovery")
        stop_answering("scan")
        if not self.properties["Powered"]:
            raise NotAuthorized("Not Ready")
        self.set(Discovering=dbus.Boolean(True))
        # Monitors come into range a moment after the scan begins, as advertisements do.
        GLib.timeout_add(50, self.advertise)

    def advertise(self):
        if self.properties["Discovering"]:
            for device in self.devices:
                if device.path not in self.root.objects and not device.gone:
                    self.root.add(device)
        return False

    @dbus.service.method(ADAPTER)
    def StopDiscovery(self):
        log("StopDiscovery")
        self.set(Discovering=dbus.Boolean(False))
        # From the next question on, bluetoothd is stuck.
        self.root.stuck = self.hang_after_scan
        GLib.idle_add(stop_answering, "afterScan")

    @dbus.service.method(ADAPTER, in_signature="a{sv}")
    def SetDiscoveryFilter(self, properties):
        log("SetDiscoveryFilter", dict(properties))

    @dbus.service.method(ADAPTER, in_signature="o")
    def RemoveDevice(self, path):
        log("RemoveDevice", path)
        for device in self.devices:
            if device.path == path:
                device.drop_services()
                self.root.remove(device)
                if self.properties["Discovering"]:
                    GLib.timeout_add(50, self.advertise)


class Device(Exported):
    def __init__(self, bus, root, script):
        address = script["address"]
        path = ADAPTER_PATH + "/dev_" + address.replace(":", "_")
        super().__init__(bus, path, DEVICE, {
            "Address": address, "AddressType": "public",
            "Name": script.get("name", ""), "Alias": script.get("name", address),
            "Appearance": dbus.UInt16(0x0380), "Paired": dbus.Boolean(False),
            "Bonded": dbus.Boolean(False), "Trusted": dbus.Boolean(False),
            "Blocked": dbus.Boolean(False), "LegacyPairing": dbus.Boolean(False),
            "RSSI": dbus.Int16(-52), "Connected": dbus.Boolean(False),
            "UUIDs": dbus.Array(script.get("uuids", [BLOOD_PRESSURE_SERVICE]), signature="s"),
            "Adapter": dbus.ObjectPath(ADAPTER_PATH), "ServicesResolved": dbus.Boolean(False),
            "ManufacturerData": dbus.Dictionary({}, signature="qv"),
            "ServiceData": dbus.Dictionary({}, signature="sv")})
        self.root = root
        self.script = script
        self.gone = False
        self.sent = 0
        self.connections = 0
        self.now = script
        service_path = path + "/service000c"
        characteristic_path = service_path + "/char000d"
        self.service = Exported(bus, service_path, SERVICE, {
            "UUID": script.get("service", BLOOD_PRESSURE_SERVICE),
            "Device": dbus.ObjectPath(path), "Primary": dbus.Boolean(True),
            "Includes": dbus.Array([], signature="o")})
        self.characteristic = Characteristic(bus, characteristic_path, self, {
            "UUID": MEASUREMENT, "Service": dbus.ObjectPath(service_path),
            "Value": dbus.Array([], signature="y"), "Notifying": dbus.Boolean(False),
            "Flags": dbus.Array(["notify" if script.get("notifyOnly") else "indicate"],
                                signature="s")}, self.start_sending)
        self.descriptor = ClientConfiguration(bus, characteristic_path + "/desc000f", self, {
            "UUID": CLIENT_CONFIGURATION, "Characteristic": dbus.ObjectPath(characteristic_path),
            "Value": dbus.Array([0, 0], signature="y")})
        self.extra = []
        if "records" in script:
            self.records = self.characteristic_with(bus, service_path, "/char0011", RECORD,
                                                    ["indicate"])
            self.record_access = self.characteristic_with(bus, service_path, "/char0014",
                                                          RECORD_ACCESS, ["write", "indicate"])
            self.record_access.on_write = self.report_records
        if script.get("dateTime"):
            date_time = self.characteristic_with(bus, service_path, "/char0018", DATE_TIME,
                                                 ["read", "write"])
            date_time.on_write = lambda value: log("set clock", bytes(value).hex())
        if script.get("currentTime"):
            time_path = path + "/service0020"
            self.extra.append(Exported(bus, time_path, SERVICE, {
                "UUID": CURRENT_TIME_SERVICE, "Device": dbus.ObjectPath(path),
                "Primary": dbus.Boolean(True), "Includes": dbus.Array([], signature="o")}))
            self.current_time = self.characteristic_with(bus, time_path, "/char0021",
                                                         CURRENT_TIME, ["read", "write", "notify"])
            self.current_time.on_write = lambda value: log("set clock", bytes(value).hex())

    def characteristic_with(self, bus, service_path, name, uuid, flags):
        characteristic = Characteristic(bus, service_path + name, self, {
            "UUID": uuid, "Service": dbus.ObjectPath(service_path),
            "Value": dbus.Array([], signature="y"), "Notifying": dbus.Boolean(False),
            "Flags": dbus.Array(flags, signature="s")})
        descriptor = ClientConfiguration(bus, service_path + name + "/desc", self, {
            "UUID": CLIENT_CONFIGURATION, "Characteristic": dbus.ObjectPath(service_path + name),
            "Value": dbus.Array([0, 0], signature="y")})
        self.extra += [characteristic, descriptor]
        return characteristic

    def report_records(self, value):
        request = bytes(value)
        log("RACP", request.hex())
        records = self.now.get("records", [])
        if request[:2] == b"\x01\x01":
            chosen = records
        elif request[:3] == b"\x01\x03\x01" and len(request) >= 5:
            first = int.from_bytes(request[3:5], "little")
            chosen = [r for r in records if r[0] >= first]
        else:
            self.record_access.set(Value=dbus.Array(b"\x06\x00" + request[:1] + b"\x03",
                                                    signature="y"))
            return
        pending = list(chosen)

        def send_next():
            if not self.properties["Connected"]:
                return False
            if pending:
                sequence, measurement = pending.pop(0)
                record = (bytes([0x03]) + sequence.to_bytes(2, "little") +
                          (0x2A35).to_bytes(2, "little") + bytes.fromhex(measurement))
                log("record", sequence)
                self.records.set(Value=dbus.Array(record, signature="y"))
                return True
            code = 0x01 if chosen else 0x06
            log("RACP response", code)
            self.record_access.set(Value=dbus.Array(bytes([0x06, 0x00, 0x01, code]),
                                                    signature="y"))
            return False

        GLib.timeout_add(self.script.get("interval", 5), send_next)

    def gatt_objects(self):
        return [self.service, self.characteristic, self.descriptor] + self.extra

    def drop_services(self):
        for obj in reversed(self.gatt_objects()):
            self.root.remove(obj)

    @dbus.service.method(DEVICE)
    def Connect(self):
        log("Connect", self.path)
        stop_answering("connect")
        if self.gone:
            raise Failed("Device gone")
        scripts = self.script.get("connections")
        self.now = dict(self.script)
        if scripts:
            self.now.update(scripts[min(self.connections, len(scripts) - 1)])
        self.connections += 1
        self.sent = 0
        GLib.timeout_add(20, self.connected)

    def connected(self):
        self.set(Connected=dbus.Boolean(True))
        for obj in self.gatt_objects():
            self.root.add(obj)
        self.set(ServicesResolved=dbus.Boolean(True))
        GLib.idle_add(stop_answering, "services")
        return False

    @dbus.service.method(DEVICE)
    def Disconnect(self):
        log("Disconnect", self.path)
        self.disconnect()

    def disconnect(self):
        if not self.properties["Connected"]:
            return
        self.characteristic.properties["Notifying"] = dbus.Boolean(False)
        self.set(ServicesResolved=dbus.Boolean(False))
        self.drop_services()
        self.set(Connected=dbus.Boolean(False))

    def start_sending(self):
        GLib.timeout_add(self.now.get("interval", 20), self.send_next)

    def send_next(self):
        values = self.now.get("values", [])
        after = self.now.get("after", "disconnect")
        if not self.properties["Connected"]:
            return False
        if after in ("vanish", "lose") and self.sent >= self.now.get("vanishAfter", 1):
            log(after)
            self.gone = True
            self.drop_services()
            self.root.remove(self)
            if after == "lose":
                GLib.timeout_add(300, self.come_back)
            return False
        if self.sent < len(values):
            value = bytes.fromhex(values[self.sent])
            self.sent += 1
            log("send", value.hex())
            self.characteristic.set(Value=dbus.Array(value, signature="y"))
            return True
        if after == "disconnect":
            log("disconnect")
            self.disconnect()
        return False


    def come_back(self):
        log("back in range")
        self.gone = False
        self.properties["Connected"] = dbus.Boolean(False)
        self.properties["ServicesResolved"] = dbus.Boolean(False)
        self.characteristic.properties["Notifying"] = dbus.Boolean(False)
        self.root.add(self)
        return False


class Characteristic(Exported):
    def __init__(self, bus, path, device, properties, on_start=None):
        super().__init__(bus, path, CHARACTERISTIC, properties)
        self.device = device
        self.on_start = on_start
        self.on_write = None

    @dbus.service.method(CHARACTERISTIC, in_signature="aya{sv}")
    def WriteValue(self, value, options):
        log("WriteValue", self.properties["UUID"], bytes(value).hex())
        if self.on_write is None:
            raise NotAuthorized("Write not permitted")
        self.on_write(value)

    @dbus.service.method(CHARACTERISTIC, in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, options):
        return self.properties["Value"]

    @dbus.service.method(CHARACTERISTIC)
    def StartNotify(self):
        log("StartNotify", self.path)
        refusal = self.device.now.get("startNotifyError")
        if refusal:
            raise Refused(refusal, "Not paired")
        if self.properties["Notifying"]:
            return
        self.set(Notifying=dbus.Boolean(True))
        if self.on_start:
            self.on_start()

    @dbus.service.method(CHARACTERISTIC)
    def StopNotify(self):
        log("StopNotify", self.path)
        self.set(Notifying=dbus.Boolean(False))


class ClientConfiguration(Exported):
    """The measurement's configuration descriptor. Qt forwards value changes only for a
    characteristic that has one; it subscribes through StartNotify, as BlueZ wants."""

    def __init__(self, bus, path, device, properties):
        super().__init__(bus, path, DESCRIPTOR, properties)
        self.device = device


def main():
    global STOP_ANSWERING
    with open(sys.argv[1], encoding="utf-8") as file:
        scenario = json.load(file)
    STOP_ANSWERING = scenario.get("stopAnswering")
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    if scenario.get("hang"):
        # A bluetoothd stuck in a call: the name is taken, no call is ever answered.
        name = dbus.service.BusName("org.bluez", bus, do_not_queue=True)
        log("ready", name.get_name(), "and never answering")
        time.sleep(3600)
        return
    root = Root(bus)
    if scenario.get("adapter", True):
        adapter = Adapter(bus, root, scenario.get("powered", True))
        root.add(adapter)
        adapter.devices = [Device(bus, root, script) for script in scenario.get("devices", [])]
        adapter.hang_after_scan = scenario.get("hangAfterScan", False)
    name = dbus.service.BusName("org.bluez", bus, do_not_queue=True)
    log("ready", name.get_name())
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
