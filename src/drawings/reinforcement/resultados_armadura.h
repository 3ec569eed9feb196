// The two result files the reinforcement drawings read: the design of the 39 stations
// (gal_calculo.dad, 39 records of 166 bytes) and the runs of extra bars (gal_armadura.dad, records of
// 30 bytes). Both are read only, never created; a file that is not the current calculation's whole
// file, is not of a size the calculation writes or holds values the drawings cannot work from raises
// ErroSemResultados, with why.
#pragma once

#include "data/arquivos_resultado.h"
#include "data/calculo_atual.h"
#include "drawings/reinforcement/contexto_armadura.h"
#include "engine/detalhamento.h"
#include "engine/registros_projeto.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vendrix {

inline constexpr int EstacoesArmadura = EstacoesDetalhamento;

std::vector<RegistroCalculo> LeCalculoArmadura(const LeituraResultados& leitura);
std::vector<RegistroArmadura> LeRegistrosArmadura(const LeituraResultados& leitura);
// The runs of one piece (0 column, 1 beam), in file order. A run the layout of ctx's calculation would
// not have written (TrechoEscrito, the rule the bar list reads by) raises ErroSemResultados.
std::vector<TrechoArmadura> TrechosDaPeca(const std::vector<RegistroArmadura>& registros, std::int16_t peca,
                                          Programa& ctx);

} // namespace vendrix
