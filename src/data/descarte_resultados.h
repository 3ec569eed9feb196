// Withdrawing the results: the one way the program stops calling the result files a calculation's
// results, for a run that starts, a calculation stored or shown, a stored edit of anything the run
// reads (a form-work, a gauge of the catalogue) and a gauge change not yet kept; vouching again for
// files put back or for such a gauge change once its gauges are stored; and what an edit must compare
// to know whether it changed anything a run reads.
#pragma once

#include "data/arquivos_resultado.h"
#include "data/calculo_atual.h"
#include "data/linhas_calculo.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace vendrix {

struct Programa;

struct DescarteResultados {
    // Padrao's UltimoCalculo becomes this calculation, in the same write.
    std::optional<std::int32_t> UltimoCalculo{};
    // Withdraws only when nothing in the database names another calculation than this one (neither
    // Padrao's UltimoCalculo nor what vouches for the files): results of another calculation that
    // took the folder meanwhile stay its own.
    std::optional<std::int32_t> SoDoCalculo{};
    // Further writes of the caller (the defaults a store rewrites), in the same transaction.
    std::function<void()> Grava{};
};

// In one transaction (the caller's when one is open): nothing vouches for the result files any more
// (ResultadosGravados withdrawn), Padrao's CalculoEfetuado is False, and with `d` UltimoCalculo and
// the caller's writes; CalculoEfetuado False in memory in every case. Outside a transaction it is committed, and so
// on the disk, before it returns, so the database never vouches after a restart for results it has
// stopped standing behind. A database that already says all of it is not written. False, with
// nothing written, when SoDoCalculo finds another calculation named. A failed write raises and leaves
// the database as it was.
bool DescartaResultados(Programa& ctx, const DescarteResultados& d = {});

// The gauge change not yet kept (EstadoCalculo::MudancaBitolaPendente) vouched for again, now that the
// gauges it was designed with are CalculoAtual's and stored: in one transaction (the caller's when
// one is open, where the gauges are written), its record becomes what the database vouches for and
// Padrao's CalculoEfetuado its run's verdict. Nothing is vouched for, and false returned, when there is
// none for these gauges and this calculation, when the database names another calculation or
// vouches for other files, or when a file the change wrote is no longer the one it wrote (this
// calculation's results are then withdrawn in that transaction, and `alterado`, when given, takes
// that ErroArquivoAlterado for the caller to say). The pending change is dropped either way.
bool ConfirmaMudancaPendente(Programa& ctx, std::exception_ptr* alterado = nullptr);

// The one way a gauge change's design and layout are vouched for, or the files a failed one put back
// vouched for again: in one transaction (the caller's when one is open), the gauges are compared and
// the record written, so no store of other gauges by another program falls between the two. When
// CalculoAtual's Calculos row holds `r.Bitolas` and nothing in the database names another
// calculation, the database vouches for `r.Gravados` (the files `r.Arquivos` checked as
// GravaResultadosGravados checks them, which raises for one changed) with Padrao's CalculoEfetuado
// `r.PadraoEfetuado`; otherwise this calculation's results are withdrawn in the same transaction
// (another calculation's stay its own). True when vouched. Committed, and so on the disk, before it
// returns when it has its own transaction.
bool RevalidaResultados(Programa& ctx, const ResultadosPendentes& r);

// The gauges of CalculoAtual, and those its Calculos row holds as stored (absent when the row is gone).
BitolasCalculo BitolasDoCalculo(const CalculoAtualDados& c);
std::optional<BitolasCalculo> LeBitolasCalculo(Programa& ctx);
// Whether `bitolas` are the gauges CalculoAtual's Calculos row holds now.
bool SaoAsBitolasGravadas(Programa& ctx, const BitolasCalculo& bitolas);

// The rows of a form-work a run reads, taken before an edit's writes: after them, in the same
// transaction, DescartaSeMudou withdraws the results only when those rows are no longer what they
// were and a calculation names the form-work. An edit that wrote back what was there, or wrote
// nothing, withdraws nothing. True when it withdrew.
class FormaAntesDaEdicao {
public:
    FormaAntesDaEdicao(Programa& ctx, std::int32_t codigoPeca);
    bool DescartaSeMudou();

private:
    Programa& ctx_;
    FormaLida antes_;
};

} // namespace vendrix
