#include "engine/verifica_entrada.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/cargas_derivadas.h"
#include "data/esquema.h"
#include "data/faixas_calculo.h"
#include "data/medidas_forma.h"
#include "data/secao_posicao.h"
#include "data/programa.h"
#include "engine/analise_portico.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vendrix {

namespace {

// Columns the analysis and design read as numbers: an empty one would silently read as 0.
constexpr const char* ColunasObrigatorias[] = {
    "CodigoPilar", "CodigoViga", "Estrutura", "Vao",       "PeDireito",  "Engastamento", "Espacamento",
    "Fck",         "Ferro1",     "Estribo",   "EspacoTerca", "PesoTerca", "PesoCobertura", "CargaAcidental",
    "PressaoVento", "Inclinacao", "CoefParEsq", "CoefTa",  "CoefTb",     "CoefParDir",   "ModuloEc",
    "ModuloEs",    "GamaE",      "GamaC",     "GamaS",     "GamaF",      "Flecha",       "Cobrimento"};
constexpr const char* ColunasTirante[] = {"TiranteTensao", "TiranteQde", "TiranteBitola"};

[[noreturn]] void Recusa(const std::string& campo, const char* motivo) {
    throw ErroExecucao(ErroEntradaInvalida,
                       "Cálculo recusado: o campo " + campo + " " + motivo + ". Corrija o cálculo e calcule de novo.");
}

void VerificaLinha(const db::Recordset& rs, std::int16_t estrutura) {
    auto vazio = [&](const char* coluna) {
        if (rs.Field(coluna).IsNull()) Recusa(coluna, "está vazio");
    };
    for (const char* c : ColunasObrigatorias) vazio(c);
    if (estrutura == 0)
        for (const char* c : ColunasTirante) vazio(c);
    const auto valores = rs.Values();
    for (std::size_t i = 0; i < valores.size() && i < rs.FieldNames().size(); ++i) {
        const auto& v = valores[i];
        if (v.IsDouble() && !std::isfinite(v.AsDouble())) Recusa(rs.FieldNames()[i], "não tem um valor numérico finito");
    }
}

// A text or a blob another program left in a number column would read as 0 or as empty: every number
// column the run reads, of the calculation, of its two form-works and of the gauge catalogue, is
// refused by table and column.
void VerificaColunasNumericas(Programa& ctx) {
    auto& banco = *ctx.BancoDados;
    const auto& c = ctx.CalculoAtual;
    auto recusa = [](const char* tabela, const std::string& coluna, const std::string& corrija) {
        throw ErroExecucao(ErroEntradaInvalida, "Cálculo recusado: o campo " + coluna + " da tabela " + tabela +
                                                    " não tem um valor numérico. Corrija " + corrija +
                                                    " e calcule de novo.");
    };
    if (auto coluna = ColunaSemNumero(banco, "Calculos", "CodigoCalculo = ?", {static_cast<long long>(c.CodigoCalculo)}))
        recusa("Calculos", *coluna, "o cálculo");
    for (const std::int32_t codigo : {c.CodigoPilar, c.CodigoViga}) {
        if (codigo == 0) continue;
        for (const char* tabela : {"Elementos", "Secoes", "Segmentos"})
            if (auto coluna = ColunaSemNumero(banco, tabela, "CodigoPeca = ?", {static_cast<long long>(codigo)}))
                recusa(tabela, *coluna, "a fôrma " + TextoForma(PecaEmCache(ctx, codigo)));
    }
    if (auto coluna = ColunaSemNumero(banco, "Ferragem", "1", {})) recusa("Ferragem", *coluna, "a bitola");
}

// Every check the calculation screen makes before a save, from the span on, against the same
// form-works and gauge catalogue and with the screen's message: a row stored by another program or an
// old file gets no further than the screen would. Reading the form-works for the checks leaves the
// current form-work as the run had it.
void VerificaValores(Programa& ctx) {
    const EstadoForma forma = ctx.Forma;
    const auto falha = VerificaValoresCalculo(ctx.CalculoAtual, LimitesDoPrograma(ctx));
    ctx.Forma = forma;
    if (!falha) return;
    std::string mensagem = falha->Mensagem;
    for (auto p = mensagem.find("\r\n"); p != std::string::npos; p = mensagem.find("\r\n")) mensagem.replace(p, 2, " ");
    throw ErroExecucao(ErroEntradaInvalida, "Cálculo recusado: " + mensagem + " (campo " + falha->Campo +
                                                "). Corrija o cálculo e calcule de novo.");
}

[[noreturn]] void RecusaForma(const DadosPeca& peca, const std::string& oQue, const std::string& nome, double v) {
    throw ErroExecucao(ErroEntradaInvalida, "Cálculo recusado: " + oQue + " da fôrma " + TextoForma(peca) + " tem " +
                                                nome + " = " + TextoNumero(v) + ". Corrija a fôrma e calcule de novo.");
}

// The catalogue values the run reads, as their screens take them (digits only: no sign, and no more
// than a form-work holds): the measures of the calculation's two form-works, of their sections and
// the positions of their segments, the area of each gauge it uses one a bar of that gauge can have,
// and so the tie-rod values made from them finite.
void VerificaCatalogo(Programa& ctx) {
    const auto& c = ctx.CalculoAtual;
    for (const std::int32_t codigo : {c.CodigoPilar, c.CodigoViga}) {
        if (codigo == 0) continue;
        const DadosPeca& peca = PecaEmCache(ctx, codigo);
        const std::vector<db::Value> chave{static_cast<long long>(codigo)};
        {
            auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Elementos WHERE CodigoPeca = ?", chave);
            if (!rs->Eof())
                for (int m = 1; m <= 18; ++m) {
                    const std::string nome = (m < 10 ? "M0" : "M") + std::to_string(m);
                    const auto v = rs->Field(nome);
                    if (!v.IsNull() && !MedidaNoIntervalo(v.AsDouble())) RecusaForma(peca, "a peça", nome, v.AsDouble());
                }
        }
        for (const auto& [numero, secao] : peca.Secoes) {
            const auto& g = secao.Geometria;
            const std::pair<const char*, double> medidas[] = {{"H", g.H},       {"B1", g.B1},     {"B2", g.B2},
                                                              {"Bw", g.Bw},     {"Hi1", g.Hi1},   {"Hi2", g.Hi2},
                                                              {"Ang1", g.Ang1}, {"Ang2", g.Ang2}, {"Ang3", g.Ang3}};
            for (const auto& [nome, v] : medidas)
                if (!MedidaNoIntervalo(v)) RecusaForma(peca, "a seção " + std::to_string(numero), nome, v);
        }
        // Column rows run downward from 0: a position is held by its distance from there. An empty
        // position (NaN here) holds none.
        for (const auto& s : peca.Segmentos)
            for (const auto& [nome, v] : {std::pair{"Inicio", s.Inicio}, std::pair{"Fim", s.Fim}})
                if (!std::isnan(v) && !MedidaNoIntervalo(std::abs(v))) RecusaForma(peca, "um segmento", nome, v);
    }
    if (!ctx.TabFerragem) return;
    const std::pair<const char*, double> bitolas[] = {
        {"Ferro1", c.Ferro1}, {"Ferro2", c.Ferro2}, {"Estribo", c.Estribo}, {"TiranteBitola", c.TiranteBitola}};
    for (const auto& [campo, bitola] : bitolas) {
        if (bitola == 0 || (c.Estrutura != 0 && std::string_view(campo) == "TiranteBitola")) continue;
        const auto area = ProcuraAreaBitola(ctx, bitola);
        if (area && !AreaDeBitola(bitola, *area))
            throw ErroExecucao(ErroEntradaInvalida, "Cálculo recusado: a bitola de " + TextoNumero(bitola) +
                                                        " mm (campo " + campo + ") tem área " + TextoNumero(*area) +
                                                        ". Corrija a bitola e calcule de novo.");
    }
    if (c.Estrutura == 0 && !(std::isfinite(ctx.Calculo.ResistenciaTirante) && std::isfinite(ctx.Calculo.AreaTiranteM2)))
        Recusa("TiranteArea", "não tem um valor numérico finito");
}

template <class R>
void VerificaImagem(const ImagemArquivo<R>& img, const char* arquivo) {
    for (const auto& r : img.Registros)
        if (!Utilizavel(r)) VerificaResultadoFinito(std::nan(""), std::string("a análise (") + arquivo + ")");
}

} // namespace

void VerificaResultadosFinitos(const ResultadosAnalise& r) {
    VerificaImagem(r.Momentos, ArquivoMomentos);
    VerificaImagem(r.Cortantes, ArquivoCortantes);
    VerificaImagem(r.Normais, ArquivoNormais);
    VerificaImagem(r.Deformacoes, ArquivoDeformacoes);
    VerificaImagem(r.VentoMomentos, ArquivoVentoMomentos);
    VerificaImagem(r.VentoCortantes, ArquivoVentoCortantes);
    VerificaImagem(r.VentoNormais, ArquivoVentoNormais);
    VerificaImagem(r.VentoDeformacoes, ArquivoVentoDeformacoes);
    VerificaImagem(r.Tirante, ArquivoTirante);
    VerificaImagem(r.Manuseio, ArquivoManuseio);
    VerificaImagem(r.Resumo, ArquivoResumo);
    VerificaImagem(r.Esforcos, ArquivoEsforcos);
}

void VerificaEntradaCalculo(Programa& ctx) {
    const auto& c = ctx.CalculoAtual;
    const std::pair<const char*, double> valores[] = {
        {"Vao", c.Vao}, {"PeDireito", c.PeDireito}, {"Engastamento", c.Engastamento}, {"Espacamento", c.Espacamento},
        {"Fck", c.Fck}, {"Ferro1", c.Ferro1}, {"Ferro2", c.Ferro2}, {"Estribo", c.Estribo},
        {"TiranteTensao", c.TiranteTensao}, {"TiranteQde", c.TiranteQde}, {"TiranteBitola", c.TiranteBitola},
        {"TiranteArea", c.TiranteArea}, {"EspacoTerca", c.EspacoTerca}, {"PesoTerca", c.PesoTerca},
        {"PesoCobertura", c.PesoCobertura}, {"CargaAcidental", c.CargaAcidental}, {"OutrasCargas", c.OutrasCargas},
        {"PesoProprioNoPortico", c.PesoProprioNoPortico}, {"CargaNoDezavazAemAC", c.CargaNoDezavazAemAC},
        {"CargaNoPorticoComAC", c.CargaNoPorticoComAC}, {"PressaoVento", c.PressaoVento},
        {"Inclinacao", c.Inclinacao}, {"CoefParEsq", c.CoefParEsq}, {"CoefTa", c.CoefTa}, {"CoefTb", c.CoefTb},
        {"CoefParDir", c.CoefParDir}, {"ModuloEc", c.ModuloEc}, {"ModuloEs", c.ModuloEs}, {"GamaE", c.GamaE},
        {"GamaC", c.GamaC}, {"GamaS", c.GamaS}, {"GamaF", c.GamaF}, {"Cobrimento", c.Cobrimento}};
    for (const auto& [nome, valor] : valores)
        if (!std::isfinite(valor)) Recusa(nome, "não tem um valor numérico finito");

    if (ctx.TabCalculos) {
        const auto& rs = *ctx.TabCalculos;
        if (!rs.Bof() && !rs.Eof() && !rs.Field("CodigoCalculo").IsNull() &&
            rs.Field("CodigoCalculo").AsInteger() == c.CodigoCalculo)
            VerificaLinha(rs, c.Estrutura);
    }
    VerificaColunasNumericas(ctx);
    VerificaCatalogo(ctx);
    VerificaValores(ctx);
}

void VerificaResultadoFinito(double valor, const std::string& oQue) {
    if (!std::isfinite(valor))
        throw ErroExecucao(NumeroErro::EstouroCapacidade,
                           "Cálculo interrompido: " + oQue + " não resultou em um número finito.");
}

} // namespace vendrix
