/*
 * Returns the addresses fixed when the program was built, each empty when the build defines none.
 */
#include "ui/MakerAddresses.h"

#include "version/SVOnlineVersion.h"

#ifndef VIDORRA_HOME_PAGE
#define VIDORRA_HOME_PAGE ""
#endif
#ifndef VIDORRA_WEB_SITE
#define VIDORRA_WEB_SITE ""
#endif

std::string HomePageAddress() { return VIDORRA_HOME_PAGE; }

std::string WebSiteAddress() { return VIDORRA_WEB_SITE; }

std::string HelpAddress() {
    const std::string host = SVOnlineVersion::kDefaultHost;
    const std::string reserved = ".invalid";
    const bool none =
        host.empty() || (host.size() >= reserved.size() && host.compare(host.size() - reserved.size(), reserved.size(), reserved) == 0);
    return none ? std::string() : "http://" + host + "/help.php";
}
