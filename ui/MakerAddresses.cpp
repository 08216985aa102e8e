#include "ui/MakerAddresses.h"

#ifndef VIDORRA_HOME_PAGE
#define VIDORRA_HOME_PAGE ""
#endif
#ifndef VIDORRA_WEB_SITE
#define VIDORRA_WEB_SITE ""
#endif

std::string HomePageAddress() { return VIDORRA_HOME_PAGE; }

std::string WebSiteAddress() { return VIDORRA_WEB_SITE; }
