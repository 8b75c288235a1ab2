/*
 * Implements the scripted HID manager. Devices live in a map under ids that only grow; plugIn,
 * unplug and sendInputReport act for the device, while open, openDevice and setReport answer the
 * host. Every call back to the host goes through post, which stamps it with the current
 * generation. close() moves the generation on, so nothing posted before a close ever runs. Posted
 * calls check the device again when they run, because it may have been unplugged or closed in
 * between. Every report the host sends is logged in sent, whether it was accepted or not.
 */
#include "ScriptedHid.h"

#include <juce_events/juce_events.h>

#include <algorithm>

using namespace hid;

ScriptedHidManager::ScriptedHidManager (Poster p, Clock c)
    : poster (std::move (p)), clock (std::move (c)), generation (std::make_shared<int> (0))
{
    // An empty poster falls back to JUCE's asynchronous call, so host callbacks run on a later
    // turn of the message loop and never inside plugIn or unplug.
    if (! poster)
        poster = [] (std::function<void()> call) { juce::MessageManager::callAsync (std::move (call)); };
    if (! clock)
        clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
}

ScriptedHidManager::~ScriptedHidManager()
{
    // close() closes every device and moves the generation on before the object goes.
    close();
    *generation = -1;
}

// The token is weak, so a queued call neither keeps the counter alive nor runs once the manager is
// destroyed. Example: a call posted in generation 0 is dropped if close() has made it 1 by the
// time the call runs.
void ScriptedHidManager::post (std::function<void()> call)
{
    // The manager may be gone or closed by the time the call runs.
    std::weak_ptr<int> token = generation;
    const int postedIn = *generation;
    poster ([token, postedIn, call = std::move (call)] {
        if (auto alive = token.lock(); alive != nullptr && *alive == postedIn)
            call();
    });
}

bool ScriptedHidManager::isAnnounced (const Device& device) const
{
    return managerOpen && device.plugged && matchesHidDevice (matching, device.properties);
}

// Ids start at 1 and are never reused, because unplugged devices stay in the map. The primary
// usage page is the first top-level page, or 0 when the list is empty.
HidDeviceId ScriptedHidManager::plugIn (const DeviceSpec& spec)
{
    const auto id = nextId++;
    Device device;
    device.spec = spec;
    device.properties.vendorId = spec.vendorId;
    device.properties.productId = spec.productId;
    device.properties.topLevelPages = spec.topLevelPages;
    device.properties.primaryUsagePage = spec.topLevelPages.empty() ? 0 : spec.topLevelPages.front();
    device.properties.path = "scripted:" + std::to_string (id);
    devices.emplace (id, std::move (device));

    // onAdded is posted only for a device the host can see now, and the check is repeated when the
    // call runs. A device plugged in while the manager is closed is announced by open() instead.
    if (isAnnounced (devices.at (id)))
        post ([this, id] {
            if (auto found = devices.find (id); found != devices.end() && isAnnounced (found->second) && onAdded)
                onAdded (id);
        });
    return id;
}

// Unknown or already unplugged ids are ignored. The device stays in the map with plugged false, so
// getProperties still answers for its id.
void ScriptedHidManager::unplug (HidDeviceId id)
{
    auto found = devices.find (id);
    if (found == devices.end() || ! found->second.plugged)
        return;

    auto& device = found->second;
    // This is read before plugged is cleared, so a removal is reported only for a device the host
    // was told about.
    const bool announced = isAnnounced (device);
    device.plugged = false;
    device.open = false;
    device.onReport = nullptr;

    if (announced)
        post ([this, id] {
            if (onRemoved)
                onRemoved (id);
        });
}

// The report is cut to kHidMaxInputReport bytes, and an empty one is dropped.
void ScriptedHidManager::sendInputReport (HidDeviceId id, const std::vector<std::uint8_t>& report)
{
    std::vector<std::uint8_t> bytes (report.begin(),
                                     report.begin() + static_cast<long> (std::min<std::size_t> (report.size(), kHidMaxInputReport)));
    if (bytes.empty())
        return;

    // The bytes travel inside the posted call. They are delivered only if the device is open with
    // a callback when the call runs, so a report sent before the host opens the device is lost.
    post ([this, id, bytes] {
        auto found = devices.find (id);
        if (found == devices.end() || ! found->second.open || ! found->second.onReport)
            return;
        // A copy: the callback may close the device and drop its own callback.
        auto callback = found->second.onReport;
        callback (bytes.data(), static_cast<int> (bytes.size()));
    });
}

// The count replaces any failures still left; it does not add to them.
void ScriptedHidManager::failNextReports (HidReportType type, int count)
{
    (type == HidReportType::output ? outputFailuresLeft : featureFailuresLeft) = count;
}

void ScriptedHidManager::failNextManagerOpens (HidResult result, int count)
{
    managerFailure = result;
    managerFailuresLeft = count;
}

bool ScriptedHidManager::isDeviceOpen (HidDeviceId id) const
{
    const auto found = devices.find (id);
    return found != devices.end() && found->second.open;
}

int ScriptedHidManager::timesOpened (HidDeviceId id) const
{
    const auto found = devices.find (id);
    return found != devices.end() ? found->second.opens : 0;
}

void ScriptedHidManager::setDeviceCallbacks (HidDeviceCallback added, HidDeviceCallback removed)
{
    onAdded = std::move (added);
    onRemoved = std::move (removed);
}

void ScriptedHidManager::setMatching (HidMatching m) { matching = std::move (m); }

// The option is recorded even when open fails. Forced failures are used up before any state
// changes. Opening a manager that is already open succeeds without counting again or announcing
// again.
HidResult ScriptedHidManager::open (HidOpenOption option)
{
    lastOption = option;
    if (managerFailuresLeft > 0)
    {
        --managerFailuresLeft;
        return managerFailure;
    }
    if (managerOpen)
        return kHidSuccess;

    managerOpen = true;
    ++managerOpens;

    // Each matching plugged device gets its own posted onAdded, checked again when it runs.
    for (const auto& [id, device] : devices)
        if (isAnnounced (device))
            post ([this, deviceId = id] {
                if (auto found = devices.find (deviceId); found != devices.end() && isAnnounced (found->second) && onAdded)
                    onAdded (deviceId);
            });
    return kHidSuccess;
}

// Moving the generation drops every pending call, including removals and input reports. Devices
// stay plugged and can be announced by the next open().
void ScriptedHidManager::close()
{
    managerOpen = false;
    ++*generation;
    for (auto& [id, device] : devices)
    {
        device.open = false;
        device.onReport = nullptr;
    }
}

HidDeviceProperties ScriptedHidManager::getProperties (HidDeviceId id) const
{
    const auto found = devices.find (id);
    return found != devices.end() ? found->second.properties : HidDeviceProperties {};
}

// openDevice does not check whether the manager is open. kHidExclusiveAccess still opens the
// device and is passed back to the caller. Any other failure leaves the device closed and does not
// count as an open.
HidResult ScriptedHidManager::openDevice (HidDeviceId id, HidOpenOption option, HidInputReportCallback onReport)
{
    lastOption = option;
    auto found = devices.find (id);
    if (found == devices.end() || ! found->second.plugged)
        return kHidErrorNoDevice;

    auto& device = found->second;
    const auto result = device.spec.openResult;
    if (result != kHidSuccess && result != kHidExclusiveAccess)
        return result;

    device.open = true;
    ++device.opens;
    device.onReport = std::move (onReport);
    return result;
}

void ScriptedHidManager::closeDevice (HidDeviceId id)
{
    if (auto found = devices.find (id); found != devices.end())
    {
        found->second.open = false;
        found->second.onReport = nullptr;
    }
}

// Each report is logged with the clock's time before it is judged.
HidResult ScriptedHidManager::setReport (HidDeviceId id, HidReportType type, std::uint8_t reportId, const std::uint8_t* data,
                                         std::size_t length)
{
    SentReport report;
    report.device = id;
    report.type = type;
    report.reportId = reportId;
    report.bytes.assign (data, data + length);
    report.timeMs = clock();

    const auto found = devices.find (id);
    const bool reachable = found != devices.end() && found->second.open;
    int& failuresLeft = type == HidReportType::output ? outputFailuresLeft : featureFailuresLeft;
    // A forced failure is used up only by a report that would have reached the device, so sends to
    // a closed device do not spend the count.
    const bool forcedFailure = reachable && failuresLeft > 0;
    if (forcedFailure)
        --failuresLeft;

    report.accepted = reachable && ! forcedFailure;
    sent.push_back (report);

    // A forced failure answers kHidErrorIo; an unknown or closed device answers kHidErrorNoDevice.
    if (! report.accepted)
        return reachable ? kHidErrorIo : kHidErrorNoDevice;

    // This hook runs synchronously inside setReport, unlike the posted callbacks.
    if (onHostReport)
        onHostReport (id, report);
    return kHidSuccess;
}
