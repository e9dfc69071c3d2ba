// The export's backdrop: attached to a composition as the Part of the
// export pipeline that draws on one thread does, or, for a clip drawn by
// several workers, decoded once in order by a shared feeder.
#pragma once

#include <filesystem>
#include <memory>

#include "backdrop/decoder.h"
#include "backdrop/feeder.h"
#include "backdrop/still.h"
#include "engine/composition.h"
#include "export/settings.h"
#include "util/result.h"

namespace exporter {

// The settings name a backdrop and a file exists there.
bool has_backdrop_file(const ExportSettings& settings);

// The clip decoder an export draws from. Error context: "opening backdrop video".
util::Result<backdrop::BackdropDecoder> open_export_backdrop_video(const engine::Composition& comp,
                                                                   const std::filesystem::path& path);

// The still an export draws from: decoded once, at the size the frame needs,
// and shared by every worker (copies share its pixels); its decoder limited
// and measured as StaticBackdrop::open does. Error context: "opening
// backdrop image".
util::Result<backdrop::StaticBackdrop> open_export_still(const engine::Composition& comp,
                                                        const std::filesystem::path& path,
                                                        std::uint64_t memory_limit = ff::PictureCount::kNoLimit,
                                                        std::uint64_t* decoder_bytes = nullptr);

// Attaches the still (its pixels shared) as the composition's backdrop.
void attach_still(engine::Composition& comp, const backdrop::StaticBackdrop& still);

// Attaches a worker's view of the shared feeder as the composition's backdrop.
void attach_fed_backdrop(engine::Composition& comp, std::shared_ptr<backdrop::BackdropFeeder> feeder);

}  // namespace exporter
