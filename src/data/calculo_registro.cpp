#include "data/calculo_registro.h"

#include "base/contexto.h"
#include "data/descarte_resultados.h"
#include "data/calculo_peso.h"
#include "data/cargas_derivadas.h"
#include "data/linhas_lidas.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "data/vao_forma_viga.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vendrix {

namespace {

// Aco always holds five characters, filled from the left and padded with blanks.
std::string AcoCincoCaracteres(std::string aco) {
    aco.resize(5, ' ');
    return aco;
}

// The Cadastro column keeps its date as "yyyy-mm-dd" (a time may follow); the member holds it day
// first, "dd-mm-yyyy", as the calculation screen shows it. Any other text stays as it is.
std::string DataDiaPrimeiro(const std::string& data) {
    auto digitos = [&](std::size_t inicio, std::size_t n) {
        for (std::size_t i = inicio; i < inicio + n; ++i)
            if (data[i] < '0' || data[i] > '9') return false;
        return true;
    };
    if (data.size() < 10 || data[4] != '-' || data[7] != '-' || !digitos(0, 4) || !digitos(5, 2) || !digitos(8, 2))
        return data;
    return data.substr(8, 2) + "-" + data.substr(5, 2) + "-" + data.substr(0, 4);
}

// The strength class is characters 3 and 4 of Aco ("CA50A" gives 5000 kgf/cm2).
double FykDoAco(const std::string& aco) { return ValorTexto(aco.substr(2, 2)) * 100; }

// The 30 defaulted members, in the column order of Padrao, through a visitor with one method per
// kind of column.
template <class V>
void CamposPadrao(CalculoAtualDados& c, V&& v) {
    v.Inteiro("Estrutura", c.Estrutura);
    v.Booleano("Rotulada", c.Rotulada);
    v.Booleano("Beiral", c.Beiral);
    v.Numero("Fck", c.Fck);
    v.Texto("Aco", c.Aco);
    v.Numero("Ferro1", c.Ferro1);
    v.Numero("Ferro2", c.Ferro2);
    v.Numero("Estribo", c.Estribo);
    v.Numero("TiranteTensao", c.TiranteTensao);
    v.Numero("TiranteQde", c.TiranteQde);
    v.Numero("TiranteBitola", c.TiranteBitola);
    v.Numero("EspacoTerca", c.EspacoTerca);
    v.Numero("PesoTerca", c.PesoTerca);
    v.Numero("PesoCobertura", c.PesoCobertura);
    v.Numero("CargaAcidental", c.CargaAcidental);
    v.Booleano("OpcaoParedes", c.OpcaoParedes);
    v.Numero("PressaoVento", c.PressaoVento);
    v.Numero("CoefParEsq", c.CoefParEsq);
    v.Numero("CoefTa", c.CoefTa);
    v.Numero("CoefTb", c.CoefTb);
    v.Numero("CoefParDir", c.CoefParDir);
    v.Numero("ModuloEc", c.ModuloEc);
    v.Numero("ModuloEs", c.ModuloEs);
    v.Booleano("OpcaoFck", c.OpcaoFck);
    v.Numero("GamaE", c.GamaE);
    v.Numero("GamaC", c.GamaC);
    v.Numero("GamaS", c.GamaS);
    v.Numero("GamaF", c.GamaF);
    v.Inteiro("Flecha", c.Flecha);
    v.Numero("Cobrimento", c.Cobrimento);
}

// The members a Calculos row holds, through a visitor as above: the defaulted ones, then the rest.
// TiranteArea is not among them: it follows the gauge catalogue (CalculoTirante).
template <class V>
void CamposCalculo(CalculoAtualDados& c, V&& v) {
    CamposPadrao(c, v);
    v.Numero("Vao", c.Vao);
    v.Numero("PeDireito", c.PeDireito);
    v.Numero("Engastamento", c.Engastamento);
    v.Numero("Espacamento", c.Espacamento);
    v.Numero("OutrasCargas", c.OutrasCargas);
    v.Numero("PesoProprioNoPortico", c.PesoProprioNoPortico);
    // The stored line loads stand: the screen sets their boxes after the boxes they derive from.
    v.Numero("CargaNoDezavazAemAC", c.CargaNoDezavazAemAC);
    v.Numero("CargaNoPorticoComAC", c.CargaNoPorticoComAC);
    v.Numero("Inclinacao", c.Inclinacao);
}

// Reads fields into members; an empty (Null) field reads as 0, False or "".
struct LeitorCampos {
    const db::Recordset& rs;
    void Numero(const char* nome, double& v) const { v = rs.Double(nome); }
    void Inteiro(const char* nome, std::int16_t& v) const { v = ParaInteiro16(rs.Double(nome)); }
    void Inteiro(const char* nome, std::int32_t& v) const { v = ParaInteiro32(rs.Double(nome)); }
    void Texto(const char* nome, std::string& v) const { v = rs.Text(nome); }
    void Booleano(const char* nome, Booleano16& v) const { v = ParaBooleano16(rs.Bool(nome)); }
};

// Reads a row read as values into members, as LeitorCampos would, except that a whole number too
// large for its member is held at the member's largest value instead of raising: a check then
// reports it against the member's bounds.
struct LeitorLinha {
    const LinhaLida& l;
    template <class I>
    static I Inteiro(double x) {
        const double menor = std::numeric_limits<I>::min(), maior = std::numeric_limits<I>::max();
        return static_cast<I>(ArredondaPar(std::clamp(x, menor, maior)));
    }
    void Numero(const char* nome, double& v) const { v = l.Numero(nome); }
    void Inteiro(const char* nome, std::int16_t& v) const { v = Inteiro<std::int16_t>(l.Numero(nome)); }
    void Inteiro(const char* nome, std::int32_t& v) const { v = Inteiro<std::int32_t>(l.Numero(nome)); }
    void Texto(const char* nome, std::string& v) const { v = l.Campo(nome).Texto; }
    void Booleano(const char* nome, Booleano16& v) const { v = ParaBooleano16(l.Numero(nome) != 0); }
};

struct GravadorCampos {
    db::Recordset& rs;
    void Numero(const char* nome, double v) const { rs.SetField(nome, v); }
    void Inteiro(const char* nome, long long v) const { rs.SetField(nome, v); }
    void Texto(const char* nome, const std::string& v) const { rs.SetField(nome, v); }
    void Booleano(const char* nome, Booleano16 v) const { rs.SetField(nome, EhVerdadeiro(v)); }
};

// Names the form-work of `codigo` into `nome` and `codigoMembro` (and its model code into `modelo`);
// a missing one shows `mensagem` and changes nothing.
bool ProcuraForma(Programa& ctx, std::int32_t codigo, std::string& nome, std::int32_t& codigoMembro,
                  std::string* modelo, const char* mensagem) {
    auto& tab = *ctx.TabElementos;
    tab.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigo)));
    if (tab.NoMatch()) {
        ctx.dialogos->Informacao(TituloPrograma, mensagem, Icone::Nenhum);
        return false;
    }
    nome = tab.Text("NomePeca");
    codigoMembro = static_cast<std::int32_t>(tab.Long("CodigoPeca"));
    if (modelo) *modelo = tab.Text("Modelo").substr(0, 4);
    return true;
}

} // namespace

double ModuloConcretoPorFck(double fckMPa) { return ArredondaPar(4760 * std::sqrt(fckMPa)); }

void CarregaCalculo(Programa& ctx) {
    auto& rs = *ctx.TabCalculos;
    if (rs.Bof() || rs.Eof()) return;
    auto& c = ctx.CalculoAtual;
    LeitorCampos le{rs};

    le.Inteiro("CodigoCalculo", c.CodigoCalculo);
    le.Texto("Nome", c.Nome);
    le.Texto("Obra", c.Obra);
    c.Cadastro = DataDiaPrimeiro(rs.Text("Cadastro"));
    const auto codigoPilar = ParaInteiro32(rs.Double("CodigoPilar"));
    const auto codigoViga = ParaInteiro32(rs.Double("CodigoViga"));
    ProcuraForma(ctx, codigoPilar, c.NomePilar, c.CodigoPilar, nullptr, "Nome do Pilar não encontrado");
    ProcuraForma(ctx, codigoViga, c.NomeViga, c.CodigoViga, &c.ModeloViga, "Nome da Viga não encontrado");

    CamposCalculo(c, le);
    c.Aco = AcoCincoCaracteres(c.Aco);
    DerivaValoresCalculo(ctx);

    // The slope is read once for the angle and the beam's weight (within a run, not at all).
    FixaInclinacao inclinacao(ctx);
    inclinacao.Fixa(InclinacaoLidaDaViga(ctx, c.CodigoViga, c.Inclinacao));
    ctx.Forma.AnguloInclinacao = AnguloDoCalculo(ctx);
    PesaPecasCalculo(ctx);
}

void DerivaValoresCalculo(Programa& ctx) {
    auto& c = ctx.CalculoAtual;
    ctx.Calculo.Fyk = FykDoAco(c.Aco);
    if (EhVerdadeiro(c.OpcaoFck)) c.ModuloEc = ModuloConcretoPorFck(c.Fck);
    // The tie-rod area follows the gauge catalogue, as the tie-rod boxes recompute it when shown.
    CalculoTirante(ctx);
}

void PesaPecasCalculo(Programa& ctx) {
    ctx.Calculo.PesoPecasFalhou = true;
    ctx.Calculo.MotivoPesoPecas.clear();
    try {
        ctx.Forma.ComprimentoPeca = 0;
        CalculoPeso(ctx, ctx.CalculoAtual.NomePilar, 0);
        ctx.Forma.ComprimentoPeca = 0;
        CalculoPeso(ctx, ctx.CalculoAtual.NomeViga, 1);
    } catch (const std::exception& e) {
        ctx.Calculo.MotivoPesoPecas = e.what();
        throw;
    }
    ctx.Calculo.PesoPecasFalhou = false;
}

CalculoAtualDados MembrosDaLinha(const LinhaLida& linha) {
    CalculoAtualDados c;
    LeitorLinha le{linha};
    le.Inteiro("CodigoCalculo", c.CodigoCalculo);
    le.Texto("Nome", c.Nome);
    le.Texto("Obra", c.Obra);
    le.Inteiro("CodigoPilar", c.CodigoPilar);
    le.Inteiro("CodigoViga", c.CodigoViga);
    CamposCalculo(c, le);
    c.Aco = AcoCincoCaracteres(c.Aco);
    if (EhVerdadeiro(c.OpcaoFck)) c.ModuloEc = ModuloConcretoPorFck(c.Fck);
    return c;
}

bool CarregaCalculoPorCodigo(Programa& ctx, std::int32_t codigoCalculo) {
    auto& rs = *ctx.TabCalculos;
    rs.FindFirst(db::Criteria::Equal("CodigoCalculo", static_cast<long long>(codigoCalculo)));
    if (rs.NoMatch()) return false;
    CarregaCalculo(ctx);
    return true;
}

void DadosLer(Programa& ctx) {
    auto& c = ctx.CalculoAtual;
    CamposPadrao(c, LeitorCampos{*ctx.TabPadrao});
    c.Aco = AcoCincoCaracteres(c.Aco);
    if (EhVerdadeiro(c.OpcaoFck)) c.ModuloEc = ModuloConcretoPorFck(c.Fck);
    CalculoTirante(ctx);
    FazendoContas(ctx);
}

void DadosGravar(Programa& ctx, bool retiraResultados) {
    auto grava = [&] {
        auto& rs = *ctx.TabPadrao;
        rs.Edit();
        CamposPadrao(ctx.CalculoAtual, GravadorCampos{rs});
        rs.Update();
    };
    // The calculation just stored may be the one the result files were worked out from.
    if (retiraResultados) {
        DescartaResultados(ctx, {.UltimoCalculo = ctx.Calculo.UltimoCalculo, .Grava = grava});
        return;
    }
    Transacao t(ctx);
    grava();
    ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?", {static_cast<long long>(ctx.Calculo.UltimoCalculo)});
    t.Confirma();
}

} // namespace vendrix
