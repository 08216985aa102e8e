#include "app/StartupCheck.h"

bool ShouldCheckVersion(const VidorraSetting& settings) {
    // Both: "Do not see this message anymore" in the reminder clears the second, and then the
    // server is not asked again.
    return settings.checkVersion && settings.checkVersionRemind;
}

bool ShouldRemind(const SVVersion& own, const SVVersion& server) {
    const bool answered = server.major != 0 || server.minor != 0 || server.release != 0 || server.build != 0;
    return answered && own.IsOlderThan(server);
}
