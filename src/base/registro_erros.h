// The error reporter: appends an entry to Dados/Erros.txt, plays the error sound and shows the
// critical box "Tratamento de Erros" (which says so when the entry could not be written). A disk error is no fault of the program: it plays the sound and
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
// Appends one entry (creating the file with its header line when nothing stands at its name). The log
// follows the rule of every file of the data folder: a link there, or anything but a plain file, is
// never followed nor written through, so no file outside the folder gains a line; a log that is one of
// several names of one file is replaced rather than written in place, so the other names keep their
// content. Returns what kept
// the entry from the log, in words the box adds to its message (TextoRegistroImproprio, or the disk's
// refusal with its cause); empty when it was written, or when there is no data folder to hold it.
std::string GravaRegistroErro(const std::string& caminhoPrograma, const std::string& linhas);
// The words for a log that stands as a link or anything but a plain file.
std::string TextoRegistroImproprio(const std::string& caminho);

// "dd-mmmm-yyyy" with the month's full Portuguese name.
std::string DataPorExtenso(const std::tm& quando);

} // namespace vendrix
