/*
 * Fills one record per drive the platform's optical drive table reports, copying the CD-ROM flag
 * and, for a drive with an address, its host, channel, id and lun.
 */
#include "burning/DriveTable.h"

#include "platform/OpticalDrives.h"

DriveTable BuildDriveTable() {
    DriveTable table;
    for (const platform::OpticalDrive& drive : platform::OpticalDriveTable()) {
        ScsiAddressExt record;
        record.isCdRom = drive.isCdRom;
        record.hasAddress = drive.hasAddress;
        if (drive.hasAddress) {
            // Only drives with an address get a length; each number is cast to uint8_t, so a value
            // above 255 wraps.
            record.Length = 8;
            record.PortNumber = static_cast<uint8_t>(drive.host);
            record.PathId = static_cast<uint8_t>(drive.channel);
            record.TargetId = static_cast<uint8_t>(drive.id);
            record.Lun = static_cast<uint8_t>(drive.lun);
        }
        table.push_back(record);
    }
    return table;
}
