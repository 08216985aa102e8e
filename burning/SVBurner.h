#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "burning/SVBurnerSpeed.h"
#include "process/Callbacks.h"
#include "process/SVCommandLineProcess.h"

// A detected burner: the recorder's address for it, the name shown to the user, its drive
// letter, the speeds it offers, the chosen speed and the two hooks of its asynchronous runs.
class SVBurner : public SVCommandLineProcess {
public:
    SVBurner() = default;
    explicit SVBurner(std::wstring tools) : SVCommandLineProcess(std::move(tools)) {}
    // A copy starts without hooks; an assignment takes them along. Both keep the stop flag
    // and the time-out of the queries.
    SVBurner(const SVBurner& other);
    SVBurner& operator=(const SVBurner& other);

    // While the image flows to the recorder, nothing moving for this long means the recorder
    // (or the image maker) is stuck: the burn is then stopped. Generous: a slow drive
    // calibrating or a busy disk may pause the flow for minutes.
    std::chrono::milliseconds stallLimit{std::chrono::minutes(10)};
    std::string address;
    std::string displayName;
    std::string driveLetter;
    std::vector<SVBurnerSpeed> speeds;
    int32_t speed = 0;
    FinishedCallback finishedHook = nullptr;
    TextCallback lineHook = nullptr;
};
