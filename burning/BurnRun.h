#pragma once
#include <functional>
#include <string>

#include "burning/SVBurner.h"
#include "process/SVPipe.h"

// The asynchronous runs of a blank and a burn, each on a thread of its own. Their end is
// judged by the tools' exit statuses: finishedHook gets 1 and "" when the run succeeded,
// else 0 and why, so a failed write is never reported as a finished one.

// Runs a recorder command; returns once the recorder runs or could not be started.
void StartRecorderRun(const SVBurner& burner, const std::wstring& command, const std::wstring& prefix);

// Starts the relay, the image maker into its input, then the recorder from its output, and
// returns once both run. A burn succeeds only when the image maker and the recorder both
// succeeded and the recorder took the whole image (trackBytes). When the image maker ends
// without having delivered, the recorder sees the end of its input; when the recorder ends,
// the image maker is stopped. The burner's stop flag ends a burn only while nothing has
// reached the recorder yet (a disc is never left half-written by it). The hook comes once
// both tools and the relay have ended. The relay must be Ready; it is owned from here on.
void StartBurnRuns(const SVBurner& burner, SVPipe* relay, int64_t trackBytes, const std::wstring& imageCommand,
                   const std::wstring& writeCommand);
