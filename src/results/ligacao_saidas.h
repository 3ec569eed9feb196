// The result tables and the report plugged into the result panel: the panel makes them when their
// tools are pressed and prints them through the print tool.
#pragma once

namespace vendrix {

class Capa;

void LigaSaidas(Capa& capa);

} // namespace vendrix
