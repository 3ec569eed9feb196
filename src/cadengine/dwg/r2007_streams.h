// From 2007 on, the texts of an object (and of the header variables and classes) go in a string
// stream after its data, and its handles in a stream of their own after that.
#pragma once

#include "cadengine/dwg/bit_stream.h"

namespace vendrix::cadengine::dwg {

// Appends the string stream, its size in bits (two shorts when it needs more than 15 bits) and
// the bit that says whether there is one.
void AppendStringStream(BitWriter& data, const BitWriter& strings);

// The body of the header variables or classes section: RL size in bits of what follows up to
// the handles (the size included), data with the string stream, then the handles.
BitWriter SectionStreams(const BitWriter& data, const BitWriter& strings, const BitWriter& handles);

} // namespace vendrix::cadengine::dwg
