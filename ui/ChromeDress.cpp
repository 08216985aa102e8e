/*
 * Loads a chrome's pictures by name from the built-in art: frame slots 1 to 9 take "chrome1" to
 * "chrome9", and the icon, close, maximise, restore and minimise buttons each take their own
 * caption picture.
 */
#include "ui/ChromeDress.h"

#include "components/TVistaManifest.h"
#include "ui/Pictures.h"

void DressChrome(TVistaManifest& chrome) {
    for (int n = 1; n <= 9; ++n) chrome.SetPicture(n, pictures::Picture("chrome" + QString::number(n)));
    chrome.SetButtonPicture(TVistaManifest::icon, pictures::Picture("caption_icon"));
    chrome.SetButtonPicture(TVistaManifest::close, pictures::Picture("caption_close"));
    chrome.SetButtonPicture(TVistaManifest::maximise, pictures::Picture("caption_maximise"));
    chrome.SetButtonPicture(TVistaManifest::restore, pictures::Picture("caption_restore"));
    chrome.SetButtonPicture(TVistaManifest::minimise, pictures::Picture("caption_minimise"));
}
