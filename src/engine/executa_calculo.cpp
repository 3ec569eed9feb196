#include "engine/executa_calculo.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/numeros.h"
#include "base/soma_verificacao.h"
#include "base/substituicao_arquivo.h"
#include "base/titulo_progresso.h"
#include "data/calculo_registro.h"
#include "data/descarte_resultados.h"
#include "data/programa.h"
#include "data/secao_posicao.h"
#include "data/transacao.h"
#include "data/trava_dados.h"
#include "data/vao_forma_viga.h"
#include "dbengine/recordset.h"
#include "engine/calculo_sem_janela.h"
#include "engine/cargas_portico.h"
#include "engine/estado_flecha.h"
#include "engine/estado_tirante.h"
#include "engine/inclinacao_portico.h"
#include "engine/resumo_esforcos.h"
#include "engine/verifica_entrada.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace vendrix {

namespace {

// One edit of Padrao's row, in a transaction of its own unless one is open: all of it stored or
// nothing, and on the disk before it returns.
void EditaPadrao(Programa& ctx, const std::function<void(db::Recordset&)>& campos) {
    auto& padrao = *ctx.TabPadrao;
    Transacao t(ctx);
    try {
        if (padrao.Bof() || padrao.Eof()) padrao.MoveFirst();
        padrao.Edit();
        campos(padrao);
        padrao.Update();
        t.Confirma();
    } catch (...) {
        IgnoraFalha([&] { padrao.CancelUpdate(); });
        throw;
    }
}

// CalculoEfetuado, the UltimoCalculo the design run marked and, from a run that wrote its files
// whole, what vouches for them, stored together or not at all: a write that fails (the database
// locked past its wait), or a file signed that is no longer the one there, raises and leaves all as
// it was.
void GravaEstadoCalculo(Programa& ctx, const ResultadosSincronizados* sincronizados = nullptr) {
    EditaPadrao(ctx, [&](db::Recordset& padrao) {
        if (sincronizados)
            GravaResultadosGravados(ctx, sincronizados->Gravados, sincronizados->Arquivos);
        if (ctx.Calculo.UltimoCalculoPendente)
            padrao.SetField("UltimoCalculo", static_cast<long long>(ctx.Calculo.UltimoCalculo));
        padrao.SetField("CalculoEfetuado", EhVerdadeiro(ctx.CalculoEfetuado));
    });
    ctx.Calculo.UltimoCalculoPendente = false;
}

// How far a run has gone with the stored results, for what a disk that refuses it leaves behind.
enum class SaldoResultados { Intactos, Descartados, Gravados };

// The failure being handled, raised again; a disk error says what the run kept and what it did not,
// once the old results were given up.
[[noreturn]] void RelancaComSaldo(SaldoResultados saldo) {
    try {
        throw;
    } catch (const ErroExecucao& e) {
        if (saldo == SaldoResultados::Intactos || !EhErroDisco(e.Numero)) throw;
        throw ErroDiscoComSaldo(e, saldo == SaldoResultados::Descartados ? TextoResultadosDescartados
                                                                          : TextoResultadosNaoValidados);
    }
}

// Whether the failure being handled is the disk's.
bool FalhaDoDisco() {
    try {
        throw;
    } catch (const std::exception& e) {
        return EhErroDisco(e);
    } catch (...) {
        return false;
    }
}

void Falha(Programa& ctx, std::int16_t codigo) {
    ctx.CodigoErro = codigo;
    ctx.ErroCalculo = Verdadeiro;
    ctx.CalculoEfetuado = Falso;
}

// The tie rod of a shed with tie rod must resist GamaF times its gravity force when it is pulled,
// and must not be pushed; one that carries no force has nothing to fail.
void VerificaTirante(Programa& ctx) {
    auto& s = ctx.Calculo;
    const auto registro = LeRegistro<RegistroTirante>(ctx.PastaDados() + ArquivoTirante, 1);
    s.ForcaTirante = registro ? registro->ForcaCargas : 0.0;
    s.CoeficienteTirante = CoeficienteDoTirante(s.ResistenciaTirante, s.ForcaTirante);
    VerificaResultadoFinito(s.ForcaTirante, "a força no tirante");
    // A missing record leaves no force to check against: the tie rod counts as not verified.
    if (!registro || TiranteReprovado(AvaliaTirante(s.ForcaTirante, s.ResistenciaTirante, ctx.CalculoAtual.GamaF)))
        Falha(ctx, 2);
}

void VerificaDeformacao(Programa& ctx) {
    auto& s = ctx.Calculo;
    s.FlechaMaxima = FlechaMaximaViga(LeArquivo<RegistroEstacao>(ctx.PastaDados() + ArquivoDeformacoes));
    VerificaResultadoFinito(s.FlechaMaxima, "a flecha da viga");
    const double admissivel = DivideVerificado(ctx.CalculoAtual.Vao * 100, ctx.CalculoAtual.Flecha);
    if (!FlechaExcessiva(s.FlechaMaxima, admissivel)) return;
    if (ctx.progresso) ctx.progresso->Ocupado(false);
    const auto resposta = ctx.dialogos->PerguntaSimNao("Deformação Excessiva",
                                                       TextoDeformacaoExcessiva(admissivel, s.FlechaMaxima),
                                                       Icone::Informacao, 2);
    if (resposta != RespostaSim) Falha(ctx, 3);
}

} // namespace

std::string TextoDeformacaoExcessiva(double admissivel, double ocorrida) {
    const auto [flecha, limite] = TextosDoVeredito(ocorrida, admissivel, "#.0");
    return "A deformação permissível é de " + limite + " cm.\r\n" + "A deformação que ocorreu na viga foi de " +
           flecha + " cm.\r\n" + "Quer continuar, ignorando esta deformação?";
}

DadosPortico PreparaDadosPortico(Programa& ctx, const FonteInercia& fonte) {
    const auto& c = ctx.CalculoAtual;
    DadosPortico d;
    d.Vao = c.Vao;
    d.PeDireito = c.PeDireito;
    d.Angulo = ctx.Forma.AnguloInclinacao;
    d.ModuloEc = c.ModuloEc;
    d.ModuloEs = c.ModuloEs;
    d.AreaTiranteM2 = ctx.Calculo.AreaTiranteM2;
    d.CodigoCalculo = c.CodigoCalculo;
    const double L = VerificaDivisor(d.Vao, "o vão do pórtico");
    const double h = VerificaDivisor(d.PeDireito, "o pé-direito do pilar");
    const double cosseno = VerificaDivisor(std::cos(d.Angulo), "o cosseno da inclinação da viga");
    if (c.ModeloViga == "V002" || c.ModeloViga == "V003")
        d.AbscissaEstacaoZero = FimPrimeiroSegmentoPositivo(ctx, c.CodigoViga) / 100;

    auto inercia = [&](double posicao, std::int16_t tipo) {
        return fonte ? fonte(posicao, tipo) : InerciaNaPosicao(ctx, posicao, tipo);
    };
    // One lookup per station serves every solver of the run.
    static_assert(NumeroIntervalos == IntervalosEstacoes);
    const double dy = h / NumeroIntervalos, dx = PassoEstacaoViga(L);
    for (int k = 0; k < NumeroEstacoes; ++k) {
        d.InerciaPilar[k] = inercia(k * dy, 0);
        d.InerciaViga[k] = inercia(k == 0 ? d.AbscissaEstacaoZero : k * dx / cosseno, 1);
    }
    return d;
}

AnalisePortico AnalisaPortico(Programa& ctx, const FonteInercia& fonte) {
    AnalisePortico a;
    a.Dados = PreparaDadosPortico(ctx, fonte);
    CalculaVento(ctx, a);
    CalculaCargasVerticais(ctx, a);
    GravaResumo(ctx, a);
    return a;
}

ResultadosSincronizados SincronizaResultados(Programa& ctx, const std::vector<std::string>& nomes) {
    std::vector<std::string> caminhos;
    for (const auto& nome : nomes) caminhos.push_back(ctx.PastaDados() + nome);
    ResultadosSincronizados r{{}, ArquivosAssinados(caminhos)};
    r.Gravados.CodigoCalculo = ctx.CalculoAtual.CodigoCalculo;
    for (std::size_t i = 0; i < nomes.size(); ++i) r.Gravados.Arquivos[nomes[i]] = r.Arquivos.Assinatura(caminhos[i]);
    return r;
}

void GravaResultadosCalculo(Programa& ctx, const ResultadosSincronizados& sincronizados) {
    Transacao t(ctx);
    GravaResultadosGravados(ctx, sincronizados.Gravados, sincronizados.Arquivos);
    t.Confirma();
}

void ApagaArquivosResultado(const std::string& pastaDados) {
    // So do the new files of an earlier run that was stopped half way, whichever files it wrote.
    RemoveTemporariosAbandonados(pastaDados, ArquivosResultado());
    for (const auto& nome : ArquivosResultado()) {
        std::error_code ec;
        std::filesystem::remove(pastaDados + nome, ec);
        if (ec)
            throw ErroExecucao(NumeroErro::ErroDisco, "Não foi possível apagar " + pastaDados + nome + ": " +
                                                          ErroDoDisco(ec.value()).Descricao);
    }
}

namespace {
// Every file the run wrote is its own: one gone, or something else in its place, by the time they are
// vouched for was taken by someone else, and the results are not whole. The analysis writes its files
// in every run; the design and the bar layout theirs whenever the run has them as steps and they
// passed (a run of the analysis alone writes neither).
void ExigeArquivosDoCalculo(const ResultadosGravados& gravados, const EtapasProjeto& etapas) {
    for (const auto& [nome, assinatura] : gravados.Arquivos) {
        const bool escrito = nome == ArquivoCalculo    ? static_cast<bool>(etapas.Dimensionar)
                             : nome == ArquivoArmadura ? static_cast<bool>(etapas.Detalhar)
                                                       : true;
        if (!assinatura && escrito) throw ErroArquivoAlterado(nome);
    }
}
} // namespace

bool ExecutaCalculo(Programa& ctx, const EtapasProjeto& etapas, const FonteInercia& fonte) {
    if (ctx.Calculo.EmAndamento) return false;
    MarcaEmAndamento emAndamento(ctx.Calculo);
    FixaInclinacao fixaInclinacao(ctx);
    ProgressoNulo semProgresso;
    Progresso& progresso = ctx.progresso ? *ctx.progresso : semProgresso;

    progresso.Ocupado(true);
    progresso.Inicia(TituloProgresso, 0);
    std::optional<TravaDados> trava;
    std::optional<ResultadosSincronizados> sincronizados;
    try {
        // The whole run, its checks and its writes to Padrao hold the data folder: a run of another
        // process on the same folder never mixes its result files with these.
        trava.emplace(ctx.PastaDados(), ModoTrava::Exclusiva, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
    } catch (...) {
        ctx.CalculoEfetuado = Falso;
        progresso.Termina();
        progresso.Ocupado(false);
        throw;
    }
    SaldoResultados saldo = SaldoResultados::Intactos;
    try {
        if (!EhVerdadeiro(ctx.CalculoEfetuado)) {
            progresso.ProcessaEventos();
            // The strength, the modulus and the tie rod's area and resistance are worked out again,
            // from the members and the catalogue as stored now: never the values a load left.
            DerivaValoresCalculo(ctx);
            // What the rows hold is judged before the weights worked out from them are looked at. The
            // frame is analysed, weighed, designed and laid out at the slope the check took from the
            // stored rows, never at one an earlier run or a drawing left, and no step reads the
            // form-work for it again.
            const InclinacaoLida inclinacao = VerificaEntradaCalculo(ctx);
            fixaInclinacao.Fixa(inclinacao);
            AvisaInclinacaoDiferente(ctx, inclinacao);
            ctx.Forma.AnguloInclinacao = GrausParaRadianos(inclinacao.Graus());
            // The pieces are weighed again from the stored form-works: one stored since the row was
            // loaded weighs as stored. A weight that cannot be worked out is said below; a busy or
            // failing disk is said as such.
            try {
                PesaPecasCalculo(ctx);
            } catch (const ErroExecucao& e) {
                if (EhErroDisco(e.Numero) || e.Numero == NumeroErro::ArquivoEmUso) throw;
            }
            if (ctx.Calculo.PesoPecasFalhou)
                throw ErroExecucao(NumeroErro::ErroBancoGenerico,
                                   "Cálculo interrompido: o peso próprio das peças não pôde ser calculado." +
                                       (ctx.Calculo.MotivoPesoPecas.empty() ? std::string()
                                                                             : " " + ctx.Calculo.MotivoPesoPecas));
            // Before a fresh run touches the result files, the database stops calling them valid,
            // and says so on the disk: after a power cut it never vouches for a mix of two runs.
            DescartaResultados(ctx);
            saldo = SaldoResultados::Descartados;
            ApagaArquivosResultado(ctx.PastaDados());
            // Every result is computed before the first file is written, so a zero divisor leaves
            // no file of this run behind.
            const auto analise = AnalisaPortico(ctx, fonte);
            VerificaResultadosFinitos(analise.Arquivos);
            GravaResultados(analise.Arquivos, ctx.PastaDados());
            bool projetado = !etapas.Dimensionar || etapas.Dimensionar(ctx);
            if (projetado) projetado = !etapas.Detalhar || etapas.Detalhar(ctx);
            saldo = SaldoResultados::Gravados;
            if (!projetado && !EhVerdadeiro(ctx.ErroCalculo)) {
                ctx.ErroCalculo = Verdadeiro;
                ctx.CodigoErro = 4;
            }
            // Every file written, then all of them and the folder on the disk, before the commit that
            // vouches for them; a run that failed on the way vouches for none.
            if (!EhVerdadeiro(ctx.ErroCalculo)) {
                sincronizados.emplace(SincronizaResultados(ctx));
                ExigeArquivosDoCalculo(sincronizados->Gravados, etapas);
            }
            ctx.CalculoEfetuado = Verdadeiro;
        }
        progresso.Termina();

        if (ctx.CalculoAtual.Estrutura == 0 && !EhVerdadeiro(ctx.ErroCalculo)) VerificaTirante(ctx);
        if (!EhVerdadeiro(ctx.ErroCalculo)) VerificaDeformacao(ctx);
        // A failed run or check never passes for valid, not even after a restart; the files of a
        // whole run stay vouched for as its results all the same.
        if (EhVerdadeiro(ctx.ErroCalculo)) ctx.CalculoEfetuado = Falso;

        progresso.ProcessaEventos();
        GravaEstadoCalculo(ctx, sincronizados ? &*sincronizados : nullptr);
        progresso.Ocupado(false);
    } catch (...) {
        ctx.CalculoEfetuado = Falso;
        // A disk that refused the run before its first commit went through (that commit included) left
        // the database as it was, and its message says nothing was stored: the handler stores nothing.
        if (saldo != SaldoResultados::Intactos || !FalhaDoDisco()) IgnoraFalha([&] { GravaEstadoCalculo(ctx); });
        progresso.Termina();
        progresso.Ocupado(false);
        RelancaComSaldo(saldo);
    }
    return true;
}

bool ResultadosInteiros(Programa& ctx) {
    const LeituraResultados leitura(ctx);
    if (!leitura.DoCalculoAtual()) return false;
    for (const auto& nome : ArquivosResultado())
        if (leitura.Falta(nome)) {
            ctx.CalculoEfetuado = Falso;
            return false;
        }
    return true;
}

bool CalculaDoInicio(Programa& ctx, const EtapasProjeto& etapas) {
    if (ctx.Calculo.EmAndamento) return false;
    ctx.CalculoEfetuado = Falso;
    ctx.ErroCalculo = Falso;
    ctx.CodigoErro = 0;
    ctx.Calculo.ForcaTirante = 0;
    ctx.Calculo.CoeficienteTirante = 0;
    ctx.Calculo.FlechaMaxima = 0;
    return ExecutaCalculo(ctx, etapas);
}

bool CalculaDoGuardado(Programa& ctx, std::int32_t codigo, const EtapasProjeto& etapas,
                       const std::function<void()>& carregado) {
    if (ctx.Calculo.EmAndamento) return false;
    // The run reads its rows through recordsets of its own; the ones a screen keeps open (and the
    // row it has current) are given back afterwards as they were.
    struct Tabelas {
        Programa& ctx;
        std::unique_ptr<db::Recordset> calculos, elementos, secoes, ferragem, padrao;
        explicit Tabelas(Programa& p)
            : ctx(p), calculos(std::move(p.TabCalculos)), elementos(std::move(p.TabElementos)),
              secoes(std::move(p.TabSecoes)), ferragem(std::move(p.TabFerragem)), padrao(std::move(p.TabPadrao)) {}
        ~Tabelas() {
            auto devolve = [](std::unique_ptr<db::Recordset>& daTela, std::unique_ptr<db::Recordset>& doCalculo) {
                if (daTela) doCalculo = std::move(daTela);
            };
            devolve(calculos, ctx.TabCalculos);
            devolve(elementos, ctx.TabElementos);
            devolve(secoes, ctx.TabSecoes);
            devolve(ferragem, ctx.TabFerragem);
            devolve(padrao, ctx.TabPadrao);
        }
    } tabelas{ctx};
    // Loading the row works out the pieces' weights from the form-works: the rows are judged first.
    // The slope they give serves the load and the run, which read the form-work for it only in their
    // checks.
    FixaInclinacao inclinacao(ctx);
    inclinacao.Fixa(VerificaCalculoGuardado(*ctx.BancoDados, codigo));
    AbreTabelasDoCalculo(ctx, codigo);
    if (!CarregaCalculoPorCodigo(ctx, codigo)) LancaErro(NumeroErro::SemRegistroAtual);
    inclinacao.Fixa(VerificaEntradaCalculo(ctx));
    if (carregado) carregado();
    return CalculaDoInicio(ctx, etapas);
}

} // namespace vendrix
