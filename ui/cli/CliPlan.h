#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/Vidorra.h"
#include "ui/cli/CliOptions.h"

// What a run is about to do, shown before any work so the user can stop it: the files, the
// formats, the size on the disc, where the disc goes and what happens afterwards.
struct CliPlan {
    struct File {
        std::wstring path;
        double seconds = 0;
        int width = 0, height = 0;
        float aspect = 0;
        int rateNum = 0, rateDen = 0;
        uint64_t bytes = 0;
        std::wstring problem;  // why it is no video for a disc; empty when it is one
    };
    std::string command;  // compile or burn
    std::vector<File> files;
    std::wstring folder;  // the working folder, or the folder to burn
    std::string tv, format;
    bool tvAutomatic = false, formatAutomatic = false;
    int64_t videoRate = 0;  // bits a second; a compilation only
    int frameWidth = 720;   // 352: the half-width frame, for a long compilation
    int frameHeight = 576;
    std::wstring refusal;        // why the compilation cannot make one disc; empty when it can
    uint64_t discBytes = 0;      // estimated for a compilation, measured for a folder
    uint64_t capacityBytes = 0;  // of the disc in the burner, or of a single-layer DVD
    std::string target;          // "disc", "image" or "folder"
    std::string burner, disc;    // when burning
    std::wstring iso;
    std::wstring label;
    bool removeFolder = false;
    bool eject = false;
};

// A single-layer DVD (2,298,496 sectors), when no disc says what it holds.
constexpr uint64_t kSingleLayerBytes = 2298496ULL * 2048;

// "4.71 GB", "512 MB".
std::string SizeText(uint64_t bytes);

// The plan of a compilation of the application object's movies with its settings.
CliPlan CompilePlan(Vidorra& vidorra, const CliOptions& options, const std::wstring& folder);
std::string PlanText(const CliPlan& plan);
