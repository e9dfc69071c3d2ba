// Auto-timing through the alignment service.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "align/app_handle.h"
#include "align/pin_sections.h"
#include "app/host.h"
#include "model/records.h"

namespace app {

using align::pin_sections;

// The alignment client's view of the host: folders and events to the page.
align::AppHandle align_handle(Host& host);

}  // namespace app
