// The error reporter: appends an entry to Dados/Erros.txt, plays the error sound and shows the
// critical box "Tratamento de Erros". A disk error is no fault of the program: it plays the sound and
// says what the disk did and that nothing was stored, with no entry and no box. It never raises.
#pragma once

#include "base/contexto.h"

#include <ctime>
#include <string>

namespace vendrix {

void TrataErro(ContextoBase& ctx, const std::string& rotina, const std::string& descricao, long numero);

// The pieces, apart for tests: the eight log lines and the text of the box.
std::string LinhasRegistroErro(const std::string& rotina, const std::string& descricao, long numero,
                               const std::tm& quando);
std::string TextoMensagemErro(const std::string& rotina, const std::string& descricao, long numero);
// Appends one entry (creating the file with its header line when missing); false when it could not.
bool GravaRegistroErro(const std::string& caminhoPrograma, const std::string& linhas);

// "dd-mmmm-yyyy" with the month's full Portuguese name.
std::string DataPorExtenso(const std::tm& quando);

} // namespace vendrix
