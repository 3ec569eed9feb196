// Dimensions: the measured value, its text through the dimension style, and the explosion of a
// dimension into plain lines, arrow heads and a text, which the view draws, explode produces and
// the DXF and DWG writers store as the dimension's geometry block.
#pragma once

#include "cadengine/drawing.h"

#include <string>
#include <vector>

namespace vendrix::cadengine {

// Distance (linear kinds, drawing units) or angle (angular, degrees) the dimension measures.
double DimensionMeasurement(const DimensionGeom& dim);
// A value as the style writes it (decimals, rounding, zero suppression, the program's separator).
std::string FormatDimensionValue(const DimStyle& style, double value, bool angular);
// The ends of a linear dimension's line, facing measured points 0 and 1.
void DimensionLineEnds(const DimensionGeom& dim, Point& first, Point& second);
// The text shown: the fixed text when one was put, else the formatted measurement.
std::string DimensionText(const DimensionGeom& dim);
// Where the text stands (its middle) when drawn.
Point DimensionTextPoint(const Drawing& d, const DimensionGeom& dim);

// The parts of a dimension in drawing coordinates: entities that belong to no drawing, with the
// dimension's layer and line type, colours from the style's slots (by block resolves to the
// dimension's own colour) and identifiers 0.
std::vector<Entity> DimensionParts(const Drawing& d, const Entity& dim);

} // namespace vendrix::cadengine
