// Sections shared by the file layouts: header variables, classes and the object map, each with
// its sentinels and CRC.
#pragma once

#include "cadengine/dwg/dwg_drawing.h"
#include "cadengine/dwg/object_plan.h"
#include "cadengine/dwg/object_writers.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vendrix::cadengine::dwg {

using Sentinel = std::uint8_t[16];
extern const Sentinel kFileHeaderEnd;
extern const Sentinel kHeaderStart, kHeaderEnd;
extern const Sentinel kClassesStart, kClassesEnd;

void AppendSentinel(std::vector<std::uint8_t>& out, const Sentinel& s);
void AppendLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes);

std::vector<std::uint8_t> HeaderSection(const ObjectPlan& p, const DwgDrawing& d);
std::vector<std::uint8_t> ClassesSection(const ObjectPlan& p);
// Bookkeeping of the object stream: how many objects, where they start.
std::vector<std::uint8_t> ObjFreeSpaceSection(std::size_t objectCount, std::size_t objectsAt, DwgDate saved);
// The template section: no description, metric measurement (the drawings are in centimetres).
std::vector<std::uint8_t> TemplateSection();
// Version numbers, save counts and dates a reader checks before the drawing itself.
std::vector<std::uint8_t> AuxHeaderSection(const ObjectPlan& p);
// The objects section of 2004 and later: a mark, then the objects. `map` gets each handle with
// its offset in the section, sorted by handle.
std::vector<std::uint8_t> ObjectsSection(const ObjectList& objects, std::vector<std::pair<std::uint64_t, std::uint64_t>>& map);
// Handle and offset pairs, sorted by handle.
std::vector<std::uint8_t> ObjectMap(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries);

} // namespace vendrix::cadengine::dwg
