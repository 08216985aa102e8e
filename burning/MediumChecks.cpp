/*
 * Maps the answer of the medium query to one verdict in a fixed order, then gives the wizard's
 * message and caption for that verdict; FolderFits compares a folder's size with the medium's
 * physical size.
 */
#include "burning/MediumChecks.h"

#include "platform/TextCodec.h"

const wchar_t* const kTooBigText =
    L"The compiled movie is too big. Burn is not possible. Try to compile again in lower quality or burn on dual layer DVD";
const wchar_t* const kTooBigCaption = L"Movie to big to burn.";

namespace {

bool IsDvd(const SVMedia& media) { return media.mediaType.find("DVD") != std::string::npos; }

}  // namespace

MediumVerdict JudgeMedium(const SVMedia& media) {
    // Judged first, so none of the other fields is looked at when the drive did not answer.
    if (!media.answered) return MediumVerdict::noAnswer;
    // A blank medium is judged by its type alone: a blank medium that is not a DVD gives
    // wrongType.
    if (media.blank) return IsDvd(media) ? MediumVerdict::ready : MediumVerdict::wrongType;
    // For a medium that is not blank, no reported media type means no disc.
    if (media.discPresent == 0) return MediumVerdict::insertDisc;
    if (!IsDvd(media)) return MediumVerdict::wrongType;
    if (media.erasable) return MediumVerdict::askErase;
    // A DVD with data that cannot be erased asks for another disc.
    return MediumVerdict::insertDisc;
}

std::wstring MediumMessage(MediumVerdict verdict, const SVMedia& media) {
    switch (verdict) {
        case MediumVerdict::askErase:
            return L"The target DVD disk seems contain datas. if you continue, all datas will be erased and replaced by your great video!";
        case MediumVerdict::insertDisc:
            return L"Please insert a DVD disk.";
        case MediumVerdict::wrongType:
            // Media types are ASCII words; widened byte for byte.
            return L"You must insert a DVD Disk. You have inserted a " + platform::Widen(media.mediaType);
        case MediumVerdict::noAnswer:
            return L"The DVD burner does not answer: what is in it could not be read. Check the drive, or choose another burner.";
        case MediumVerdict::ready:
            break;
    }
    return L"";
}

std::wstring MediumCaption(MediumVerdict verdict) {
    if (verdict == MediumVerdict::noAnswer) return L"DVD burner does not answer.";
    // Every verdict except noAnswer and askErase, ready included, gets the insert caption.
    return verdict == MediumVerdict::askErase ? L"Erase DVD disk." : L"Insert DVD disk.";
}

bool FolderFits(uint64_t folderBytes, const SVMedia& media) {
    // A negative size never fits; the cast comes only after that test, so it cannot wrap to a huge
    // unsigned value.
    return media.physicalSize >= 0 && folderBytes <= static_cast<uint64_t>(media.physicalSize);
}
