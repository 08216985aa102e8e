#include "ui/DesktopAddressOpener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopAddressOpener::Open(const std::string& address) {
    // A typed-in "www.example.com" is a web address, not a file next to the program.
    QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(address)));
}
