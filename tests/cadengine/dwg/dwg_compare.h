// Comparison of DWG drawing descriptions for the tests: what was written against what the reader
// found, every field the reader restores, reported as GoogleTest failures naming the entity.
#pragma once

#include "cadengine/dwg/dwg_drawing.h"

#include <string>
#include <vector>

namespace vendrix::cadengine::dwg::testing {

void ExpectSame(const Xy& a, const Xy& b, const std::string& what);
void ExpectSameEntity(const DwgEntity& w, const DwgEntity& r, const std::string& where);
void ExpectSameEntities(const std::vector<DwgEntity>& w, const std::vector<DwgEntity>& r, const std::string& where);

} // namespace vendrix::cadengine::dwg::testing
