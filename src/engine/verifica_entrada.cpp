#include "engine/verifica_entrada.h"

#include "base/erro.h"
#include "data/programa.h"
#include "engine/analise_portico.h"

#include <cmath>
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
    for (std::size_t i = 0; i < valores.size() && i < rs.FieldNames().size(); ++i)
        if (valores[i].IsDouble() && !std::isfinite(valores[i].AsDouble()))
            Recusa(rs.FieldNames()[i], "não tem um valor numérico finito");
}

template <class R>
void VerificaImagem(const ImagemArquivo<R>& img, const char* arquivo) {
    for (const auto& r : img.Registros)
        if (!Finito(r)) VerificaResultadoFinito(std::nan(""), std::string("a análise (") + arquivo + ")");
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

    if (!ctx.TabCalculos) return;
    const auto& rs = *ctx.TabCalculos;
    if (rs.Bof() || rs.Eof() || rs.Field("CodigoCalculo").IsNull() ||
        rs.Field("CodigoCalculo").AsInteger() != c.CodigoCalculo)
        return;
    VerificaLinha(rs, c.Estrutura);
}

void VerificaResultadoFinito(double valor, const std::string& oQue) {
    if (!std::isfinite(valor))
        throw ErroExecucao(NumeroErro::EstouroCapacidade,
                           "Cálculo interrompido: " + oQue + " não resultou em um número finito.");
}

} // namespace vendrix
