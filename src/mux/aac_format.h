// The AAC track's sample rate and channel layout, chosen from the source's.
#pragma once

#include <array>

#include "mux/channel_layout.h"

namespace mux {

// The sampling rates AAC can signal, highest first.
inline constexpr std::array<int, 13> kAacRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                   22050, 16000, 12000, 11025, 8000,  7350};

// The source rate when AAC has it, else the nearest AAC rate; a tie goes to
// the higher one (46050 lies 1950 from 44100 and 48000 and gives 48000).
int aac_rate(int source_rate);

// Mono for fewer than two source channels, stereo otherwise (more channels are
// folded by the resampler).
Layout aac_layout(const Layout& source);

}  // namespace mux
