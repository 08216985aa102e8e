#pragma once
#include <string>

// Generated stand-ins for the videos people bring, each made so that what matters on the disc
// can be measured: flashes and beeps at the same instants, a circle, white and grey patches,
// woven fields, uneven rates, sound layouts. All made by the real ffmpeg; false when it failed.
namespace clips {

// A white flash and a 1 kHz beep of 40 ms every 2 s, from 0 s, at `rate` frames a second.
bool FlashAndBeep(const std::string& path, const std::string& rate, int sampleRate, double seconds);
// A portrait phone clip: a white circle with a grey band across the top of the 360x640
// picture, stored turned a quarter the other way with the display turn in the metadata.
bool Portrait(const std::string& path);
// White, mid-grey and red thirds (white left, grey from x 400 to 880 of 1280). transfer:
// "bt709" (SDR), "smpte2084" (PQ) or "arib-std-b67" (HLG), the HDR ones 10-bit HEVC in
// BT.2020 with SDR white at HDR's reference white.
bool Patches(const std::string& path, const std::string& transfer);
// A DV camcorder tape: PAL 720x576, woven bottom field first from 50 moving pictures a second.
bool DvTape(const std::string& path, double seconds);
// A 1080i50 camcorder clip, H.264 coded interlaced top field first.
bool Interlaced1080(const std::string& path, double seconds);
// A phone clip whose rate changes from 30 to 24 frames a second half-way.
bool MixedRate(const std::string& path);
// A clip with sound of `channels` channels (1, 2 or 6).
bool SoundLayout(const std::string& path, int channels, double seconds);

}  // namespace clips
