// Documentary pack: the restrained grammar of documentary film for spoken
// lines. Title cards with thin rules, a kicker, a dateline, a case-file
// border, a chapter marker that fills over the line, a closing band, a slow
// push-in, hard-cut step reveals, word-by-word fades and a dim interview
// caption; each draws one centred text block and at most a few accents.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_docu {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_docu
