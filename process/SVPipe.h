#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Event.h"
#include "platform/Fifo.h"

// The letters of a pipe name for a counter value: each decimal digit of the low 32 bits,
// least significant first, as 'a'..'j', then those of the high 32 bits.
std::string PipeLettersOf(uint64_t counter);
// A new pipe path: the private pipe folder, '/', and the letters of the clock's counter.
std::string MakeUniquePipeName();

// The program's end of a named pipe. Copies share the one end, so a copy kept by an owner
// stays valid after the relay that used it is gone.
class SVPipeIn {
public:
    SVPipeIn();
    virtual ~SVPipeIn() = default;

    virtual bool Create();
    // Waits until the tool on the other side has opened the pipe (a reading end opens at
    // once); false when abandoned, stopped by stopWhen, or when it cannot be opened.
    bool Connect(const std::function<bool()>& stopWhen = nullptr);
    // Releases everybody waiting on this end (used when a job is cancelled).
    void Abandon();
    // For the program's writing ends: all of the text, false when the reader has gone.
    bool Write(const std::string& text);
    // Written bytes wait in the kernel's pipe buffer for the reader; nothing to push.
    void Flush() {}
    // Closes the program's side: the reader sees the end once it has read everything.
    void Disconnect();
    // Whether the FIFO file was made; when not, why.
    bool Created() const { return created; }
    std::string Problem() const;

    std::shared_ptr<platform::FifoEnd> handle;
    std::string name;

protected:
    struct NoCreate {};
    explicit SVPipeIn(NoCreate) {}
    bool CreateEnd(bool forWriting);

    bool created = false;
    int createError = 0;
};

// The program writes, the tool reads.
class SVPipeOut : public SVPipeIn {
public:
    SVPipeOut();
    bool Create() override;
};

// The description pipe: the program writes, the tool reads it as a file.
class SVPipeInOut : public SVPipeIn {
public:
    SVPipeInOut();
    bool Create() override;
};

// Copies what a producer writes into `input` to the consumer reading `output`, on a thread
// of its own. Created with new; after a successful Start it deletes itself when the
// producer has closed (or the input was abandoned), removing both FIFO files. Whatever the
// owner needs afterwards (the ends, the traffic) it copies before Start.
class SVPipe {
public:
    // What the relay passed on, for the owner to judge once the relay has ended.
    struct Traffic {
        std::atomic<bool> consumerAttached{false};  // the consumer opened its end
        std::atomic<int64_t> delivered{0};          // bytes the consumer's pipe took
        std::atomic<bool> consumerGone{false};      // a write to the consumer failed
        std::atomic<bool> handingOn{false};         // a write to the consumer is under way (it may be stuck)
        std::atomic<bool> ended{false};
        std::mutex mutex;
        std::string failure;  // why the relay could not run, empty otherwise
    };

    SVPipe();
    virtual ~SVPipe();
    // Starts the relay thread. False when a FIFO could not be made: nothing was started
    // and the caller still owns (and deletes) the object.
    virtual bool Start();
    bool Ready() const { return input.Created() && output.Created(); }
    // Why the FIFOs could not be made.
    std::string Problem() const;

    SVPipeIn input;
    SVPipeOut output;
    uint32_t bufferSize = 4096;
    std::shared_ptr<Traffic> traffic = std::make_shared<Traffic>();
    // Called on the relay thread when an end cannot be opened (never when it was abandoned),
    // with the reason; the owner then ends the job whose streams these are.
    std::function<void(const std::string&)> onFailure;
    // Called on the relay thread once the consumer has opened its end.
    std::function<void()> onConsumerAttached;

private:
    void Relay();
    void Copy(int source, int target, const std::function<bool()>& producerGone);
    void Fail(const std::string& why);

    std::shared_ptr<platform::Event> startedEvent;
};
