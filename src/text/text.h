// Everything components use to set type.
#pragma once

#include "text/draw.h"
#include "text/font_ctx.h"
#include "text/layout.h"
#include "text/placed_glyphs.h"
#include "text/shared_layout.h"
