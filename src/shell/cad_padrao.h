// The CAD engine as the shell uses it: the engine-wide defaults set when the main window loads, the
// DWG writer installed at start-up, and the writer of the Save As of a drawing.
#pragma once

#include "shell/gravacao_desenho.h"

#include <cstdint>
#include <string>

namespace vendrix::shell {

// Plugs the DWG writer and the drawing windows into the engine, once, before any drawing is made.
void PreparaMotorCad();

// Colours, parameters, message title, text quality, drawing check step, the two context menus and
// the default font (the event handlers are registered by the drawing layer).
void ConfiguraCadPadrao(const std::string& caminhoPrograma);

// Writes the drawing `desenhoSelecionado` names at the moment of the save, after telling the engine
// the version of the chosen file type.
GravadorDesenho GravadorCad(const std::int32_t& desenhoSelecionado);

} // namespace vendrix::shell
