/*
 * Implements HidManager on Linux by listing hidraw nodes through libudev and following hot-plug
 * through a udev monitor registered on JUCE's event loop. Each matching node becomes a Node in
 * `nodes` under an id from nextId, holding its sysfs path, device node, the properties read at
 * arrival and, once opened, its HidrawDevice. Arrivals come from enumeration in open(), posted
 * asynchronously, or from monitor "add" events. Removals come from monitor "remove" events or from
 * an open node hanging up, and both go through handleGone. openToken guards the monitor callback
 * and posted arrivals, and close() kills it before releasing the monitor, the nodes and the udev
 * context.
 */
#include "platform/HidrawUdevManager.h"

#include "platform/HidReportDescriptor.h"
#include "platform/HidUevent.h"
#include "platform/HidrawDevice.h"

#include <juce_events/juce_events.h>

#include <libudev.h>

#include <fstream>
#include <iterator>

namespace hid
{
namespace
{
constexpr const char* kSubsystem = "hidraw";

// An unreadable file gives an empty vector, which parses to no pages and primary page 0.
std::vector<std::uint8_t> readFileBytes (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// libudev getters return null when a value is absent; this turns that into an empty string.
std::string textOrEmpty (const char* text) { return text != nullptr ? std::string (text) : std::string(); }
} // namespace

HidrawUdevManager::HidrawUdevManager() = default;

HidrawUdevManager::~HidrawUdevManager() { close(); }

void HidrawUdevManager::setDeviceCallbacks (HidDeviceCallback added, HidDeviceCallback removed)
{
    onAdded = std::move (added);
    onRemoved = std::move (removed);
}

void HidrawUdevManager::setMatching (HidMatching newMatching) { matching = std::move (newMatching); }

HidResult HidrawUdevManager::open (HidOpenOption option)
{
    // A second open keeps the current state and ignores `option`.
    if (isOpen())
        return kHidSuccess;

    context = udev_new();
    if (context == nullptr)
        return kHidErrorUnavailable;

    // Made first: the monitor's callback checks it too.
    openToken = std::make_shared<bool> (true);

    // Without a monitor, open(none) goes on with only the devices enumerated below, while
    // open(exclusive) releases the context and token and fails.
    if (! startMonitor() && option == HidOpenOption::exclusive)
    {
        openToken.reset();
        udev_unref (context);
        context = nullptr;
        return kHidErrorUnavailable;
    }

    auto* enumerate = udev_enumerate_new (context);
    if (enumerate != nullptr)
    {
        udev_enumerate_add_match_subsystem (enumerate, kSubsystem);
        udev_enumerate_scan_devices (enumerate);

        for (auto* entry = udev_enumerate_get_list_entry (enumerate); entry != nullptr; entry = udev_list_entry_get_next (entry))
        {
            if (auto* device = udev_device_new_from_syspath (context, udev_list_entry_get_name (entry)))
            {
                const auto id = addNode (device);
                // addNode copied every string it needed, and in libudev the hid parent belongs to
                // this device, so releasing the device here leaves nothing in use.
                udev_device_unref (device);
                // Never announced from inside open(): the caller is still setting up.
                if (id != kNoHidDevice)
                    announceArrivalLater (id);
            }
        }
        udev_enumerate_unref (enumerate);
    }

    return kHidSuccess;
}

void HidrawUdevManager::close()
{
    // Killing the token first makes posted arrivals, and a monitor callback already taken off the
    // event loop, return without touching the manager.
    if (openToken != nullptr)
        *openToken = false;
    openToken.reset();

    stopMonitor();
    nodes.clear(); // closes every open node, off the event loop first

    // The udev context is released last, after the monitor made from it.
    if (context != nullptr)
    {
        udev_unref (context);
        context = nullptr;
    }
}

bool HidrawUdevManager::startMonitor()
{
    // The "udev" source delivers events after udev has processed them, so the device node and its
    // properties are already in place; only hidraw events pass the filter.
    monitor = udev_monitor_new_from_netlink (context, "udev");
    if (monitor == nullptr)
        return false;

    if (udev_monitor_filter_add_match_subsystem_devtype (monitor, kSubsystem, nullptr) < 0 || udev_monitor_enable_receiving (monitor) < 0)
    {
        udev_monitor_unref (monitor);
        monitor = nullptr;
        return false;
    }

    monitorFd = udev_monitor_get_fd (monitor);

    // Like the device nodes' callbacks: one already taken off the event loop
    // when the manager closes, or dies, finds a dead token.
    std::weak_ptr<bool> token = openToken;
    juce::LinuxEventLoop::registerFdCallback (monitorFd, [this, token] (int) {
        if (auto alive = token.lock(); alive != nullptr && *alive)
            handleMonitorEvent();
    });
    return true;
}

void HidrawUdevManager::stopMonitor()
{
    if (monitor == nullptr)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (monitorFd);
    udev_monitor_unref (monitor);
    monitor = nullptr;
    monitorFd = -1;
}

void HidrawUdevManager::handleMonitorEvent()
{
    if (monitor == nullptr)
        return;

    // Each wake takes one device from the monitor, and the call gives null when nothing could be
    // read.
    auto* device = udev_monitor_receive_device (monitor);
    if (device == nullptr)
        return;

    const auto action = textOrEmpty (udev_device_get_action (device));
    const auto syspath = textOrEmpty (udev_device_get_syspath (device));

    // An "add" for a syspath already known, for example one found by enumeration and reported
    // again by the monitor, is released below and ignored. A new arrival here is announced at
    // once, since this code runs on the event loop and not inside open().
    if (action == "add" && findBySyspath (syspath) == kNoHidDevice)
    {
        const auto id = addNode (device);
        udev_device_unref (device);
        if (id != kNoHidDevice && onAdded)
            onAdded (id);
        return;
    }

    udev_device_unref (device);

    // Apart from "add", only "remove" has an effect; every other action is dropped.
    if (action == "remove")
        if (const auto id = findBySyspath (syspath); id != kNoHidDevice)
            handleGone (id);
}

HidDeviceId HidrawUdevManager::addNode (udev_device* device)
{
    Node node;
    node.syspath = textOrEmpty (udev_device_get_syspath (device));
    node.devnode = textOrEmpty (udev_device_get_devnode (device));
    // The device node also serves as the path shown in log lines.
    node.properties.path = node.devnode;

    auto* hidParent = udev_device_get_parent_with_subsystem_devtype (device, "hid", nullptr);
    // A node with no hid parent or no device node cannot be identified or opened, so it is never
    // listed.
    if (hidParent == nullptr || node.devnode.empty())
        return kNoHidDevice;

    // A missing or malformed HID_ID leaves vendor and product at 0, and matching then sees those
    // zeros.
    if (const auto identity = parseHidId (textOrEmpty (udev_device_get_property_value (hidParent, "HID_ID"))))
    {
        node.properties.vendorId = identity->vendorId;
        node.properties.productId = identity->productId;
    }

    // Read now and kept: once the device is unplugged its sysfs entries are gone.
    const auto descriptor = readFileBytes (textOrEmpty (udev_device_get_syspath (hidParent)) + "/report_descriptor");
    const auto pages = parseHidReportDescriptor (descriptor);
    node.properties.topLevelPages = pages.topLevelPages;
    node.properties.primaryUsagePage = pages.primaryPage();

    if (! matchesHidDevice (matching, node.properties))
        return kNoHidDevice;

    // Ids count up from 1 and are never reused, so a device that returns gets a new one.
    const auto id = nextId++;
    nodes.emplace (id, std::move (node));
    return id;
}

void HidrawUdevManager::announceArrivalLater (HidDeviceId id)
{
    std::weak_ptr<bool> token = openToken;
    // This runs on a later turn of the message loop. A close(), a reopen (which makes a new token)
    // or a removal in between drops the announcement.
    juce::MessageManager::callAsync ([this, token, id] {
        const auto alive = token.lock();
        if (alive == nullptr || ! *alive || nodes.count (id) == 0)
            return;
        if (onAdded)
            onAdded (id);
    });
}

void HidrawUdevManager::handleGone (HidDeviceId id)
{
    auto found = nodes.find (id);
    if (found == nodes.end())
        return;

    // Reading stops first so that a hung-up descriptor leaves the event loop before the callback
    // runs.
    if (found->second.device != nullptr)
        found->second.device->stopReading();

    // The properties stay readable while the removal is announced.
    const auto token = openToken;
    // The local strong copy of the token survives a close() made inside onRemoved, which clears
    // the flag and has already emptied `nodes`.
    if (onRemoved)
        onRemoved (id);

    if (token == nullptr || ! *token)
        return; // closed from inside the callback
    // Erasing destroys the HidrawDevice. When this was reached from that device's own gone
    // callback, the device returns without touching itself afterwards. A second report of the same
    // removal, from the node and then from the monitor, finds no entry and returns at the top.
    nodes.erase (id);
}

HidDeviceId HidrawUdevManager::findBySyspath (const std::string& syspath) const
{
    // Scans the known nodes in order; the result is kNoHidDevice when none has this syspath.
    for (const auto& [id, node] : nodes)
        if (node.syspath == syspath)
            return id;
    return kNoHidDevice;
}

HidDeviceProperties HidrawUdevManager::getProperties (HidDeviceId id) const
{
    const auto found = nodes.find (id);
    // An unknown id gives default properties: zero numbers, no pages and an empty path.
    return found != nodes.end() ? found->second.properties : HidDeviceProperties {};
}

HidResult HidrawUdevManager::openDevice (HidDeviceId id, HidOpenOption option, HidInputReportCallback onReport)
{
    auto found = nodes.find (id);
    if (found == nodes.end())
        return kHidErrorNoDevice;

    auto& node = found->second;
    // Closes any earlier open of this node first, so a second openDevice replaces the reader.
    node.device.reset();

    const auto result = HidrawDevice::open (node.devnode, option, node.device);
    // HidrawDevice::open also sets the device when it returns kHidExclusiveAccess; reading then
    // starts as well, and that result is passed back.
    if (node.device == nullptr)
        return result;

    // A hang-up on the node is handled the same way as the monitor's removal.
    node.device->startReading (std::move (onReport), [this, id] { handleGone (id); });
    return result;
}

void HidrawUdevManager::closeDevice (HidDeviceId id)
{
    // The node stays listed, so its removal is still announced later.
    if (auto found = nodes.find (id); found != nodes.end())
        found->second.device.reset();
}

HidResult HidrawUdevManager::setReport (HidDeviceId id, HidReportType type, std::uint8_t reportId, const std::uint8_t* data,
                                        std::size_t length)
{
    const auto found = nodes.find (id);
    // A device that is known but not opened also gives kHidErrorNoDevice.
    if (found == nodes.end() || found->second.device == nullptr)
        return kHidErrorNoDevice;
    return found->second.device->setReport (type, reportId, data, length);
}

} // namespace hid
