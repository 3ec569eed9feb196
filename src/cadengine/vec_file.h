// The native drawing file (".vec"): our own versioned binary format that keeps a drawing exactly:
// tables, blocks, entities with their identifiers, current settings. A file that is not one, is
// cut short or is damaged raises a clear error; nothing is trusted before it is checked.
#pragma once

#include "base/erro.h"
#include "cadengine/drawing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vendrix::cadengine {

// 2: dimensions keep the direction they measure along. Files of version 1 are still read.
inline constexpr std::uint16_t kVecVersion = 2;

// A sound drawing more than the drawing window shows in time (WhyTooHeavyToShow): refused when read,
// and refused before a save, so that no file of ours is one we cannot open. Not a damaged file.
class DrawingTooHeavy : public ErroExecucao {
public:
    using ErroExecucao::ErroExecucao;
};

std::vector<std::uint8_t> EncodeVec(const Drawing& d);
// CRC-32 of the body, as the header holds it.
std::uint32_t VecChecksum(const std::uint8_t* data, std::size_t n);
// Purges the drawing and fills it. Throws ErroExecucao 3049 (damaged or foreign file) with a
// description, or DrawingTooHeavy; the drawing then holds what was read so far, so callers read
// into a fresh one.
void DecodeVec(const std::vector<std::uint8_t>& bytes, Drawing& d);

// Throw ErroExecucao: 3024 when the file is missing, 3043 when it cannot be written, 3049 when damaged;
// DrawingTooHeavy, before anything is written, for a drawing the reader would refuse.
void WriteVecFile(const Drawing& d, const std::string& path);
void ReadVecFile(const std::string& path, Drawing& d);

} // namespace vendrix::cadengine
