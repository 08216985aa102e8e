#pragma once

namespace platform {

// The windows offer what depends on the Windows release they run on by its major version
// number; on Linux there is none to report, so every such choice takes its general branch.
constexpr int SystemMajorVersion() { return 0; }

}  // namespace platform
