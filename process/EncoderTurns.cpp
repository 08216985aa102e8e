/*
 * Guards reached and stopped under one mutex; each movie waits on its own condition variable.
 */
#include "process/EncoderTurns.h"

bool EncoderTurns::WaitTurn(size_t movie) {
    std::unique_lock<std::mutex> lock(mutex);
    if (movie >= turnCame.size()) return false;
    // Movie 0 never waits; movie 2 waits until reached[1] is set or Stop.
    turnCame[movie].wait(lock, [&] { return stopped || movie == 0 || reached[movie - 1]; });
    return !stopped;
}

void EncoderTurns::ConsumerReached(size_t movie) {
    std::lock_guard<std::mutex> lock(mutex);
    if (movie >= reached.size()) return;
    reached[movie] = true;
    if (movie + 1 < turnCame.size()) turnCame[movie + 1].notify_all();
}

void EncoderTurns::Stop() {
    std::lock_guard<std::mutex> lock(mutex);
    stopped = true;
    for (std::condition_variable& turn : turnCame) turn.notify_all();
}
