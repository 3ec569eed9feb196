// Engine calls of the Qt side, over the current engine like the others (cadengine/cad_api.h).
#pragma once

#include "cadengine/cad_api.h"

#include <string>

class QWidget;

namespace vendrix {

// The widget of an engine window; null when the window is unknown or no Qt view is plugged in.
QWidget* CadWndWidget(CadHandle window);
// Writes a PNG of width x height pixels showing the drawing zoomed to its extents; 1 when written.
int CadRenderPng(CadHandle drawing, const std::string& path, int width, int height);

} // namespace vendrix
