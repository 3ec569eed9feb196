// The program's own tables refuse a value past its column's size or range, and store nothing of
// that write.
#include "base/erro.h"
#include "data/banco_dados.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <string>

using namespace vendrix;

TEST(LimitesColunas, EscritaForaDoLimiteNaoGravaNada) {
    teste::ProgramaTemporario p("limites");
    auto& ctx = p.ctx;
    struct Caso {
        db::Recordset* tabela;
        const char* coluna;
        db::Value valor;
        int erro;
    } casos[] = {
        {ctx.TabElementos.get(), "NomePeca", std::string(50, 'x'), 0},
        {ctx.TabElementos.get(), "NomePeca", std::string(80, 'x'), NumeroErro::CampoPequenoDemais},
        {ctx.TabElementos.get(), "TipoPeca", 40000, NumeroErro::EstouroCampoNumerico},
        {ctx.TabCalculos.get(), "Aco", "CA50A", 0},
        {ctx.TabCalculos.get(), "Aco", "CA50AXYZ", NumeroErro::CampoPequenoDemais},
        {ctx.TabCalculos.get(), "Flecha", 40000, NumeroErro::EstouroCampoNumerico},
        {ctx.TabCalculos.get(), "Nome", std::string(60, 'a'), 0},
        {ctx.TabCalculos.get(), "Obra", std::string(61, 'a'), NumeroErro::CampoPequenoDemais},
        {ctx.TabCalculos.get(), "CodigoPilar", 3000000000.0, NumeroErro::EstouroCampoNumerico},
        {ctx.TabPadrao.get(), "Flecha", -40000, NumeroErro::EstouroCampoNumerico},
        {ctx.TabPadrao.get(), "Aco", "CA60BX", NumeroErro::CampoPequenoDemais},
    };
    for (const auto& c : casos) {
        auto& rs = *c.tabela;
        const auto linhas = rs.RecordCount();
        const auto antes = ctx.BancoDados->ChangeStamp();
        rs.AddNew();
        rs.SetField(c.coluna, c.valor);
        int erro = 0;
        std::string texto;
        try {
            rs.Update();
        } catch (const ErroExecucao& e) {
            erro = e.Numero;
            texto = e.Descricao;
        }
        EXPECT_EQ(erro, c.erro) << c.coluna;
        if (erro == 0) continue;
        EXPECT_EQ(texto, DescricaoErro(erro) + " (" + c.coluna + ")");
        EXPECT_EQ(ctx.BancoDados->ChangeStamp(), antes) << c.coluna;
        EXPECT_EQ(rs.RecordCount(), linhas) << c.coluna;
        rs.CancelUpdate();
    }
}
