// The calculation run without a window (vendrix-calc): a stored calculation of a program folder's
// database calculated end to end, its messages and a short summary written as text.
#pragma once

#include "data/trava_dados.h"
#include "engine/etapas_projeto.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <ostream>
#include <string>
#include <vector>

namespace vendrix {

inline constexpr int SaidaSemErro = 0;      // the calculation ended without ErroCalculo
inline constexpr int SaidaErroCalculo = 1;  // it ended with ErroCalculo, or a run-time failure stopped it
inline constexpr int SaidaUsoInvalido = 2;  // bad argument, no database or a damaged one, one that holds
                                            // triggers or views or that cannot be opened safely or whose
                                            // Padrao has no row, a lock file that is a link, no such calculation, a calculation with
                                            // an empty or non-finite input or a form-work without sections
                                            // or segments its model lays: nothing done
inline constexpr int SaidaPastaEmUso = 3;   // another calculation held the data folder, or another program
                                            // the database (at its open or a write of the run), past the
                                            // wait, or replaced the database file under the run
inline constexpr int SaidaErroDisco = 4;    // the disk refused a read or a write (full, or an input/output
                                            // error) or a look at the data folder, its lock file or the
                                            // database, or the folder's file system keeps no locks, at the
                                            // database's open or in any step of the run

// The rows a run reads, opened in ctx's recordsets: TabCalculos holds calculation `codigo` alone,
// TabElementos and TabSecoes its two form-works and their sections, TabFerragem the gauges by Bitola,
// TabPadrao the defaults; TabSegmentos stays closed (the run reads segments by form-work). Raises
// 3021 when there is no such calculation.
struct Programa;
void AbreTabelasDoCalculo(Programa& ctx, std::int32_t codigo);

// `argumentos` without the program name: [--pasta DIR] [--codigo N] [--aceita-deformacao].
// `pastaPadrao` is the program folder when --pasta is not given. The calculation is the one of code
// N, else Padrao's UltimoCalculo, else the first by name and work. The deflection question is
// answered No unless --aceita-deformacao. Messages and summary go to `saida`; a failure that stops
// everything goes to `erros` as one line. The database is checked as the program's start-up checks
// it, and a damaged one is refused before anything is written. The run holds the data folder's lock
// from before that check to its summary, waiting for it up to `esperaTrava`; a database another
// program holds is waited for as long, busy and not unfit. Returns one of the exit codes above.
int ExecutaCalculoSemJanela(const std::vector<std::string>& argumentos, const std::string& pastaPadrao,
                            std::ostream& saida, std::ostream& erros, const EtapasProjeto& etapas = {},
                            std::chrono::milliseconds esperaTrava = EsperaTravaPadrao);

// A failure of no kind of the program's own, in words: an allocation that failed is said so, not by
// the library's name for it; `iniciado`: the run had begun, so nothing is said of what was kept.
std::string TextoDaFalha(const std::exception& e, bool iniciado);

} // namespace vendrix
