// Questions asked of a drawing: extents, distance from a point to an entity, the entity under a
// point, selection by distance. Inserts are measured through their block, texts by their box.
#pragma once

#include "cadengine/drawing.h"

#include <array>

namespace vendrix::cadengine {

// Box of one entity in drawing coordinates (inserts with every copy of their block).
Box EntityExtents(const Drawing& d, const Entity& e);
// Box of every model-space entity that is not erased; empty for an empty drawing.
Box DrawingExtents(const Drawing& d);
// Shortest distance from p to what the entity draws (0 inside a filled hatch, a solid or a text box).
double DistanceToEntity(const Drawing& d, const Entity& e, Point p);
// The model-space entity under p within tol (the nearest; the newest on a tie); null if none.
// A point on any part of an insert gives the insert.
Entity* PickEntity(const Drawing& d, Point p, double tol);
// Adds to the selection every model-space entity within dist of p (an insert also by its
// insertion point), in creation order.
void SelectByDistance(Drawing& d, Point p, double dist);
// The four corners of a text's box, anchored by its alignment.
std::array<Point, 4> TextBox(const Drawing& d, const TextGeom& t);

} // namespace vendrix::cadengine
