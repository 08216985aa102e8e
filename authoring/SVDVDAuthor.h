#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "authoring/DiscFit.h"
#include "authoring/SVDVDAuthorMovie.h"
#include "platform/StallWatch.h"
#include "platform/StopFlag.h"
#include "process/Callbacks.h"
#include "process/EncoderTurns.h"
#include "process/SVDVDAuthorEvents.h"
#include "process/SVDVDProcess.h"
#include "process/SVFFMPEGProcess.h"
#include "process/SVNode.h"
#include "process/SVPipe.h"

// The authoring engine: the ordered list of a compilation's videos, turned into a DVD-Video
// folder by one encoder job per video and one authoring-tool job, with every stream and the
// disc description passed through named pipes. Each compilation ends with exactly one
// report: onCancelled after a cancel, else onFinished with flag 1 for a complete folder
// and flag 0 with a text that says what failed. A compilation writes only into a folder it
// makes itself, and removes that folder again when it fails or is cancelled, so nothing
// half-made is ever left to burn.
class SVDVDAuthor : public SVNode, public SVDVDAuthorEvents {
public:
    SVDVDAuthor();
    // Cancels a compilation still running and waits for its jobs.
    ~SVDVDAuthor() override;
    SVDVDAuthor(const SVDVDAuthor&) = delete;
    SVDVDAuthor& operator=(const SVDVDAuthor&) = delete;

    // The list edits change nothing and return false while a compilation runs: its jobs
    // hold the movie records.
    virtual bool Clear();
    // Probes the file on this thread and appends it whatever the probe found. A relative
    // path is taken against the current folder.
    virtual bool AddMovie(const std::wstring& path);
    virtual bool RemoveMovie(size_t index);
    virtual bool MoveMovie(size_t to, size_t from);
    // Returns once the description has been handed to the authoring tool (or the tool
    // has ended without reading it, or the stop flag was raised); the rest runs on the jobs'
    // threads. dvdFolder must not exist yet: an existing folder is refused.
    virtual void Compile();
    virtual void Cancel();
    void OnAuthoringEnded(int flag, const std::wstring& text) override;
    virtual std::wstring GetMovieFileName(size_t index) const;

    SVDVDAuthorMovie& GetMovie(size_t index) { return movies[index]; }
    const SVDVDAuthorMovie& GetMovie(size_t index) const { return movies[index]; }
    float GetTotalDuration() const;
    bool Compiling() const { return compiling; }
    // Whether the last compilation made its folder at all (so a removal can be told).
    bool FolderWasMade() const { return folderWasMade; }
    void OnMovieProgress(SVNode* movie, float seconds) override;
    void OnEncoderMessage(const std::wstring& text) override;
    void OnMovieEncoded(SVNode* movie) override;
    void OnEncoderStalled(SVNode* movie, bool consumerStuck) override;

    // The description pieces, exactly as the authoring tool receives them.
    static std::vector<std::string> DescriptionPieces(const std::vector<std::string>& streamNames);

    std::vector<SVDVDAuthorMovie> movies;
    std::vector<float> movieProgress;
    // How far each movie's encoder reported it got, by the last compilation; a movie that
    // ends well short of its probed length lost part of its picture or sound.
    std::vector<float> EncodedSeconds();
    // The encoder jobs of the last compilation; released when the next one starts.
    std::vector<std::unique_ptr<SVFFMPEGProcess>> processes;
    SVDVDProcess authoringJob;
    std::atomic<bool> cancelled{false};
    std::wstring dvdFolder;
    uint8_t videoFormat = 0;
    uint8_t screenFormat = 0;
    uint8_t quality = 0;
    ValueCallback onProgress = nullptr;  // the bits of a 32-bit float of seconds
    FinishedCallback onFinished = nullptr;
    TextCallback onCancelled = nullptr;
    TextCallback onMessage = nullptr;
    // Where the encoder and the authoring tool live: the program's own folder.
    std::wstring toolFolder;
    // Raised when the program is ending: a probe or the wait for the authoring tool ends.
    const platform::StopFlag* stop = nullptr;

    // How long encoders still running when the authoring tool has ended may take to end
    // by themselves before they are stopped (their exit status decides the report).
    static constexpr int kEncoderGraceMilliseconds = 5000;
    // An encoder that prints nothing and hands on nothing for this long is stuck (it reports
    // its progress twice a second); so is an authoring tool that takes nothing, or that does
    // not open its description within it.
    std::chrono::milliseconds stallLimit{std::chrono::seconds(180)};
    // Less free than this where the folder is, after a failure: the disk was full.
    static constexpr uint64_t kFullDiskBytes = 1 << 20;

private:
    // The program's copies of one movie's stream ends: the relay deletes itself, these
    // stay valid for releasing and removing what a cut-short compilation left.
    struct Stream {
        SVPipeIn input;
        SVPipeOut output;
        std::shared_ptr<SVPipe::Traffic> traffic;
    };

    void ReleaseLastCompilation();
    // False (after reporting why) when the compilation cannot start at all.
    bool CheckCanCompile(const encoding::DiscFit& fit);
    // Makes dvdFolder, which the compilation then owns; false after reporting why.
    bool MakeDvdFolder();
    // Makes the relays and the description channel; false (after reporting why) when a
    // named pipe cannot be made.
    bool MakePipes(std::vector<SVPipe*>& relays);
    void StartEncoders(const std::vector<SVPipe*>& relays, const encoding::DiscFit& fit);
    void StartAuthoringTool();
    // True when the authoring tool has printed nothing and taken nothing for the stall limit.
    bool AuthoringToolStuck(int64_t lines);
    // Whether the authoring tool has opened the movie's stream.
    bool StreamOpened(size_t movie) const;
    // Nothing more can come of this compilation: every stream is abandoned, every tool ends.
    void StopEverything();
    std::wstring StallSeconds() const;
    void WriteDescription();
    // A relay could not open its pipes: nothing can flow, so every tool is stopped.
    void OnStreamFailed(const std::string& why);
    void StopEncodersAfterAuthoring();
    void ReleaseStreams();
    std::wstring FailureText();
    void RemoveUnfinishedFolder();
    void Report(int flag, const std::wstring& text);
    void PublishProgress();

    std::vector<Stream> streams;
    // When each encoder may start; made for each compilation.
    std::shared_ptr<EncoderTurns> turns;
    std::unique_ptr<SVPipeInOut> descriptionChannel;
    // The compilation made dvdFolder, so it may remove it again.
    bool madeFolder = false;
    // The last compilation made dvdFolder (whatever became of it since).
    std::atomic<bool> folderWasMade{false};
    std::mutex failureMutex;
    std::wstring streamFailure;
    std::wstring stallFailure;
    // Before the description is taken, the wait for it watches the tool; after, this watch.
    std::atomic<bool> descriptionTaken{false};
    platform::StallWatch authoringWatch{std::chrono::milliseconds(0)};
    // Encoder threads store and sum progress under it, so sums are never torn and
    // reach onProgress in the order they were made.
    std::mutex progressMutex;
    std::vector<float> encodedSeconds;
    std::atomic<bool> compiling{false};
};
