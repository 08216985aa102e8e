#pragma once
#include <string>

// Opens a web address in the user's browser; the windows go through it, tests replace it.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    virtual void Open(const std::string& address) = 0;
};
