// The tool modes: which tools each screen and edit state turns on or off.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vendrix::shell {

class RegistroFerramentas;

struct AjusteFerramenta {
    QString Id;
    char Flag; // 'A' or 'B'
    bool Valor;
};

// The flags a mode sets; empty for a text that names no mode.
std::vector<AjusteFerramenta> AjustesDoModo(const QString& modo);

// Sets the tool flags of the mode ("Inicial", "Formas Pilares", "Formas Vigas", "Bitolas",
// "Dimensionamento", "Inserir", "Alterar", "Gravar", "Cancelar", compared exactly); a text that names no mode changes nothing.
void HabilitarFerramentas(RegistroFerramentas& ferramentas, const QString& modo);

} // namespace vendrix::shell
