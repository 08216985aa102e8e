#pragma once
#include <cstdint>

// The three choices of a disc, by name. The settings keep them as 8-bit fields (videoFormat,
// screenFormat, quality) with these numbers, which are also the places of the window's list
// items; this header is their one conversion.
enum class TvStandard : uint8_t { automatic = 0, pal = 1, ntsc = 2 };
enum class ScreenFormat : uint8_t { automatic = 0, narrow4x3 = 1, wide16x9 = 2 };
enum class Quality : uint8_t { high = 0, standard = 1, low = 2 };

constexpr uint8_t Field(TvStandard value) { return static_cast<uint8_t>(value); }
constexpr uint8_t Field(ScreenFormat value) { return static_cast<uint8_t>(value); }
constexpr uint8_t Field(Quality value) { return static_cast<uint8_t>(value); }

// A field's choice; a number that means nothing reads as automatic (high for the quality).
constexpr TvStandard TvStandardOf(uint8_t field) {
    return field == Field(TvStandard::pal) ? TvStandard::pal : field == Field(TvStandard::ntsc) ? TvStandard::ntsc : TvStandard::automatic;
}
constexpr ScreenFormat ScreenFormatOf(uint8_t field) {
    return field == Field(ScreenFormat::narrow4x3)  ? ScreenFormat::narrow4x3
           : field == Field(ScreenFormat::wide16x9) ? ScreenFormat::wide16x9
                                                    : ScreenFormat::automatic;
}
constexpr Quality QualityOf(uint8_t field) {
    return field == Field(Quality::standard) ? Quality::standard : field == Field(Quality::low) ? Quality::low : Quality::high;
}
