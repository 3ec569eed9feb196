// Storing the form-work that the form-work screen is editing: its Elementos row, its derived sections,
// its length segments by model and its weight.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;
class TelaForma;

struct SegmentoForma {
    double Inicio, Fim;
    int SecaoIni, SecaoFim;
};

// The segments of a model from its measures M (indices 1..18) and, for the beams, the depth of its
// section 2 (V001) or 4 (V002, V003), with the first stretch of the span part of a beam and the
// lowered depth of a V002. Any other model code has no segments.
struct DisposicaoSegmentos {
    std::vector<SegmentoForma> Segmentos;
    std::optional<double> ComprimentoTrecho2;
    std::optional<double> AlturaRebaixada;
};
DisposicaoSegmentos DispoeSegmentosModelo(const std::string& codigoModelo, std::span<const double> M,
                                          double alturaSecao);

// The same from MedidasPeca, setting ComprimentoTrecho2 and, for V002, the lowered depth in
// DimensoesPeca.
std::vector<SegmentoForma> SegmentosDoModelo(Programa& ctx, const std::string& codigoModelo, double alturaSecao);

// Stores the form-work CodigoPecaAtual, whose TabElementos row stands in edit, from the screen's boxes,
// and withdraws the results when that changed the rows a run reads of a form-work a calculation names
// (FormaAntesDaEdicao), all in one transaction (or inside the caller's).
// Returns true when stored. A blank name, a measure out of range, a section without area or with a
// measure out of range (RecusaSecoesForma) or a form-work a calculation's run would refuse
// (VerificaForma) is refused with its message and the function returns false; any other failure is
// raised, for the command to put the screen back and tell it. Either way nothing is stored and the row
// is left in edit so the user can correct and confirm again.
// `antes` runs first inside the same transaction (the rename of an altered form-work).
bool GravaForma(Programa& ctx, TelaForma& tela, const std::function<void()>& antes = {});

// The same store without its own transaction and report: failures propagate to the caller.
// Returns false, after its message, for a store refused; what it wrote is then the caller's to undo.
bool GravaFormaDados(Programa& ctx, TelaForma& tela);


} // namespace vendrix
