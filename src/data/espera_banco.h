// The waits for a database another program holds: an open or a check tried again, and every
// statement of a connection, each shown and bounded as the data folder's wait is.
#pragma once

#include "base/espera.h"
#include "dbengine/database.h"

#include <functional>
#include <string>

namespace vendrix {

// What a wait for the database shows, and what it tells when it runs out: the holder may be any
// program, not only a calculation.
inline constexpr const char* TextoEsperaBanco = "Aguardando o banco de dados, em uso por outro programa...";
inline constexpr const char* TituloEsperaBanco = "Banco de Dados em Uso";
std::string TextoBancoEmUso(const std::string& arquivo);

// Runs `passo`, an open or a check of the database, again while another program holds the file
// (error 3045), waiting as the data folder is waited for (Aguardo): shown, bounded by aviso.Limite,
// told when it runs out, never taken for a damaged file. The failure that outlasts the wait, or any
// other, is raised.
void EsperaBancoLivre(const std::string& arquivo, const AvisoEspera& aviso, const std::function<void()>& passo);

// Every statement of `banco` that finds the file held by another program waits the same way, up to
// the limit `aviso` gives at the time, shown through its progress between two tries of the
// statement, never inside SQLite; a wait that runs out raises 3045 from the statement, and its
// caller says so (TextoBancoEmUso). A wait that ran out is not begun again before the connection's
// next commit or the user's next action.
void EsperaBancoOcupado(db::Database& banco, std::function<AvisoEspera()> aviso);

} // namespace vendrix
