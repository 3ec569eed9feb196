// Browsing, storing and deleting calculations, and the lists of the calculation screen.
#include "input/registros_calculo.h"

#include "base/numeros.h"
#include "data/calculo_registro.h"
#include "data/descarte_resultados.h"
#include "data/linhas_lidas.h"
#include "data/movimento_registro.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "input/datas.h"

#include <filesystem>

namespace vendrix {

namespace fs = std::filesystem;
using db::Criteria;
using db::Value;

OrdemCalculos ReabreCalculos(Programa& ctx, std::int32_t codigo) {
    // The rows shown stay until the new ones are read: a read refused leaves them in place.
    auto calculos = ctx.BancoDados->OpenDynaset("Calculos", {}, {{"Nome"}, {"Obra"}});
    OrdemCalculos o;
    o.Total = calculos->RecordCount();
    calculos->FindFirst(Criteria::Equal("CodigoCalculo", static_cast<long long>(codigo)));
    if (!calculos->NoMatch()) o.Posicao = calculos->AbsolutePosition() + 1;
    if (ctx.TabCalculos) ctx.TabCalculos->Close();
    ctx.TabCalculos = std::move(calculos);
    return o;
}

std::optional<std::int32_t> CalculoComClienteObra(Programa& ctx, const std::string& nome, const std::string& obra) {
    auto copia = ctx.TabCalculos->Clone();
    copia->FindFirst(Criteria::Equal("Nome", nome) && Criteria::Equal("Obra", obra));
    if (copia->NoMatch()) return std::nullopt;
    return static_cast<std::int32_t>(copia->Long("CodigoCalculo"));
}

void NovoCalculo(Programa& ctx) { ctx.TabCalculos->AddNew(); }

bool PosicionaNoCalculo(Programa& ctx, std::int32_t codigo) {
    auto& rs = *ctx.TabCalculos;
    rs.FindFirst(Criteria::Equal("CodigoCalculo", static_cast<long long>(codigo)));
    return !rs.NoMatch();
}

bool EditaCalculo(Programa& ctx, std::int32_t codigo) {
    if (!PosicionaNoCalculo(ctx, codigo)) return false;
    ctx.TabCalculos->Edit();
    return true;
}

namespace {

// The CodigoPeca of the form-work named `nome` of piece type `tipo`, none when there is no such one.
// Names are looked up letter case aside; of form-works an older store left under names that differ
// only so, the one chosen is the one whose name is the text chosen.
std::optional<long long> CodigoForma(Programa& ctx, const std::string& nome, int tipo) {
    auto& tab = *ctx.TabElementos;
    const auto criterio = Criteria::Equal("NomePeca", nome) && Criteria::Equal("TipoPeca", tipo);
    tab.FindFirst(criterio);
    if (tab.NoMatch()) return std::nullopt;
    const long long primeira = tab.Long("CodigoPeca");
    for (; !tab.NoMatch(); tab.FindNext(criterio))
        if (tab.Text("NomePeca") == nome) return tab.Long("CodigoPeca");
    return primeira;
}

void GravaLinhaCalculo(Programa& ctx, const TextosCalculo& caixas) {
    auto& rs = *ctx.TabCalculos;
    const auto& c = ctx.CalculoAtual;
    rs.SetField("Nome", c.Nome);
    rs.SetField("Obra", c.Obra);
    const std::string data = DataParaBanco(caixas.Cadastro);
    rs.SetField("Cadastro", data.empty() ? Value() : Value(data));
    if (auto pilar = CodigoForma(ctx, caixas.NomePilar, 0)) rs.SetField("CodigoPilar", *pilar);
    if (auto viga = CodigoForma(ctx, caixas.NomeViga, 1)) rs.SetField("CodigoViga", *viga);

    rs.SetField("Estrutura", static_cast<long long>(c.Estrutura));
    rs.SetField("Rotulada", EhVerdadeiro(c.Rotulada));
    rs.SetField("Beiral", EhVerdadeiro(c.Beiral));
    const std::pair<const char*, double> numeros1[] = {
        {"Vao", c.Vao},
        {"PeDireito", c.PeDireito},
        {"Engastamento", c.Engastamento},
        {"Espacamento", c.Espacamento},
        {"Fck", c.Fck},
    };
    for (const auto& [nome, v] : numeros1) rs.SetField(nome, v);
    rs.SetField("Aco", c.Aco);
    const std::pair<const char*, double> numeros2[] = {
        {"Ferro1", c.Ferro1},
        {"Ferro2", c.Ferro2},
        {"Estribo", c.Estribo},
        {"TiranteTensao", c.TiranteTensao},
        {"TiranteQde", c.TiranteQde},
        {"TiranteBitola", c.TiranteBitola},
        {"TiranteArea", c.TiranteArea},
        {"EspacoTerca", c.EspacoTerca},
        {"PesoTerca", c.PesoTerca},
        {"PesoCobertura", c.PesoCobertura},
        {"CargaAcidental", c.CargaAcidental},
        {"OutrasCargas", c.OutrasCargas},
        {"PesoProprioNoPortico", c.PesoProprioNoPortico},
        {"CargaNoDezavazAemAC", c.CargaNoDezavazAemAC},
        {"CargaNoPorticoComAC", c.CargaNoPorticoComAC},
    };
    for (const auto& [nome, v] : numeros2) rs.SetField(nome, v);
    rs.SetField("OpcaoParedes", EhVerdadeiro(c.OpcaoParedes));
    const std::pair<const char*, double> numeros3[] = {
        {"PressaoVento", c.PressaoVento},
        {"Inclinacao", c.Inclinacao},
        {"CoefParEsq", c.CoefParEsq},
        {"CoefTa", c.CoefTa},
        {"CoefTb", c.CoefTb},
        {"CoefParDir", c.CoefParDir},
        {"ModuloEc", c.ModuloEc},
        {"ModuloEs", c.ModuloEs},
    };
    for (const auto& [nome, v] : numeros3) rs.SetField(nome, v);
    rs.SetField("OpcaoFck", EhVerdadeiro(c.OpcaoFck));
    const std::pair<const char*, double> numeros4[] = {
        {"GamaE", c.GamaE},
        {"GamaC", c.GamaC},
        {"GamaS", c.GamaS},
        {"GamaF", c.GamaF},
    };
    for (const auto& [nome, v] : numeros4) rs.SetField(nome, v);
    rs.SetField("Flecha", static_cast<long long>(c.Flecha));
    rs.SetField("Cobrimento", c.Cobrimento);
    rs.Update();
}

} // namespace

void CalculoGravar(Programa& ctx, const TextosCalculo& caixas) {
    // The row and the withdrawal of the results worked out from what it replaces are stored together
    // or not at all.
    Transacao t(ctx);
    const auto codigo = static_cast<std::int32_t>(ctx.TabCalculos->Long("CodigoCalculo"));
    // The row as a run reads it, before: a store that leaves it as it was withdraws nothing.
    const auto linha = [&] {
        return LeLinhas(*ctx.BancoDados, "Calculos", "CodigoCalculo = ?", {static_cast<long long>(codigo)});
    };
    const auto antes = linha();
    // The row's code is the current calculation's and Padrao's last one (the defaults written with the
    // row name it); a store refused gives them back as they were.
    const std::int32_t codigoAntes = ctx.CalculoAtual.CodigoCalculo, ultimoAntes = ctx.Calculo.UltimoCalculo;
    ctx.CalculoAtual.CodigoCalculo = codigo;
    ctx.Calculo.UltimoCalculo = codigo;
    try {
        GravaLinhaCalculo(ctx, caixas);
        DadosGravar(ctx, linha() != antes);
        t.Confirma();
    } catch (...) {
        if (!t.Confirmada()) {
            ctx.CalculoAtual.CodigoCalculo = codigoAntes;
            ctx.Calculo.UltimoCalculo = ultimoAntes;
        }
        throw;
    }
}


std::optional<std::int32_t> ExcluiCalculo(Programa& ctx, std::int32_t codigo) {
    auto& rs = *ctx.TabCalculos;
    if (!PosicionaNoCalculo(ctx, codigo)) return std::nullopt;
    // The row shown next is found, and its code read, before anything is written: after the commit
    // nothing is left to read for the cursor to stand on it.
    auto seguinte = SeguinteAExcluir(rs);
    const bool resta = !seguinte->Bof() && !seguinte->Eof();
    const auto proximo = resta ? static_cast<std::int32_t>(seguinte->Long("CodigoCalculo")) : 0;
    {
        // The calculation goes, and Padrao names the one shown next, with the results withdrawn: all
        // or nothing.
        Transacao t(ctx);
        ctx.BancoDados->Execute("DELETE FROM Calculos WHERE CodigoCalculo = ?", {static_cast<long long>(codigo)});
        DescartaResultados(ctx, {.UltimoCalculo = proximo});
        t.Confirma();
    }
    if (resta) rs.SetBookmark(seguinte->GetBookmark());
    return proximo;
}

namespace {

std::vector<std::string> Coluna(db::Recordset& rs, const std::string& coluna) {
    std::vector<std::string> v;
    for (; !rs.Eof(); rs.MoveNext()) v.push_back(rs.Text(coluna));
    rs.Close();
    return v;
}

} // namespace

std::vector<std::string> ClientesCalculos(Programa& ctx) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT DISTINCT Nome FROM Calculos ORDER BY Nome");
    return Coluna(*rs, "Nome");
}

std::vector<std::string> ObrasDoCliente(Programa& ctx, const std::string& nome) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT Nome, Obra FROM Calculos WHERE Nome = ? ORDER BY Obra", {nome});
    return Coluna(*rs, "Obra");
}

std::vector<std::string> NomesFormas(Programa& ctx, int tipoPeca) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Elementos WHERE TipoPeca = ? ORDER BY NomePeca",
                                           {tipoPeca});
    return Coluna(*rs, "NomePeca");
}

std::vector<std::string> BitolasCatalogo(Programa& ctx) {
    std::vector<std::string> v;
    auto rs = ctx.TabFerragem->Clone();
    if (rs->RecordCount() == 0) return v;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        Value b = rs->Field("Bitola");
        if (!b.IsNull()) v.push_back(TextoNumero(b.AsDouble()));
    }
    return v;
}

} // namespace vendrix
