// Pictures of drawings without a window: the drawing zoomed to its extents on an image of a given
// size, on the engine's background colour, as the window would show it.
#pragma once

#include "cadengine/engine.h"
#include "cadengine/view/view_transform.h"

#include <QImage>

#include <string>

namespace vendrix::cadengine {

// The view a window of that size shows after a zoom to extents.
ViewTransform ExtentsView(const Engine& e, const Drawing& d, int width, int height);
QImage RenderDrawingImage(const Engine& e, const Drawing& d, const ViewTransform& view);
QImage RenderDrawingImage(const Engine& e, const Drawing& d, int width, int height);
// False when the file cannot be written.
bool SaveDrawingPng(const Engine& e, const Drawing& d, const std::string& path, int width, int height);

} // namespace vendrix::cadengine
