// The data folder the start-up's fuzz target lays out from each input, shared with the program that
// writes its seeds: the pages the header counts are the database, what follows them a log beside it;
// the input's length adds a kept original or a kept log a former repair left; and a byte of the
// header the engine never reads may turn the folder into the one a repair stopped between its two
// renames leaves (its original under a kept name, its rebuilt copy beside it, nothing at the path).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace vendrix::teste {

inline constexpr const char* BancoDaPartida = "Dezavaza.mdb";

// Byte 72 of the header (reserved, never read by the engine) chooses, by its value modulo
// FormasDaDisposicao, how a stopped repair is laid out; it is written as zero into the original.
inline constexpr std::size_t ByteDaDisposicao = 72;
enum class FormaDaDisposicao {
    SemReparo = 0,           // the file found at the path, as the input gives it
    RelatorioDoReparo = 1,   // the copy carries the report its repair wrote
    RelatorioDaEntrada = 2,  // the copy's report rows are the input's bytes past the pages (lines of
                             // Tipo, Nome and Objeto split by tabs); none when there are none
    CopiaAntiga = 3,         // a copy of an earlier version: no report table, no original named
    CopiaDanificada = 4,     // the copy's last page zeroed: the original goes back
};
inline constexpr unsigned FormasDaDisposicao = 5;

struct Disposicao {
    std::map<std::string, std::string> arquivos; // name in the data folder → content
    // For a stopped repair: the kept original's name and the rebuilt copy's; empty otherwise.
    std::string original;
    std::string copia;
};

// The folder `bytes` describes. A stopped repair is made by the program's own repair, run on the
// input's file in `rascunho` (emptied, then removed) and stopped by hand after its renames; an input
// whose file the repair does not rebuild is laid out as found.
Disposicao DispoePasta(const std::string& bytes, const std::filesystem::path& rascunho);

// Writes `arquivos` into `pasta`.
void EscrevePasta(const std::filesystem::path& pasta, const std::map<std::string, std::string>& arquivos);

} // namespace vendrix::teste
