#include "results/mudanca_bitola.h"

#include "base/arquivo_registros.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/numeros.h"
#include "base/registro_erros.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "data/programa.h"
#include "data/trava_dados.h"
#include "data/vao_forma_viga.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "results/confirma_bitolas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace vendrix {

namespace {

constexpr std::array<MarcaBarra, 3> kMarcas{{
    {1, "Bitola do ferro principal", "Ferro principal", &CalculoAtualDados::Ferro1},
    {2, "Bitola do ferro secundário", "Ferro secundário", &CalculoAtualDados::Ferro2},
    {3, "Bitola do estribo", "Bitola estribo", &CalculoAtualDados::Estribo},
}};

// A result file as it stood before the rerun: its bytes, or its absence.
class CopiaArquivo {
public:
    explicit CopiaArquivo(std::string caminho) : caminho_(std::move(caminho)) {
        std::ifstream f(caminho_, std::ios::binary);
        if (f) bytes_.emplace(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // False when the file could not be put back (a disk that refuses it too).
    bool Restaura() const {
        std::error_code erro;
        if (!bytes_) {
            std::filesystem::remove(caminho_, erro);
            return !erro;
        }
        // A file not put back is answered false, and the caller tells what was kept.
        return IgnoraFalha([&] { GravaArquivoInteiro(caminho_, std::vector<std::uint8_t>(bytes_->begin(), bytes_->end())); });
    }

private:
    std::string caminho_;
    std::optional<std::string> bytes_;
};

// Padrao's verdict of the last run, `seFaltar` when it cannot be read; a read the disk refused raises
// its error: the rerun that would put the verdict back does not start on a guess.
bool CalculoEfetuadoPadrao(Programa& ctx, bool seFaltar) {
    if (!ctx.TabPadrao) return seFaltar;
    try {
        auto& padrao = *ctx.TabPadrao;
        if (padrao.Bof() || padrao.Eof()) padrao.MoveFirst();
        return padrao.Bool("CalculoEfetuado");
    } catch (const ErroExecucao& e) {
        if (EhErroDisco(e.Numero)) throw;
    } catch (const std::exception&) {
    }
    return seFaltar;
}

// The gauge a bar's width shows. Width x 10 can miss the catalogue value by the last binary digit
// (3.4 / 10 x 10 is 3.3999999999999995), which would make an unchanged gauge look changed.
double BitolaDaLargura(double largura, const std::vector<double>& catalogo) {
    const double bitola = largura * 10;
    for (double b : catalogo)
        if (std::abs(b - bitola) <= 1e-9 * std::max(1.0, std::abs(b))) return b;
    return bitola;
}

// A failure of the rerun no step has shown, told with what was kept (`saldo`): a database another
// program held past the wait in the holder's words, a result file no longer the one that was written
// by its name, and any other in its own (the disk's with its cause).
void DizFalha(Programa& ctx, const ErroExecucao& e, const char* saldo) {
    if (AvisaAcaoDeOutroPrograma(ctx, e, ctx.BancoDados ? ctx.BancoDados->Path() : std::string())) return;
    if (const auto* alterado = dynamic_cast<const ErroArquivoAlterado*>(&e)) {
        if (ctx.dialogos)
            ctx.dialogos->Informacao(TituloPrograma, TextoArquivoAlterado(*alterado) + "\r" + saldo, Icone::Exclamacao);
        return;
    }
    const ErroExecucao dito = ErroDiscoComSaldo(e, saldo);
    TrataErro(ctx, "RefazComBitolas", dito.Descricao, dito.Numero);
}

void DizFalha(Programa& ctx, const std::exception_ptr& falha, const char* saldo) {
    try {
        std::rethrow_exception(falha);
    } catch (const ErroExecucao& e) {
        DizFalha(ctx, e, saldo);
    } catch (...) {
    }
}

// The files a gauge change writes again: the design and the bar layout; the analysis stays as it was.
const std::vector<std::string>& ArquivosRefeitos() {
    static const std::vector<std::string> nomes{ArquivoCalculo, ArquivoArmadura};
    return nomes;
}

// The record `gravados` with the files `escritos` as they stand now, every file it names signed and
// held for the commit that vouches for them: the others are summed too, and one whose sum is no longer
// what `gravados` says of it leaves nothing to vouch for (error 53 naming it).
ResultadosPendentes AssinaMudanca(Programa& ctx, const ResultadosGravados& gravados, bool padraoEfetuado,
                                  const BitolasCalculo& bitolas, const std::vector<std::string>& escritos) {
    std::vector<std::string> nomes = escritos;
    for (const auto& [nome, assinatura] : gravados.Arquivos)
        if (std::find(nomes.begin(), nomes.end(), nome) == nomes.end()) nomes.push_back(nome);
    const ResultadosSincronizados agora = SincronizaResultados(ctx, nomes);
    ResultadosPendentes r{gravados, padraoEfetuado, bitolas, agora.Arquivos};
    for (const auto& nome : escritos) r.Gravados.Arquivos[nome] = agora.Gravados.Arquivos.at(nome);
    ExigeRegistroDosAssinados(r.Gravados, r.Arquivos);
    return r;
}

// What the rerun stands on, read under the folder's hold before anything is written: the gauges the
// row holds, what the reading found vouched for and the forces it checked, the beam's slope, and the
// verdict a failed rerun puts back.
struct BaseDaTroca {
    // The gauges the files of the record were designed with are the ones the row holds while it
    // vouches for them (absent when the row is gone).
    std::optional<BitolasCalculo> BitolasGravadas;
    ResultadosGravados Gravados;
    EsforcosProjeto Esforcos;
    InclinacaoLida Inclinacao;
    // Padrao's verdict of the run the files come from (the pending change's, when there is one).
    bool PadraoEfetuado = false;
};

// The first file the reading's record vouches for that does not stand as the record says, with why;
// or why the folder holds nothing of the calculation (with no name).
std::optional<std::pair<std::string, MotivoSemResultados>> ArquivoQueFalta(const LeituraResultados& leitura) {
    if (const auto motivo = leitura.Motivo()) return std::pair{std::string(), *motivo};
    for (const auto& [nome, assinatura] : leitura.Gravados()->Arquivos)
        if (assinatura)
            if (const auto falta = leitura.Falta(nome)) return std::pair{nome, *falta};
    return std::nullopt;
}

// Under the hold, before anything is written, one reading: the rerun works only on files the last
// run's record (or this program's gauge change not yet kept) vouches for as this calculation's, every
// one of them as it stands, and designs from the very forces that reading checked. Nothing when there
// is nothing to redo, told in the one no-results box (with the file that does not stand, by name;
// `recusa` takes why), or when a read was refused, told by its cause: the design is not redone. The
// folder (`trava`) is let go before either box, so no run of another process waits for the user.
std::optional<BaseDaTroca> LeBaseDaTroca(Programa& ctx, std::optional<TravaDados>& trava,
                                         std::optional<MotivoSemResultados>* recusa) {
    BaseDaTroca base;
    std::optional<std::pair<std::string, MotivoSemResultados>> falta;
    try {
        // Read before the record is, so a store of other gauges since (which withdraws the record
        // with it) leaves nothing to work on rather than these taken for the files'.
        base.BitolasGravadas = LeBitolasCalculo(ctx);
        {
            const LeituraResultados leitura(ctx);
            falta = ArquivoQueFalta(leitura);
            if (!falta) {
                auto lidos = EsforcosParaRefazer(leitura);
                if (lidos) {
                    base.Esforcos = std::move(*lidos);
                    base.Gravados = *leitura.Gravados();
                } else {
                    falta = std::pair{std::string(), lidos.Motivo()};
                }
            }
        }
        if (!falta) {
            base.Inclinacao = InclinacaoLidaDaViga(ctx, ctx.CalculoAtual.CodigoViga, ctx.CalculoAtual.Inclinacao);
            const auto& pendente = ctx.Calculo.MudancaBitolaPendente;
            base.PadraoEfetuado = pendente ? pendente->PadraoEfetuado
                                           : CalculoEfetuadoPadrao(ctx, EhVerdadeiro(ctx.CalculoEfetuado));
        }
    } catch (const ErroExecucao& e) {
        trava.reset();
        DizFalha(ctx, e, TextoBitolasNaoRefeitas);
        return std::nullopt;
    }
    if (!falta) return base;
    // A file that does not stand as its run wrote it leaves no results to show: the next step that
    // needs them runs the calculation again.
    if (!falta->first.empty()) ctx.CalculoEfetuado = Falso;
    trava.reset();
    AvisaSemResultadosParaGravar(ctx, falta->second, falta->first);
    if (recusa) *recusa = falta->second;
    return std::nullopt;
}

// What the rerun may have to put back: both result files byte for byte (or their absence), the
// calculation in memory, its verdict, and the gauge change not yet kept it stood on.
struct EstadoAntesDaTroca {
    EstadoAntesDaTroca(Programa& ctx, const BaseDaTroca& base)
        : Calculo(ctx.PastaDados() + ArquivoCalculo), Armadura(ctx.PastaDados() + ArquivoArmadura),
          CalculoAtual(ctx.CalculoAtual), Efetuado(ctx.CalculoEfetuado), Pendente(ctx.Calculo.MudancaBitolaPendente),
          PadraoEfetuado(base.PadraoEfetuado) {}

    // Everything as it was after a rerun that failed. The old files put back, on the disk, are
    // vouched for again as they were, with the verdict they had, while the row still holds the gauges
    // they were designed with (or again as the gauge change not yet kept they were); files that
    // cannot be put back are no longer anyone's results. True when vouched for again.
    bool Repoe(Programa& ctx, const BaseDaTroca& base) const {
        ctx.CalculoAtual = CalculoAtual;
        const bool calculoReposto = Calculo.Restaura();
        const bool repostos = Armadura.Restaura() && calculoReposto;
        bool revalidados = false;
        // Not vouched for again, the results are withdrawn and the caller tells so (its `saldo`).
        if (repostos && (Pendente || base.BitolasGravadas))
            IgnoraFalha([&] {
                // The files put back are new files: what vouches for them checks these, and that they
                // are what the record said of them.
                if (Pendente) {
                    ResultadosPendentes pendente =
                        AssinaMudanca(ctx, Pendente->Gravados, Pendente->PadraoEfetuado, Pendente->Bitolas, {});
                    DescartaResultados(ctx);
                    ctx.Calculo.MudancaBitolaPendente = std::move(pendente);
                    revalidados = true;
                    return;
                }
                revalidados = RevalidaResultados(
                    ctx, AssinaMudanca(ctx, base.Gravados, PadraoEfetuado, *base.BitolasGravadas, {}));
            });
        // The calculation counts as not run either way; files left behind vouch for nothing.
        if (!revalidados) IgnoraFalha([&] { DescartaResultados(ctx); });
        ctx.CalculoEfetuado = revalidados ? Efetuado : Falso;
        return revalidados;
    }

    const CopiaArquivo Calculo, Armadura;
    const CalculoAtualDados CalculoAtual;
    const Booleano16 Efetuado;
    // A gauge change not yet kept is what the reading stood on when there is one: the database then
    // vouches for nothing, and the verdict is the one of the run it came from.
    const std::optional<ResultadosPendentes> Pendente;
    const bool PadraoEfetuado;
};

// The design and the layout again, and what vouches for them. The rerun rewrote the design and the
// layout only: every other file is vouched for as it was, so one changed by someone else since still
// reads as changed. Designed with the stored gauges it is vouched for at once, with the verdict it
// had; with gauges the row does not hold, the database vouches for nothing until the user keeps them,
// so a restart meanwhile finds no results rather than these read as the stored calculation's; this
// program's readings take them meanwhile. False when the rerun failed; `falha` then takes a failure
// no step has shown: a file another program kept past the wait, a disk that refused, a file of the
// rerun no longer the one it wrote before its commit vouched for it.
bool RefazEAssina(Programa& ctx, const BaseDaTroca& base, const EstadoAntesDaTroca& antes,
                  std::exception_ptr& falha) {
    try {
        if (!RefazProjeto(ctx, base.Esforcos)) return false;
        ResultadosPendentes novos = AssinaMudanca(ctx, base.Gravados, antes.PadraoEfetuado,
                                                  BitolasDoCalculo(antes.CalculoAtual), ArquivosRefeitos());
        if (RevalidaResultados(ctx, novos)) ctx.Calculo.MudancaBitolaPendente.reset();
        else ctx.Calculo.MudancaBitolaPendente = std::move(novos);
        return true;
    } catch (const ErroArquivoAlterado&) {
        falha = std::current_exception();
    } catch (const ErroExecucao& e) {
        if (EhAcaoDeOutroPrograma(e) || EhErroDisco(e.Numero)) falha = std::current_exception();
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

const MarcaBarra* MarcaDaBarra(std::int32_t tipoBarra) {
    for (const auto& m : kMarcas)
        if (m.TipoBarra == tipoBarra) return &m;
    return nullptr;
}

std::vector<double> BitolasFerragem(Programa& ctx) {
    std::vector<double> v;
    if (!ctx.TabFerragem) return v;
    auto rs = ctx.TabFerragem->Clone();
    if (rs->RecordCount() == 0) return v;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const db::Value b = rs->Field("Bitola");
        if (!b.IsNull()) v.push_back(b.AsDouble());
    }
    return v;
}

bool RefazComBitolas(Programa& ctx, std::optional<MotivoSemResultados>* recusa) {
    if (ctx.Calculo.EmAndamento) return false;
    // The rerun is a calculation run: no other process writes the result files meanwhile.
    std::optional<TravaDados> trava;
    try {
        trava.emplace(ctx.PastaDados(), ModoTrava::Exclusiva, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
    } catch (const ErroExecucao& e) {
        // A folder in use the wait has told the user of.
        if (e.Numero != ErroPastaEmUso && ctx.dialogos) ctx.dialogos->Informacao(TituloPrograma, e.Descricao, Icone::Critico);
        return false;
    }
    const std::optional<BaseDaTroca> base = LeBaseDaTroca(ctx, trava, recusa);
    if (!base) return false;
    MarcaEmAndamento emAndamento(ctx.Calculo);
    const EstadoAntesDaTroca antes(ctx, *base);
    // The stations of the rafter lie where the frame's one slope puts them, whatever slope the
    // drawing on screen left behind; read once for the design and the layout run again.
    FixaInclinacao inclinacao(ctx);
    inclinacao.Fixa(base->Inclinacao);
    ctx.Forma.AnguloInclinacao = AnguloDoCalculo(ctx);
    std::exception_ptr falha;
    if (RefazEAssina(ctx, *base, antes, falha)) {
        ctx.CalculoEfetuado = Verdadeiro;
        return true;
    }
    const bool revalidados = antes.Repoe(ctx, *base);
    // The folder is let go before the box.
    trava.reset();
    if (falha) DizFalha(ctx, falha, revalidados ? TextoBitolasNaoRefeitas : TextoResultadosNaoRepostos);
    return false;
}

bool TrocaBitola(Programa& ctx, const MarcaBarra& marca, double bitola, std::optional<MotivoSemResultados>* recusa) {
    auto& c = ctx.CalculoAtual;
    const CalculoAtualDados anterior = c;
    c.*marca.Bitola = bitola;
    if (c.Ferro2 == c.Ferro1) c.Ferro2 = 0;
    // Whatever stops the rerun, the gauges in memory are the ones the files were designed with.
    try {
        if (RefazComBitolas(ctx, recusa)) return true;
    } catch (...) {
        c = anterior;
        throw;
    }
    c = anterior;
    return false;
}

void MudaBitolaDaBarra(Programa& ctx, CadHandle entidade, AmbienteMudancaBitola& ambiente) {
    auto& d = ctx.Desenho;
    const std::int16_t tipoPeca = ctx.Forma.TipoPecaAtual;
    d.EntidadeCorrente = entidade;
    if (entidade == 0) return;
    if (ambiente.ProcessaEventos) ambiente.ProcessaEventos();
    const MarcaBarra* marca = MarcaDaBarra(CadEntityGetUserData(entidade));
    if (!marca) return;
    const auto catalogo = BitolasFerragem(ctx);
    EscolhaBitola escolha{marca->TituloBitola, marca->NomeBitola,
                          BitolaDaLargura(CadPlineGetWidth(entidade), catalogo), false};
    const double atual = escolha.BitolaEscolhida;
    if (atual == 0 || !ambiente.MudaBitola) return;
    ambiente.MudaBitola(escolha);
    const double nova = escolha.BitolaEscolhida;
    if (!escolha.Sinalizador || nova == 0 || nova == atual) return;
    if (std::find(catalogo.begin(), catalogo.end(), nova) == catalogo.end()) return;

    if (ambiente.MostraDesenho) ambiente.MostraDesenho(false);
    std::optional<MotivoSemResultados> recusa;
    const bool ok = TrocaBitola(ctx, *marca, nova, &recusa);
    // The design run leaves the rafter current; the drawing is the piece that was clicked.
    ctx.Forma.TipoPecaAtual = tipoPeca;
    if (ok && ambiente.DesenhaArmadura) ambiente.DesenhaArmadura();
    // The drawing stood on the files just refused.
    if (recusa && ambiente.ApagaDesenho) ambiente.ApagaDesenho();
    if (ambiente.MostraDesenho) ambiente.MostraDesenho(true);
    if (ok) d.BitolaAlterada = Verdadeiro;
}

void CliqueMudaBitola(Programa& ctx, CadHandle desenho, int botao, AmbienteMudancaBitola& ambiente) {
    if (botao != 1) return;
    CadSelClear(desenho);
    CadUpdate(desenho);
    CadWndRedraw(ctx.Desenho.JanelaDesenho);
    MudaBitolaDaBarra(ctx, CadGetEntityByCursor(desenho), ambiente);
}

} // namespace vendrix
