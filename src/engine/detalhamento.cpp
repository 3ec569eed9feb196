// The bar layout: station needs, layers of runs, merging, the knee zone, positions and drawing lines.
#include "engine/detalhamento.h"

#include "engine/extremos_barras.h"

#include "base/contexto.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/programa.h"
#include "engine/detalhamento_barras.h"
#include "engine/dimensionamento_materiais.h"
#include "engine/registros_resultado.h"
#include "engine/verifica_entrada.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace vendrix {

namespace {

constexpr int UltimaEstacao = EstacoesDetalhamento - 1;

// Extra bars each station needs beyond the two corner bars of Ferro1.
std::vector<BarraArmadura> NecessidadesEstacoes(const std::array<double, EstacoesDetalhamento>& area,
                                                const ParametrosDetalhamento& p) {
    std::vector<BarraArmadura> v(EstacoesDetalhamento);
    for (int k = 0; k < EstacoesDetalhamento; ++k) {
        const double extra = area[k] - 2 * p.AreaFerro1;
        if (extra <= 0) continue;
        if (p.AreaBarraExtra == 0) {
            // A gauge missing from the catalogue was set to 0 when the materials were read.
            const std::string bitola = p.BitolaExtra == 0 ? "nenhuma bitola cadastrada para as barras adicionais"
                                                           : "a bitola de " + TextoNumero(p.BitolaExtra) +
                                                                 " mm não tem área no cadastro de bitolas";
            throw ErroExecucao(NumeroErro::DivisaoPorZero, bitola + ", e a estação " + std::to_string(k) +
                                                               " precisa de barras além das de canto");
        }
        const std::int16_t n = ArredondarBarras(DivideVerificado(extra, p.AreaBarraExtra));
        v[k].Qde = n;
        v[k].AreaExtra = n * p.AreaBarraExtra;
    }
    return v;
}

// Each layer takes one bar from every station that still needs one, as maximal runs of consecutive
// stations; the first layer is line 2.
std::vector<BarraArmadura> TrechosPorCamadas(std::vector<BarraArmadura> necessidades) {
    std::vector<BarraArmadura> trechos;
    std::int64_t linha = 1;
    auto restaAlguma = [&] {
        return std::any_of(necessidades.begin(), necessidades.end(), [](const BarraArmadura& b) { return b.Qde > 0; });
    };
    while (restaAlguma()) {
        ++linha;
        bool aberto = false;
        for (int j = 0; j < EstacoesDetalhamento; ++j) {
            auto& n = necessidades[j];
            if (n.Qde > 0) {
                n.Qde -= 1;
                if (!aberto) {
                    trechos.push_back({1, 0, static_cast<double>(j), 0, linha, 0});
                    aberto = true;
                }
            } else if (aberto) {
                trechos.back().Fim = j - 1;
                aberto = false;
            }
        }
        if (aberto) trechos.back().Fim = UltimaEstacao;
    }
    return trechos;
}

// Runs of the same extent become one, counting their bars; each run merged away lowers the line of
// every run from it to the last by one.
void JuntaTrechosIguais(std::vector<BarraArmadura>& t) {
    std::map<std::pair<double, double>, std::size_t> primeiro;
    std::int64_t removidos = 0;
    for (std::size_t j = 0; j < t.size(); ++j) {
        auto [it, novo] = primeiro.try_emplace({t[j].Comeco, t[j].Fim}, j);
        if (!novo) {
            t[it->second].Qde += t[j].Qde;
            t[j].Qde = -1;
            ++removidos;
        }
        t[j].Linha -= removidos;
    }
}

void DescartaRemovidos(std::vector<BarraArmadura>& t) {
    std::erase_if(t, [](const BarraArmadura& b) { return b.Qde == -1; });
}

void ConvertePosicoes(std::vector<BarraArmadura>& t, std::int16_t peca, const ParametrosDetalhamento& p) {
    const double lb = p.Ancoragem;
    for (auto& b : t) {
        const double s = b.Comeco, e = b.Fim;
        // The stations stay known to the join of neighbours.
        b.EstacaoComeco = static_cast<int>(s);
        b.EstacaoFim = static_cast<int>(e);
        // Every end an anchorage carries past the piece stops at the piece's end, at the end stations
        // as between them.
        if (peca == PecaPilar) {
            // Starts count from the foot of the piece, ends from the foot of the frame's column.
            if (s == 0) b.Comeco = InicioBarrasPilar(p.C1, p.Lp);
            else {
                const double x = s == UltimaEstacao ? -lb : -p.Lp + p.Dp * s - lb;
                b.Comeco = x >= -p.Lp ? x : InicioBarrasPilar(p.C1, p.Lp);
            }
            if (e == UltimaEstacao) b.Fim = 0;
            else {
                const double x = e == 0 ? lb - p.PeDireitoCm : -p.PeDireitoCm + p.Dp * e + lb;
                b.Fim = x <= 0 ? x : 0;
            }
        } else {
            if (s == 0) b.Comeco = 0;
            else {
                const double x = s == UltimaEstacao ? p.Lv - lb : p.Dv * s - lb;
                b.Comeco = x >= 0 ? x : 0;
            }
            if (e == UltimaEstacao) b.Fim = p.Lv;
            else {
                const double x = e == 0 ? lb : p.Dv * e + lb;
                b.Fim = x <= p.Lv ? x : p.Lv;
            }
        }
    }
}

// A run that reaches past the start of the next one goes up a line.
void LinhasPorSobreposicao(std::vector<BarraArmadura>& t) {
    const std::size_t n = t.size();
    if (n < 2) return;
    std::int64_t contador = 1;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (t[i].Fim > t[i + 1].Comeco) t[i].Linha = ++contador;
    }
    if (t[n - 2].Fim > t[n - 1].Comeco) t[n - 1].Linha = contador + 1;
}

// Neighbours on the same line with the same count that touch become one run, but only when the
// second starts past the last station of the first. Each layer starts again at the foot (at the knee
// for the rafter), so a run of one layer is often followed by a run of the next one lying before it
// or within it: joining those would leave a run that ends before it starts, or one bar where the
// stations they share need two.
void JuntaVizinhos(std::vector<BarraArmadura>& t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        auto &a = t[i], &b = t[i + 1];
        if (a.Linha == b.Linha && a.Qde == b.Qde && a.Fim >= b.Comeco && b.EstacaoComeco > a.EstacaoFim) {
            a.Fim = b.Fim;
            a.EstacaoFim = b.EstacaoFim;
            b.Qde = -1;
        }
    }
}

// The first run on line 2; a later run one line above the last earlier run it overlaps (lines as
// they stood before this step), or on the line of the run before it.
void LinhasFinais(std::vector<BarraArmadura>& t) {
    std::vector<std::int64_t> anteriores(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) anteriores[i] = t[i].Linha;
    std::int64_t linha = 1;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i == 0) linha = 2;
        for (std::size_t j = 0; j < i; ++j)
            if (t[j].Fim >= t[i].Comeco) linha = anteriores[j] + 1;
        t[i].Linha = linha;
    }
}

std::array<double, EstacoesDetalhamento> AreasDaPassada(const std::vector<RegistroCalculo>& calculo, std::int16_t peca,
                                                         std::int16_t face) {
    std::array<double, EstacoesDetalhamento> a{};
    for (int k = 0; k < EstacoesDetalhamento; ++k) {
        const auto& r = peca == PecaPilar ? calculo[k].Pilar : calculo[k].Viga;
        a[k] = face == FaceInferior ? r.As1 : r.As2;
    }
    return a;
}

std::vector<RegistroCalculo> LeCalculo(const std::string& caminho) {
    ArquivoRegistros arq(caminho, RegistroCalculo::Tamanho, ArquivoRegistros::Modo::Leitura);
    if (!arq.Aberto())
        throw ErroExecucao(NumeroErro::ArquivoNaoEncontradoSo, std::string("arquivo ") + ArquivoCalculo + " não encontrado");
    std::vector<RegistroCalculo> v;
    BufferRegistro b(RegistroCalculo::Tamanho);
    for (int k = 0; k < EstacoesDetalhamento; ++k) {
        if (!arq.Le(k + 1, b))
            throw ErroExecucao(NumeroErro::ArquivoNaoEncontradoSo,
                               std::string("arquivo ") + ArquivoCalculo + " incompleto: falta a estação " +
                                   std::to_string(k));
        v.push_back(RegistroCalculo::Le(b));
    }
    return v;
}

std::int16_t Linha16(std::int64_t linha) {
    if (linha < -32768 || linha > 32767)
        throw ErroExecucao(NumeroErro::EstouroCapacidade,
                           DescricaoErro(NumeroErro::EstouroCapacidade) + ": linha de desenho " + std::to_string(linha) + " fora do intervalo de inteiros");
    return static_cast<std::int16_t>(linha);
}

} // namespace

std::vector<BarraArmadura> DetalharPassada(std::int16_t peca, std::int16_t face,
                                           const std::array<double, EstacoesDetalhamento>& areaAdotada,
                                           const ParametrosDetalhamento& p) {
    auto trechos = TrechosPorCamadas(NecessidadesEstacoes(areaAdotada, p));
    JuntaTrechosIguais(trechos);
    // Near the knee the short runs of the upper face inside a quarter of the haunch are dropped.
    if (face == FaceSuperior) {
        for (auto& b : trechos) {
            if (peca == PecaPilar && b.Fim == UltimaEstacao && b.Comeco >= UltimaEstacao - p.Np) b.Qde = -1;
            if (peca == PecaViga && b.Comeco == 0 && b.Fim <= p.Nv) b.Qde = -1;
        }
    }
    DescartaRemovidos(trechos);
    ConvertePosicoes(trechos, peca, p);
    LinhasPorSobreposicao(trechos);
    JuntaVizinhos(trechos);
    DescartaRemovidos(trechos);
    LinhasFinais(trechos);
    for (auto& b : trechos) b.Face = face;
    return trechos;
}

std::optional<double> ProjecaoMisula(Programa& ctx, std::int32_t codigoPeca, std::string* modelo) {
    if (modelo) modelo->clear();
    if (!ctx.TabElementos) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& tab = *ctx.TabElementos;
    tab.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigoPeca)));
    if (tab.NoMatch()) return std::nullopt;
    // The row is read once for the four fields.
    const auto valores = tab.Values();
    auto campo = [&](const char* nome) -> const db::Value& {
        const auto& nomes = tab.FieldNames();
        for (std::size_t i = 0; i < nomes.size(); ++i)
            if (nomes[i] == nome) return valores[i];
        LancaErro(NumeroErro::CampoInexistente);
    };
    std::string codigo = campo("Modelo").AsText();
    const auto inicio = codigo.find_first_not_of(' ');
    codigo = inicio == std::string::npos ? "" : codigo.substr(inicio, 4);
    if (modelo) *modelo = codigo;
    if (codigo == "V001") return campo("M05").AsDouble();
    if (codigo == "V002" || codigo == "V003") {
        const bool v2 = codigo == "V002";
        ctx.Forma.AnguloInclinacao = GrausParaRadianos(campo(v2 ? "M05" : "M07").AsDouble());
        return std::cos(ctx.Forma.AnguloInclinacao) * campo(v2 ? "M04" : "M05").AsDouble();
    }
    return std::nullopt;
}

namespace {

// The layout with the materials given, or read now when there are none.
bool Detalha(Programa& ctx, const Materiais* materiais, std::vector<BarraArmadura>& barrasArmadura) {
    const std::string arquivo = ctx.PastaDados() + ArquivoArmadura;
    try {
        const Materiais m = materiais ? *materiais : LerMateriais(ctx);
        const auto& c = ctx.CalculoAtual;
        // The haunch of a calculation whose beam has none counts as 0.
        const double misula = ProjecaoMisula(ctx, c.CodigoViga).value_or(0);

        ParametrosDetalhamento p;
        p.AreaFerro1 = m.AreaFerro1;
        p.AreaBarraExtra = c.Ferro2 == 0 ? m.AreaFerro1 : m.AreaFerro2;
        p.BitolaExtra = c.Ferro2 == 0 ? c.Ferro1 : c.Ferro2;
        p.Ancoragem = ComprimentoAncoragem(c.Ferro2 != 0 ? c.Ferro2 : c.Ferro1, m.Fck, m.Fyk, c.GamaC, c.GamaS);
        p.C1 = RecuoBarrasPilar(c);

        const auto calculo = LeCalculo(ctx.PastaDados() + ArquivoCalculo);
        std::remove(arquivo.c_str());

        p.Lp = ComprimentoPilarCm(c);
        p.Lv = ComprimentoInclinadoViga(ctx);
        p.Dp = p.Lp / 38;
        p.Dv = p.Lv / 38;
        p.PeDireitoCm = c.PeDireito * 100;
        p.Nv = ArredondarEstacoes(DivideVerificado(misula / 4, p.Dv));
        p.Np = ArredondarEstacoes(DivideVerificado(misula / 4, p.Dp));

        std::vector<RegistroArmadura> registros;
        std::vector<BarraArmadura> trechos;
        for (std::int16_t peca : {PecaPilar, PecaViga}) {
            for (std::int16_t face : {FaceInferior, FaceSuperior}) {
                trechos = DetalharPassada(peca, face, AreasDaPassada(calculo, peca, face), p);
                for (const auto& b : trechos) registros.push_back({peca, face, b.Qde, Linha16(b.Linha), b.Comeco, b.Fim});
            }
        }

        // Written in one go, so that a failure leaves no file that passes for a layout, and only as
        // its readers read it.
        VerificaTrechosArmadura(registros, p.Lp, p.Lv);
        GravaArquivo(arquivo, registros);
        barrasArmadura = std::move(trechos);
        return true;
    } catch (const std::exception& e) {
        std::remove(arquivo.c_str());
        // A disk that refused a file is no failed layout: its caller says what the disk did.
        if (EhErroDisco(e)) throw;
        const auto* erro = dynamic_cast<const ErroExecucao*>(&e);
        if (erro && EhAcaoDeOutroPrograma(*erro)) throw;
        if (ctx.dialogos)
            ctx.dialogos->Mostra({TituloPrograma,
                                  "Erro no detalhamento da armadura: " + (erro ? erro->Descricao : std::string(e.what())),
                                  Icone::Critico, Botoes::Ok, 1});
        return false;
    }
}

} // namespace

bool DetalharArmadura(Programa& ctx, std::vector<BarraArmadura>& barrasArmadura) {
    return Detalha(ctx, nullptr, barrasArmadura);
}

bool DetalharArmadura(Programa& ctx, const Materiais& materiais, std::vector<BarraArmadura>& barrasArmadura) {
    return Detalha(ctx, &materiais, barrasArmadura);
}

bool DetalharArmadura(Programa& ctx) {
    std::vector<BarraArmadura> barras;
    return Detalha(ctx, nullptr, barras);
}

} // namespace vendrix
