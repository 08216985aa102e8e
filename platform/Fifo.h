#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

// The private folder (mode 0700) that holds this process's FIFOs; made on first use and
// removed with what is left in it when the program exits. Its name holds the process id,
// so that the folder of a process that was killed is removed by the next one.
const std::string& PrivatePipeFolder();
// The pipe folders in base of processes that no longer exist, removed; for tests.
void RemoveStalePipeFolders(const std::string& base);

// One end of a FIFO that this program opens, for reading or for writing. Every Connect on
// one end shares one descriptor, so no extra writer can keep the reader from seeing
// end-of-stream. Descriptors are close-on-exec: no child inherits them. No wait here ever
// needs a descriptor to be released: Abandon and a stop request always end it.
class FifoEnd {
public:
    FifoEnd(std::string path, bool forWriting);
    ~FifoEnd();
    FifoEnd(const FifoEnd&) = delete;
    FifoEnd& operator=(const FifoEnd&) = delete;

    // Makes the FIFO file (mode 0600); false (errno tells why) when it cannot be made.
    bool Create();
    // A writing end waits until the tool on the other side has opened the FIFO for reading;
    // a reading end opens at once and its reads wait for the writer. The wait costs nothing:
    // it sleeps until the peer comes or Abandon; only with stopWhen does it look again every
    // few tens of milliseconds. False when the end was abandoned, stopWhen said so, or the
    // open failed (OpenError tells why).
    bool Connect(const std::function<bool()>& stopWhen = nullptr);
    // Releases every Connect waiting now or later and removes the FIFO file, so no tool can
    // block on it later; the end can no longer be used. What is open stays open.
    void Abandon();
    // Writes all bytes to a connected writing end; false when the reader has gone (without
    // the broken-pipe signal that would end the program).
    bool Write(const char* data, size_t length);
    void Close();
    void Remove();

    int Fd();
    const std::string& Path() const { return path; }
    bool Abandoned();
    // errno of an open that failed, 0 otherwise.
    int OpenError();

private:
    bool TryOpen(int& error, bool blocking);

    std::string path;
    bool forWriting;
    std::mutex mutex;
    std::condition_variable changed;
    // opening: a thread tries without blocking; waitingForPeer: a thread sleeps in its open
    // until the peer comes (Abandon must wake it).
    enum class State { idle, opening, waitingForPeer, open } state = State::idle;
    int fd = -1;
    int openError = 0;
    bool abandoned = false;
};

}  // namespace platform
