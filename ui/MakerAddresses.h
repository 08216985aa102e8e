#pragma once
#include <string>

// The maker's addresses, set when the program is built (VIDORRA_HOME_PAGE and
// VIDORRA_WEB_SITE); empty when the build names none, and then nothing is opened or shown.
std::string HomePageAddress();
std::string WebSiteAddress();

// The help page on the maker's web server ("/help.php"), or empty when the build names no
// server (the version host left at its reserved default): the help shipped with the program
// is shown then.
std::string HelpAddress();
