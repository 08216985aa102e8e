/*
 * Watches udev for block-device events and turns those on "/dev/srN" nodes into drive-arrived or
 * drive-removed callbacks that carry a drive letter. Start creates the udev context and a netlink
 * monitor filtered to the block subsystem, and Fd hands the monitor's descriptor to the caller's
 * poll loop. When that descriptor is ready, Dispatch takes each pending device, copies its
 * properties into a map and passes them to TranslateDeviceEvent. Until Start has succeeded, Fd
 * gives -1 and Dispatch does nothing.
 */
#include "process/SVNotifier.h"

#include <libudev.h>

namespace {

const std::string kDevicePrefix = "/dev/sr";

// Gives -1 for any node that is not "/dev/sr" plus one or two digits: "/dev/sr1" gives 1, while
// "/dev/sr", "/dev/sr1a" and "/dev/sr26" each give -1. Two digits at most keep stoi within range,
// and the limit of 26 keeps 'A' + index within A..Z.
int DriveIndex(const std::string& devnode) {
    if (devnode.compare(0, kDevicePrefix.size(), kDevicePrefix) != 0) return -1;
    const std::string digits = devnode.substr(kDevicePrefix.size());
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int index = std::stoi(digits);
    return index < 26 ? index : -1;
}

bool PropertyIs(const std::map<std::string, std::string>& properties, const char* key, const char* value) {
    const auto it = properties.find(key);
    return it != properties.end() && it->second == value;
}

}  // namespace

DriveEvent TranslateDeviceEvent(const std::string& action, const std::string& devnode,
                                const std::map<std::string, std::string>& properties) {
    DriveEvent event;
    const int index = DriveIndex(devnode);
    if (index < 0) return event;
    // "/dev/sr0" becomes 'A' and "/dev/sr2" becomes 'C'.
    event.letter = static_cast<char>('A' + index);
    if (action == "add") {
        event.kind = DriveEvent::Kind::arrived;
    } else if (action == "remove") {
        event.kind = DriveEvent::Kind::removed;
    } else if (action == "change" && PropertyIs(properties, "DISK_MEDIA_CHANGE", "1")) {
        // Only a change of medium says whether one is there; an eject request (the button
        // pressed) comes before it, while the disc is still in.
        event.kind = PropertyIs(properties, "ID_CDROM_MEDIA", "1") ? DriveEvent::Kind::arrived : DriveEvent::Kind::removed;
    }
    // Any other action, or a change that is not a media change, leaves the kind at none; the
    // letter is cleared so that such an event carries no drive.
    if (event.kind == DriveEvent::Kind::none) event.letter = 0;
    return event;
}

SVNotifier::~SVNotifier() {
    if (monitor) udev_monitor_unref(monitor);
    if (context) udev_unref(context);
}

void SVNotifier::Start() {
    // A context or monitor made by an earlier call that failed is kept, so a later call only makes
    // what is still missing.
    if (registered) return;
    if (!context) context = udev_new();
    if (!context) return;
    if (!monitor) monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) return;
    udev_monitor_filter_add_match_subsystem_devtype(monitor, "block", nullptr);
    registered = udev_monitor_enable_receiving(monitor) == 0;
}

int SVNotifier::Fd() const { return registered ? udev_monitor_get_fd(monitor) : -1; }

void SVNotifier::Dispatch() {
    if (!registered) return;
    // Takes devices until the monitor returns none, so one call handles every event that is
    // queued.
    while (udev_device* device = udev_monitor_receive_device(monitor)) {
        std::map<std::string, std::string> properties;
        for (udev_list_entry* entry = udev_device_get_properties_list_entry(device); entry; entry = udev_list_entry_get_next(entry)) {
            // A property with no value is stored as an empty string, because a std::string cannot
            // be built from a null pointer.
            properties[udev_list_entry_get_name(entry)] = udev_list_entry_get_value(entry) ? udev_list_entry_get_value(entry) : "";
        }
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        const DriveEvent event = TranslateDeviceEvent(action ? action : "", node ? node : "", properties);
        // The event holds only copied values, so the device is released before the callbacks run.
        udev_device_unref(device);
        if (event.kind == DriveEvent::Kind::arrived && onDriveArrived) onDriveArrived(event.letter);
        if (event.kind == DriveEvent::Kind::removed && onDriveRemoved) onDriveRemoved(event.letter);
    }
}
