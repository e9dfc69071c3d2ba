// The kit's front door: what a template member (a pack's member, a stand-alone
// template) may use, and the one header it includes. The rest of kit/ is the
// kit's own (the per-line facts, the cull of what the frame does not show,
// the rest frame).
//
//   The line and its settings  kit.h: the frame's aspect class, sizes and
//                              margins, the centred line block, entrance, exit
//                              and beat timing, configuration reads, the base
//                              settings, the section label.
//   Fit and room               fit.h (the layout every line goes through),
//                              motion_room.h (the room letters that move
//                              alone take; the line opened keeping it),
//                              motion_reach.h (a letter's reach in flight),
//                              glyph_ink.h (a glyph's ink at rest, the
//                              letter a mark rides on),
//                              block_motion.h (the whole line moved as one),
//                              rows_clear.h (how far rows are from
//                              clearing each other's ink), rows_apart.h
//                              (rows set apart for what a member draws
//                              between them),
//                              scales_inside.h, safe_area.h, set_size.h,
//                              spring_peak.h.
//   Reveal                     reveal.h (the one reveal rule, in reading
//                              order), line_poses.h, arriving_beneath.h,
//                              in_flight.h.
//   The reader's units         letters.h (the reader's letters and the line
//                              breaker's ends in the text), words.h,
//                              reading_order.h,
//                              moving_pieces.h (the pieces a reader reads as
//                              one: a letter with its marks, a joined word;
//                              `find_pieces` names which), posed_in_pieces.h,
//                              stacked_pieces.h, tracked_words.h.
//   The gap keeper             gaps.h: `keep_gaps` with a named preset; its
//                              cases (ink_apart.h, words_apart.h,
//                              neighbours_near.h, read_letters_near.h) are
//                              not called on their own.
//   Devices                    device_fit.h (rules, rings, cards, bars drawn
//                              inside the safe area), device_motion.h,
//                              padding.h, words_box.h, clear_of_ink.h.
//   Entering from outside      entering.h: a member whose description asks
//                              for its letters to come in from past the frame.
#pragma once

#include "component/templates/kit/arriving_beneath.h"
#include "component/templates/kit/block_motion.h"
#include "component/templates/kit/clear_of_ink.h"
#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/device_motion.h"
#include "component/templates/kit/entering.h"
#include "component/templates/kit/gaps.h"
#include "component/templates/kit/glyph_ink.h"
#include "component/templates/kit/in_flight.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/letters.h"
#include "component/templates/kit/line_poses.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/motion_room.h"
#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/padding.h"
#include "component/templates/kit/posed_in_pieces.h"
#include "component/templates/kit/reading_order.h"
#include "component/templates/kit/rows_apart.h"
#include "component/templates/kit/rows_clear.h"
#include "component/templates/kit/safe_area.h"
#include "component/templates/kit/scales_inside.h"
#include "component/templates/kit/set_size.h"
#include "component/templates/kit/spring_peak.h"
#include "component/templates/kit/stacked_pieces.h"
#include "component/templates/kit/tracked_words.h"
#include "component/templates/kit/words.h"
#include "component/templates/kit/words_box.h"
