// The one check of what a calculation's run reads, made on the stored rows as values before anything
// is worked out from them: the run refuses what the calculation screen, the form-work editor and the
// gauge editor would not have stored, and the form-work editor checks the form-work it stores with the
// same rules, so the two never disagree. It reads and writes nothing of the program state.
#pragma once

#include "data/calculo_atual.h"
#include "data/faixas_calculo.h"
#include "data/linhas_calculo.h"

#include <optional>
#include <string>

namespace vendrix {

struct RecusaLinha {
    std::string Descricao; // what is wrong, naming the column and its row
    std::string Corrija;   // what to mend: "o cálculo", "a fôrma \"V 20\"", "a bitola de 8 mm", ...
    bool ForaDoIntervalo = false; // a form-work measure or position beyond what a form-work takes
    // The calculation screen's own check that refused it, as the screen says it before a save.
    std::optional<FalhaValidacao> Validacao{};
    // A section the program cannot compute: Descricao says it whole, with the form-work to alter.
    bool SecaoSemArea = false;
    // What to do instead of correcting a value ("cadastre as seções dela ..."), when set.
    std::string Remedio{};
};

// The rows of a form-work as the run reads them: every measure of its Elementos row, every segment,
// the number of every section and the rest of each section the run looks up (those the segments name
// and the one that gives a beam its reach; of a number stored twice, the first row), each a number,
// the measures and positions within what a form-work takes (MedidaNoIntervalo), and each of those
// sections one the form-work store takes, with area and centroid (RecusaMedidasSecao), a measure
// without value named as such.
std::optional<RecusaLinha> VerificaForma(const FormaLida& forma);

// The stored calculation: every number column of its Calculos row the run reads (not Marca, nor
// TiranteArea, which follows the catalogue; the tie-rod columns only for a shed with tie rod) a finite
// number and Estrutura one of the four types; its form-works as above; the area of each gauge it uses
// a number a bar of that gauge can have; then, from the row's values, every check the calculation
// screen makes before a save, against the same form-works and catalogue, with its message.
std::optional<RecusaLinha> VerificaLinhasCalculo(const LinhasCalculo& linhas);

// The members of a calculation about to run (which may have been loaded from the row and left as the
// screen holds them): each a finite number, the form-works of `linhas` as above, the gauges it uses
// and the screen's checks against those form-works and the catalogue of `linhas`, the span at the
// frame's slope (AnguloDoPortico). `linhas` holds the form-works the members name, which the run
// reads, whatever the stored row names.
std::optional<RecusaLinha> VerificaCalculoEmMemoria(const LinhasCalculo& linhas, const CalculoAtualDados& c);

// "Cálculo recusado: ..." as the run reports a refusal; a section the program cannot compute as
// "A fôrma "Pilar 8m" tem a seção S01 sem área (H = 0): altere a fôrma antes de calcular.".
std::string TextoRecusaCalculo(const RecusaLinha& r);
// "Esta fôrma não será gravada! ..." as the form-work editor reports it.
std::string TextoRecusaForma(const RecusaLinha& r);

} // namespace vendrix
