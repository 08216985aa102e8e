/*
 * Tests how device events become drive events, and that the notifier watches only once however
 * often it is started.
 */
#include <gtest/gtest.h>

#include "process/SVNotifier.h"

namespace {

using Kind = DriveEvent::Kind;
using Props = std::map<std::string, std::string>;

// The letter is 'A' + N for /dev/srN, up to sr25 = 'Z'. sr26, other devices, a bare "sr" and a
// suffix give none. On "change", media arrive only when both the media-change and the disc-present
// properties are set. A media change without a disc is a removal, and an eject request alone is
// ignored.
TEST(SVNotifier, TranslatesDeviceEventsToDriveLetters) {
    const struct {
        const char* action;
        const char* node;
        Props properties;
        Kind kind;
        char letter;
    } cases[] = {
        {"change", "/dev/sr0", {{"DISK_MEDIA_CHANGE", "1"}, {"ID_CDROM_MEDIA", "1"}}, Kind::arrived, 'A'},
        {"change", "/dev/sr4", {{"DISK_MEDIA_CHANGE", "1"}}, Kind::removed, 'E'},
        {"change", "/dev/sr1", {{"DISK_EJECT_REQUEST", "1"}, {"ID_CDROM_MEDIA", "1"}}, Kind::none, 0},
        {"change", "/dev/sr1", {{"DISK_EJECT_REQUEST", "1"}}, Kind::none, 0},
        {"change", "/dev/sr1", {{"DISK_EJECT_REQUEST", "1"}, {"DISK_MEDIA_CHANGE", "1"}}, Kind::removed, 'B'},
        {"change", "/dev/sr0", {{"ID_CDROM_MEDIA", "1"}}, Kind::none, 0},
        {"add", "/dev/sr25", {}, Kind::arrived, 'Z'},
        {"remove", "/dev/sr2", {}, Kind::removed, 'C'},
        {"add", "/dev/sr26", {}, Kind::none, 0},
        {"add", "/dev/sda", {}, Kind::none, 0},
        {"add", "/dev/sr", {}, Kind::none, 0},
        {"add", "/dev/sr1p", {}, Kind::none, 0},
        {"bind", "/dev/sr0", {}, Kind::none, 0},
        {"add", "", {}, Kind::none, 0},
    };
    for (const auto& c : cases) {
        const DriveEvent event = TranslateDeviceEvent(c.action, c.node, c.properties);
        EXPECT_EQ(event.kind, c.kind) << c.action << " " << c.node;
        EXPECT_EQ(event.letter, c.letter) << c.action << " " << c.node;
    }
}

TEST(SVNotifier, StartingTwiceWatchesOnce) {
    SVNotifier notifier;
    notifier.Start();
    const int fd = notifier.Fd();
    // A second Start keeps the first descriptor rather than opening another.
    notifier.Start();
    EXPECT_EQ(notifier.Fd(), fd);
    notifier.Dispatch();  // nothing waiting: returns at once
}

}  // namespace
