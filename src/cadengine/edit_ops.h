// Edits of entities and of the selection: copy, move, mirror, rotate, trim and extend against the
// registered cutting edges, explode and join. The model-level home of these operations; the
// engine calls are thin wrappers over them.
#pragma once

#include "cadengine/drawing.h"

#include <vector>

namespace vendrix::cadengine {

Entity& CopyEntity(Drawing& d, const Entity& e);
void MoveEntity(Entity& e, Point delta);
void MirrorEntity(Entity& e, Point p1, Point p2);
void RotateEntity(Entity& e, Point centre, double angle);

// Removes the piece of a line or polyline that holds `pick`, bounded by the nearest crossings with
// the registered edges on each side (or the entity's own end). With no edge crossing nothing is
// removed. One remaining piece keeps the entity; when the removed piece lay inside, the piece that
// holds the first vertex keeps it and the other becomes a new entity. The entity that is kept is
// put last in the walk (keeping its identifier) and the new piece after it. The edges are
// forgotten. Returns whether anything was removed.
bool TrimEntity(Drawing& d, Entity& e, Point pick);

// Prolongs the end of a line or polyline nearer `pick` along its end segment to the nearest
// crossing with a registered edge (not the point it stands on); the entity goes last in the walk.
// The edges are forgotten. Returns whether it was extended.
bool ExtendEntity(Drawing& d, Entity& e, Point pick);

// Replaces each selected entity by its parts, which take new identifiers in order: a multiline by
// one polyline per element (line 0 first; a closed one repeats its first vertex at the end), a
// polyline by one line per segment (a closed one's closing segment last), an insert by its block's
// entities (every copy), a dimension by its lines, arrows and text. Parts keep the layer, line
// type, user data and colour. Texts, lines, circles, arcs, hatches and solids stay. The selection
// is emptied. Returns the new entities.
std::vector<Entity*> ExplodeSelection(Drawing& d);

// Joins the selected lines and open polylines whose ends meet within tol into one new polyline
// (properties of the first selected piece): the chain starts with the first selected piece and
// grows at its tail; when nothing meets the tail but something meets the head, the chain is
// reversed and goes on. Joined pieces are erased; the selection is emptied. Null when nothing
// could be joined.
Entity* JoinSelection(Drawing& d, double tol);

void MirrorSelection(Drawing& d, Point p1, Point p2);
void RotateSelection(Drawing& d, Point centre, double angle);

// The parts an entity stands for, as new geometry in drawing coordinates (used by explode, by
// the files and by renderers that do not draw inserts and multilines themselves).
std::vector<Geometry> MultilinePaths(const MlineGeom& m);

} // namespace vendrix::cadengine
