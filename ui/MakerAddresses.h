#pragma once
#include <string>

// The maker's addresses, set when the program is built (VIDORRA_HOME_PAGE and
// VIDORRA_WEB_SITE); empty when the build names none, and then nothing is opened or shown.
std::string HomePageAddress();
std::string WebSiteAddress();
