// Kept for a member file that still includes this name: what was left here
// is spring_peak.h. Remove once no file includes it.
#pragma once

#include "component/templates/spring_peak.h"
