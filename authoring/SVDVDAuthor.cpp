#include "authoring/SVDVDAuthor.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "authoring/CompilationFolder.h"
#include "authoring/EncodingParameters.h"
#include "platform/CommandLine.h"
#include "platform/ExecutablePath.h"
#include "platform/Fifo.h"
#include "platform/FreeSpace.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "settings/DiscChoices.h"
#include "settings/PathHelpers.h"

namespace {

std::wstring ExitText(const platform::ChildExit& exit) {
    if (exit.signal != 0) return L"ended by signal " + std::to_wstring(exit.signal);
    return L"exit status " + std::to_wstring(exit.code);
}

// ": <why>" for a start that failed, when the system said why.
std::wstring StartErrorOf(const platform::ChildExit& exit) {
    return exit.startError == 0 ? std::wstring() : L": " + platform::Widen(std::strerror(exit.startError));
}

std::wstring LastLineOf(const std::deque<std::string>& tail) {
    if (tail.empty()) return L"";
    return L": " + platform::Widen(tail.back());
}

std::wstring Quoted(const std::wstring& name) { return L"\"" + name + L"\""; }

// Escapes what would end an XML attribute or start markup (a pipe folder may hold any byte).
std::string XmlAttribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

SVDVDAuthor::SVDVDAuthor() : toolFolder(platform::ExecutableFolder()) {}

SVDVDAuthor::~SVDVDAuthor() {
    if (compiling) Cancel();
    ReleaseLastCompilation();
}

bool SVDVDAuthor::Clear() {
    if (compiling) return false;
    movies.clear();
    movieProgress.clear();
    return true;
}

bool SVDVDAuthor::AddMovie(const std::wstring& path) {
    if (compiling) return false;
    SVDVDAuthorMovie movie;
    movie.toolFolder = toolFolder;
    movie.stop = stop;
    movie.Probe(AbsolutePathOf(path));
    movies.push_back(movie);
    movieProgress.push_back(0.0f);
    return true;
}

bool SVDVDAuthor::RemoveMovie(size_t index) {
    if (compiling || index >= movies.size()) return false;
    movies.erase(movies.begin() + static_cast<std::ptrdiff_t>(index));
    movieProgress.erase(movieProgress.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool SVDVDAuthor::MoveMovie(size_t to, size_t from) {
    if (compiling || from >= movies.size() || to >= movies.size()) return false;
    const SVDVDAuthorMovie moved = movies[from];
    movies.erase(movies.begin() + static_cast<std::ptrdiff_t>(from));
    movies.insert(movies.begin() + static_cast<std::ptrdiff_t>(to), moved);
    return true;
}

std::wstring SVDVDAuthor::GetMovieFileName(size_t index) const { return index < movies.size() ? movies[index].fileName : std::wstring(); }

float SVDVDAuthor::GetTotalDuration() const { return encoding::TotalDuration(movies); }

std::vector<std::string> SVDVDAuthor::DescriptionPieces(const std::vector<std::string>& streamNames) {
    std::vector<std::string> pieces = {"<dvdauthor><vmgm></vmgm><titleset><titles>", "<pgc>"};
    for (const std::string& name : streamNames) pieces.push_back("<vob file=\"" + XmlAttribute(name) + "\" />");
    pieces.push_back("<post>jump chapter 1;</post></pgc>");
    pieces.push_back("</titles></titleset></dvdauthor>");
    return pieces;
}

void SVDVDAuthor::Compile() {
    // The movie list and the jobs belong to the running compilation until it has ended.
    if (compiling) return;
    ReleaseLastCompilation();
    cancelled = false;
    madeFolder = false;
    folderWasMade = false;
    {
        std::lock_guard<std::mutex> lock(failureMutex);
        streamFailure.clear();
        stallFailure.clear();
    }
    // The tools run in their own folder: a relative folder would land there.
    dvdFolder = AbsolutePathOf(dvdFolder);

    // The automatic choices are kept: the front ends copy the settings in again before the
    // next compilation, so "automatic" stays the user's choice.
    videoFormat = encoding::ResolveVideoFormat(videoFormat, movies);
    screenFormat = encoding::ResolveScreenFormat(screenFormat, movies);
    const encoding::DiscFit fit = encoding::JudgeDiscFit(movies);
    // The half-width frame is shown at 4:3 only: a wide picture is letterboxed in it.
    if (fit.frameWidth == encoding::kHalfFrameWidth) screenFormat = Field(ScreenFormat::narrow4x3);
    if (!CheckCanCompile(fit) || !MakeDvdFolder()) return;
    std::vector<SVPipe*> relays;
    if (!MakePipes(relays)) return;
    compiling = true;

    turns = std::make_shared<EncoderTurns>(movies.size());
    for (size_t i = 0; i < relays.size(); ++i) {
        SVPipe* relay = relays[i];
        streams.push_back({relay->input, relay->output, relay->traffic});
        relay->onFailure = [this](const std::string& why) { OnStreamFailed(why); };
        relay->onConsumerAttached = [turns = turns, i] { turns->ConsumerReached(i); };
    }
    // The jobs take their own copies of the pipe ends: a started relay may be gone any time.
    StartEncoders(relays, fit);
    for (SVPipe* relay : relays) relay->Start();
    StartAuthoringTool();
    WriteDescription();
}

bool SVDVDAuthor::CheckCanCompile(const encoding::DiscFit& fit) {
    std::wstring problem;
    if (movies.empty()) {
        problem = L"There are no videos to compile.";
    } else if (fit.Refused()) {
        problem = fit.Problem();
    } else if (platform::PrivatePipeFolder().empty()) {
        problem = L"No private folder for the named pipes could be made.";
    } else if (dvdFolder.empty()) {
        problem = L"No working folder was given.";
    } else if (PathExists(dvdFolder)) {
        // Never written into: what is there is not ours to overwrite or to remove.
        problem = L"The working folder " + Quoted(dvdFolder) + L" already exists.";
    }
    if (problem.empty()) return true;
    Report(0, problem);
    return false;
}

bool SVDVDAuthor::MakeDvdFolder() {
    CreateFolders(dvdFolder);
    madeFolder = PathExists(dvdFolder);
    folderWasMade = madeFolder;
    if (!madeFolder) Report(0, L"The working folder " + Quoted(dvdFolder) + L" could not be created.");
    return madeFolder;
}

bool SVDVDAuthor::MakePipes(std::vector<SVPipe*>& relays) {
    auto channel = std::make_unique<SVPipeInOut>();
    std::string problem = channel->Problem();
    for (size_t i = 0; i < movies.size(); ++i) {
        relays.push_back(new SVPipe);
        if (problem.empty()) problem = relays.back()->Problem();
    }
    if (problem.empty()) {
        descriptionChannel = std::move(channel);
        return true;
    }
    // Not started, so still ours to delete, with whatever FIFO files were made.
    channel->handle->Remove();
    for (SVPipe* relay : relays) delete relay;
    relays.clear();
    RemoveUnfinishedFolder();
    Report(0, L"The streams cannot be passed on: " + platform::Widen(problem) + L".");
    return false;
}

void SVDVDAuthor::StartEncoders(const std::vector<SVPipe*>& relays, const encoding::DiscFit& fit) {
    const encoding::Frame frame = encoding::FrameFor(videoFormat, screenFormat, fit.frameWidth);
    const std::string rateText = encoding::RateText(fit.videoRate);
    // The encoder tool's own setting: one sound layout for the whole title.
    const std::string channels = "VIDORRA_TITLE_CHANNELS=" + std::to_string(encoding::TitleChannels(movies));
    {
        std::lock_guard<std::mutex> lock(progressMutex);
        encodedSeconds.assign(movies.size(), 0.0f);
    }
    for (size_t i = 0; i < movies.size(); ++i) {
        {
            std::lock_guard<std::mutex> lock(progressMutex);
            movieProgress[i] = 0.0f;
        }
        auto job = std::make_unique<SVFFMPEGProcess>();
        job->movie = &movies[i];
        job->author = this;
        job->relay = relays[i];
        job->turns = turns;
        job->turn = i;
        job->workingFolder = toolFolder;
        job->stallLimit = stallLimit;
        job->environment = {channels};
        job->arguments = encoding::EncoderArguments(movies[i], frame, rateText, quality, relays[i]->input.name);
        job->program = encoding::EncoderCommandLine(toolFolder, job->arguments);
        job->Start();
        processes.push_back(std::move(job));
    }
}

void SVDVDAuthor::StartAuthoringTool() {
    authoringJob.program = platform::QuoteArgumentIfNeeded(WithTrailingBackslash(toolFolder) + L"dvdauthor.exe");
    authoringJob.arguments =
        L"-o " + platform::QuoteArgument(dvdFolder) + L" -x " + platform::QuoteArgumentIfNeeded(platform::Widen(descriptionChannel->name));
    authoringJob.owner = this;
    authoringJob.workingFolder = toolFolder;
    authoringWatch = platform::StallWatch(stallLimit);
    descriptionTaken = false;
    authoringJob.stuckWhen = [this](int64_t lines) { return AuthoringToolStuck(lines); };
    authoringJob.StartThread();
}

bool SVDVDAuthor::AuthoringToolStuck(int64_t lines) {
    // An encoder still at work on the stream the tool reads is watched by its own job; the
    // tool may be waiting on it. One that runs ahead waits for the tool, not the other way.
    bool encoding = false;
    for (size_t i = 0; i < processes.size(); ++i) {
        encoding = encoding || (processes[i]->Started() && !processes[i]->Finished() && StreamOpened(i));
    }
    if (!descriptionTaken || encoding) {
        authoringWatch.Restart();
        return false;
    }
    int64_t delivered = 0;
    for (const Stream& stream : streams) delivered += stream.traffic->delivered;
    return authoringWatch.Stalled(lines + delivered);
}

bool SVDVDAuthor::StreamOpened(size_t movie) const { return movie < streams.size() && streams[movie].traffic->consumerAttached; }

void SVDVDAuthor::StopEverything() {
    // First no more turns and every movie not reached yet unreachable, so that no other
    // encoder starts while the running ones are stopped.
    if (turns) turns->Stop();
    for (Stream& stream : streams) stream.output.Abandon();
    for (auto& job : processes) job->Terminate();
    authoringJob.Terminate();
}

std::wstring SVDVDAuthor::StallSeconds() const {
    return std::to_wstring(std::chrono::duration_cast<std::chrono::seconds>(stallLimit).count()) + L" s";
}

void SVDVDAuthor::WriteDescription() {
    SVPipeInOut& channel = *descriptionChannel;
    // Ends when the tool opens it, when the tool has ended without opening it (the channel
    // is then abandoned), when the program is stopping, or when the tool is stuck before it.
    const auto deadline = std::chrono::steady_clock::now() + stallLimit;
    bool stuck = false;
    const bool connected = channel.Connect([&] {
        stuck = std::chrono::steady_clock::now() > deadline;
        return (stop && stop->Requested()) || stuck;
    });
    if (stuck && !connected) {
        {
            std::lock_guard<std::mutex> lock(failureMutex);
            stallFailure = L"The authoring tool did not open its description within " + StallSeconds() + L" and was stopped.";
        }
        StopEverything();
    }
    if (connected) {
        descriptionTaken = true;
        std::vector<std::string> names;
        for (const Stream& stream : streams) names.push_back(stream.output.name);
        for (const std::string& piece : DescriptionPieces(names)) {
            if (!channel.Write(piece)) break;
        }
        channel.Flush();
    }
    channel.Disconnect();
    channel.handle->Remove();
}

void SVDVDAuthor::Cancel() {
    cancelled = true;
    StopEverything();
}

void SVDVDAuthor::OnStreamFailed(const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!streamFailure.empty()) return;
        streamFailure = platform::Widen(why);
    }
    StopEverything();
}

void SVDVDAuthor::OnEncoderStalled(SVNode* movie, bool consumerStuck) {
    std::wstring name;
    for (const SVDVDAuthorMovie& m : movies) {
        if (&m == movie) name = m.fileName;
    }
    {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!stallFailure.empty()) return;
        stallFailure = consumerStuck
                           ? L"The authoring tool took nothing of " + Quoted(name) + L" for " + StallSeconds() + L" and was stopped."
                           : L"The encoder made no progress on " + Quoted(name) + L" for " + StallSeconds() + L" and was stopped.";
    }
    StopEverything();
}

void SVDVDAuthor::OnAuthoringEnded(int flag, const std::wstring& text) {
    // Whatever the tool did not open, nobody will: release Compile, the waiting relays and
    // the encoders waiting for their turn.
    if (turns) turns->Stop();
    if (descriptionChannel) descriptionChannel->Abandon();
    for (Stream& stream : streams) stream.output.Abandon();
    StopEncodersAfterAuthoring();
    ReleaseStreams();
    std::wstring failure = cancelled ? std::wstring() : FailureText();
    // A tool that failed on a full disk rarely says so: the disk's own state does.
    if (!failure.empty() && madeFolder) {
        const auto space = platform::FreeSpaceAt(platform::Narrow(dvdFolder));
        if (space && space->bytes < kFullDiskBytes)
            failure += L" The disk that holds " + dvdFolder + L" is full (no space left on device).";
    }
    // The reason also goes to the lines, so that the log keeps it.
    if (!failure.empty()) OnEncoderMessage(L"The compilation failed: " + failure);
    if (cancelled || !failure.empty()) RemoveUnfinishedFolder();
    compiling = false;
    if (failure.empty()) {
        Report(flag, text);
    } else {
        Report(0, failure);
    }
}

void SVDVDAuthor::StopEncodersAfterAuthoring() {
    using Clock = std::chrono::steady_clock;
    auto allFinished = [this] {
        for (auto& job : processes) {
            if (!job->Finished()) return false;
        }
        return true;
    };
    // An encoder may still be closing down after its last byte: give it time, so that its
    // own exit status is what decides.
    if (!cancelled) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kEncoderGraceMilliseconds);
        while (!allFinished() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Repeated, as a job whose turn just came may start its encoder after a first round.
    while (!allFinished()) {
        for (auto& job : processes) {
            if (!job->Finished()) job->Terminate();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto& job : processes) job->Wait();
}

void SVDVDAuthor::ReleaseStreams() {
    for (Stream& stream : streams) {
        stream.input.Abandon();
        stream.output.handle->Remove();
        stream.input.handle->Remove();
    }
}

std::wstring SVDVDAuthor::FailureText() {
    {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!stallFailure.empty()) return stallFailure;
        if (!streamFailure.empty()) return L"A stream could not be passed on: " + streamFailure + L".";
    }
    // Without the authoring tool no stream could be read: that comes before what the
    // encoders (the first starts at once) made of it.
    const platform::ChildExit tool = authoringJob.Outcome();
    if (!tool.started) return L"The authoring tool could not be started: " + authoringJob.program + StartErrorOf(tool) + L".";
    for (size_t i = 0; i < processes.size(); ++i) {
        SVFFMPEGProcess& job = *processes[i];
        // An encoder that ran ahead to a stream the tool never opened only lost its reader.
        if (!job.Started() || !StreamOpened(i)) continue;
        const platform::ChildExit exit = job.Outcome();
        if (!exit.started) return L"The encoder could not be started for " + Quoted(movies[i].fileName) + StartErrorOf(exit) + L".";
        if (!job.Terminated() && !exit.Succeeded()) {
            return L"Encoding " + Quoted(movies[i].fileName) + L" failed (" + ExitText(exit) + L")" + LastLineOf(job.OutputTail()) + L".";
        }
    }
    if (authoringJob.Stalled()) {
        return L"The authoring tool made no progress for " + StallSeconds() + L" and was stopped.";
    }
    if (!tool.Succeeded()) {
        return L"The authoring tool failed (" + ExitText(tool) + L")" + LastLineOf(authoringJob.OutputTail()) + L".";
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        if (!processes[i]->Started() || processes[i]->Terminated() || !StreamOpened(i)) {
            return L"The authoring tool ended before it had read " + Quoted(movies[i].fileName) + L".";
        }
    }
    const std::wstring menu = WithTrailingBackslash(dvdFolder) + L"VIDEO_TS/VIDEO_TS.IFO";
    if (!PathExists(menu)) return L"The DVD folder is not complete: " + menu + L" is missing.";
    return L"";
}

void SVDVDAuthor::RemoveUnfinishedFolder() {
    if (!madeFolder) return;
    madeFolder = false;
    std::vector<std::wstring> inputs;
    for (const SVDVDAuthorMovie& movie : movies) inputs.push_back(movie.fileName);
    const FolderRemoval removal = RemoveCompilationFolder(dvdFolder, inputs);
    OnEncoderMessage(removal.removed ? L"The unfinished folder " + dvdFolder + L" was removed." : removal.reason);
}

void SVDVDAuthor::Report(int flag, const std::wstring& text) {
    if (cancelled) {
        if (onCancelled) onCancelled(text);
    } else if (onFinished) {
        onFinished(flag, text);
    }
}

void SVDVDAuthor::ReleaseLastCompilation() {
    authoringJob.Wait();
    for (auto& job : processes) job->Wait();
    processes.clear();
    streams.clear();
    turns.reset();
    descriptionChannel.reset();
}

void SVDVDAuthor::OnMovieProgress(SVNode* movie, float seconds) {
    if (!onProgress) return;
    std::lock_guard<std::mutex> lock(progressMutex);
    for (size_t i = 0; i < movies.size(); ++i) {
        if (&movies[i] == movie) {
            movieProgress[i] = seconds;
            if (i < encodedSeconds.size()) encodedSeconds[i] = seconds;
            break;
        }
    }
    PublishProgress();
}

void SVDVDAuthor::OnMovieEncoded(SVNode* movie) {
    if (!onProgress) return;
    std::lock_guard<std::mutex> lock(progressMutex);
    for (size_t i = 0; i < movies.size(); ++i) {
        if (&movies[i] == movie) {
            movieProgress[i] = static_cast<float>(movies[i].duration);
            PublishProgress();
            return;
        }
    }
}

void SVDVDAuthor::PublishProgress() {
    float sum = 0.0f;
    for (float seconds : movieProgress) sum += seconds;
    onProgress(FloatBits(sum));
}

void SVDVDAuthor::OnEncoderMessage(const std::wstring& text) {
    if (onMessage) onMessage(text);
}

std::vector<float> SVDVDAuthor::EncodedSeconds() {
    std::lock_guard<std::mutex> lock(progressMutex);
    return encodedSeconds;
}
