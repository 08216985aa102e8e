#pragma once
#include "ui/AddressOpener.h"

// Opens addresses with the desktop's browser (xdg-open behind QDesktopServices).
class DesktopAddressOpener : public AddressOpener {
public:
    void Open(const std::string& address) override;
};
