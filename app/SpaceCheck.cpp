/*
 * Compares the folder's size with the free space where the folder goes and, when an image path is
 * given, where the image goes. If both lie on one device their needs add up; otherwise each place
 * is checked alone.
 */
#include "app/SpaceCheck.h"

#include "platform/FreeSpace.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace {

std::wstring Short(const std::wstring& what, const std::wstring& place, uint64_t needed, uint64_t free) {
    return L"There is not enough free space for " + what + L" in " + place + L": it needs about " +
           platform::Widen(platform::ByteSizeText(needed)) + L", " + platform::Widen(platform::ByteSizeText(free)) + L" is free.";
}

}  // namespace

std::wstring WhyNoRoom(const std::wstring& folder, uint64_t folderBytes, const std::wstring& image) {
    const auto forFolder = platform::FreeSpaceAt(platform::Narrow(folder));
    // Unknown free space at the folder counts as room, and the image is not checked either.
    if (!forFolder) return L"";
    uint64_t neededThere = folderBytes;
    if (!image.empty()) {
        // The image is as large as the folder; on the same disk both must fit at once.
        if (const auto forImage = platform::FreeSpaceAt(platform::Narrow(image))) {
            // Example: a 4 GB folder with its image on the same device needs 8 GB there.
            if (forImage->device == forFolder->device) {
                neededThere += folderBytes;
            } else if (forImage->bytes < folderBytes) {
                return Short(L"the disc image", image, folderBytes, forImage->bytes);
            }
        }
    }
    if (forFolder->bytes >= neededThere) return L"";
    return Short(image.empty() ? L"the DVD folder" : L"the DVD folder and its image", folder, neededThere, forFolder->bytes);
}
