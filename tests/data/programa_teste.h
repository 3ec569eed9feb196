// A program over a temporary folder with a blank database and its long-lived recordsets, with small
// helpers that store form-work rows the way the form-work screen does.
#pragma once

#include "base/dialogos.h"
#include "data/banco_dados.h"
#include "data/edicao_forma.h"
#include "data/modelos_padrao.h"
#include "data/programa.h"
#include "support/programa_temporario.h"
#include "tela_falsa.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace vendrix::teste {

struct LinhaSecao {
    std::int16_t Numero, Tipo;
    double H, B1, B2 = 0, Bw = 0, Hi1 = 0, Hi2 = 0, Ang1 = 0, Ang2 = 0, Ang3 = 0;
    bool Mexivel = false;
};

class ProgramaTeste : public ProgramaTemporario {
public:
    ProgramaTeste();

    // A new Elementos row (stored, not in edit) with the given name, piece type and model file.
    std::int32_t NovaForma(const std::string& nome, std::int16_t tipoPeca, const std::string& modelo);
    void Secao(std::int32_t codigo, const LinhaSecao& s);
    void Segmento(std::int32_t codigo, double inicio, double fim, std::int16_t secaoIni, std::int16_t secaoFim);
    // Sets measure k (1..18) of a stored form-work.
    void Medida(std::int32_t codigo, int k, double valor);
    // A form-work as the model choice leaves it: its Elementos row (nameless, in edit on TabElementos),
    // its default Secoes rows, the current piece set to it, and the screen's boxes at the defaults.
    std::int32_t FormaPadrao(const std::string& codigo, TelaFalsa& tela);
    // Fields of Secoes row `numero` of a form-work, read from the database.
    GeometriaSecaoDados LeSecao(std::int32_t codigo, int numero);
};

// The same on any program: a Secoes row, and a form-work as the model choice leaves it.
inline void InsereSecao(Programa& ctx, std::int32_t codigo, const LinhaSecao& s);
inline std::int32_t FormaPadrao(Programa& ctx, const std::string& codigo, TelaFalsa& tela);

namespace fs = std::filesystem;

// Named after the running test, to tell the folders apart.
inline std::string NomeDoTeste() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "_" + info->name() : "avulso";
}

inline ProgramaTeste::ProgramaTeste() : ProgramaTemporario("forma_" + NomeDoTeste()) {}

inline std::int32_t ProgramaTeste::NovaForma(const std::string& nome, std::int16_t tipoPeca, const std::string& modelo) {
    auto& t = *ctx.TabElementos;
    t.AddNew();
    auto codigo = static_cast<std::int32_t>(t.Long("CodigoPeca"));
    t.SetField("NomePeca", nome);
    t.SetField("TipoPeca", tipoPeca);
    t.SetField("Modelo", modelo);
    for (int k = 1; k <= 18; ++k) t.SetField((k < 10 ? "M0" : "M") + std::to_string(k), 0.0);
    t.SetField("TipoSecao", 1);
    t.SetField("Mara", 0.0);
    t.Update();
    return codigo;
}

inline void ProgramaTeste::Secao(std::int32_t codigo, const LinhaSecao& s) { InsereSecao(ctx, codigo, s); }

inline void InsereSecao(Programa& ctx, std::int32_t codigo, const LinhaSecao& s) {
    auto& t = *ctx.TabSecoes;
    t.AddNew();
    t.SetField("CodigoPeca", codigo);
    t.SetField("NumeroSecao", s.Numero);
    t.SetField("TipoSecao", s.Tipo);
    t.SetField("H", s.H);
    t.SetField("B1", s.B1);
    t.SetField("B2", s.B2);
    t.SetField("Bw", s.Bw);
    t.SetField("Hi1", s.Hi1);
    t.SetField("Hi2", s.Hi2);
    t.SetField("Ang1", s.Ang1);
    t.SetField("Ang2", s.Ang2);
    t.SetField("Ang3", s.Ang3);
    t.SetField("Mexivel", s.Mexivel);
    t.Update();
}

inline void ProgramaTeste::Segmento(std::int32_t codigo, double inicio, double fim, std::int16_t ini, std::int16_t fimSecao) {
    auto& t = *ctx.TabSegmentos;
    t.AddNew();
    t.SetField("CodigoPeca", codigo);
    t.SetField("Inicio", inicio);
    t.SetField("Fim", fim);
    t.SetField("SecaoIni", ini);
    t.SetField("SecaoFim", fimSecao);
    t.Update();
}

inline void ProgramaTeste::Medida(std::int32_t codigo, int k, double valor) {
    ctx.BancoDados->Execute("UPDATE Elementos SET " + std::string(k < 10 ? "M0" : "M") + std::to_string(k) +
                                " = ? WHERE CodigoPeca = ?",
                            {valor, static_cast<long long>(codigo)});
}

inline std::int32_t ProgramaTeste::FormaPadrao(const std::string& codigo, TelaFalsa& tela) {
    return teste::FormaPadrao(ctx, codigo, tela);
}

inline std::int32_t FormaPadrao(Programa& ctx, const std::string& codigo, TelaFalsa& tela) {
    const auto* m = PadraoDoModelo(codigo);
    tela.Padrao(codigo);
    tela.P[0] = "Digite o nome da fôrma";
    auto& f = ctx.Forma;
    f.ModeloAtual = m->Modelo;
    f.TipoPecaAtual = m->TipoPeca;
    f.TipoSecaoPeca = m->TipoSecaoPeca;
    auto& t = *ctx.TabElementos;
    t.AddNew();
    LancouInsercaoForma(ctx, static_cast<std::int32_t>(t.Long("CodigoPeca")));
    t.SetField("TipoPeca", m->TipoPeca);
    t.SetField("TipoSecao", m->TipoSecaoPeca);
    t.SetField("Modelo", m->Modelo);
    t.Update();
    t.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(f.CodigoPecaAtual)));
    t.Edit();
    for (const auto& s : m->Secoes)
        InsereSecao(ctx, f.CodigoPecaAtual,
                    {s.NumeroSecao, s.TipoSecao, s.H, s.B1, s.B2, s.Bw, s.Hi1, s.Hi2, s.Ang1, s.Ang2, s.Ang3, s.Mexivel});
    return f.CodigoPecaAtual;
}

inline GeometriaSecaoDados ProgramaTeste::LeSecao(std::int32_t codigo, int numero) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                           {static_cast<long long>(codigo), numero});
    GeometriaSecaoDados g;
    if (rs->Eof()) return g;
    g.TipoSecao = static_cast<std::int16_t>(rs->Long("TipoSecao"));
    g.H = rs->Double("H"), g.B1 = rs->Double("B1"), g.B2 = rs->Double("B2"), g.Bw = rs->Double("Bw");
    g.Hi1 = rs->Double("Hi1"), g.Hi2 = rs->Double("Hi2");
    g.Ang1 = rs->Double("Ang1"), g.Ang2 = rs->Double("Ang2"), g.Ang3 = rs->Double("Ang3");
    return g;
}

} // namespace vendrix::teste
