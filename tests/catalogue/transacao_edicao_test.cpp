// Every stored edit of what a calculation reads goes to the disk with the withdrawal of the results
// worked out from what it replaces, in one transaction: when the withdrawal is refused, the edit is
// not stored either, and the database never vouches for results under inputs they did not come from.
// A section looked at while the form-work editor browses is no edit: nothing is stored.
#include "janela_com_editores.h"

#include "data/arquivos_resultado.h"
#include "data/programa.h"
#include "input/registros_calculo.h"

#include <QPushButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>

namespace vendrix {
namespace {

// What vouches for the result files: the record and Padrao's verdict.
struct Registro {
    std::optional<ResultadosGravados> Gravados;
    bool Efetuado = false;
    bool operator==(const Registro&) const = default;
};

Registro LeRegistro(Programa& ctx) {
    return {LeResultadosGravados(*ctx.BancoDados),
            ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado")};
}

// The withdrawal refused as a busy or full database would refuse a second transaction: nothing may
// delete what vouches for the results.
int SemRetirada(void*, int acao, const char* tabela, const char*, const char*, const char*) {
    return acao == SQLITE_DELETE && tabela && std::string(tabela) == "ResultadosCalculo" ? SQLITE_DENY : SQLITE_OK;
}

struct Caso {
    const char* nome;
    std::function<std::string(JanelaComEditores&)> entrada; // the query of the stored input
    std::function<void(JanelaComEditores&)> prepara;        // before the step that stores
    std::function<void(JanelaComEditores&)> edita;          // the step that stores
    bool edicao = true; // false: nothing is an edit, and nothing is stored
};

std::string Secao1(JanelaComEditores& j) {
    return "SELECT H FROM Secoes WHERE NumeroSecao = 1 AND CodigoPeca = " + std::to_string(j.catalogo.Formas.at("V001"));
}

void EscolheSecao1(JanelaComEditores& j) { j.elementos->CaixaS[0]->DefineTexto(QStringLiteral("S01")); }

TEST(TransacaoEdicao, AnEditAndTheWithdrawalOfItsResultsAreStoredTogetherOrNotAtAll) {
    const Caso casos[] = {
        {"gauge", [](JanelaComEditores&) { return std::string("SELECT Area FROM Ferragem WHERE Bitola = 3.4"); },
         [](JanelaComEditores& j) {
             j.Comando("ID_Bitolas");
             j.Comando("ID_Alterar");
             j.ferragem->TextoB[1]->DefineTexto(QStringLiteral("0,1"));
         },
         [](JanelaComEditores& j) { j.Comando("ID_Gravar"); }},
        {"calculation row",
         [](JanelaComEditores& j) {
             return "SELECT Vao FROM Calculos WHERE CodigoCalculo = " + std::to_string(j.catalogo.Calculos.at("0"));
         },
         [](JanelaComEditores& j) {
             EXPECT_TRUE(EditaCalculo(j.p.ctx, j.catalogo.Calculos.at("0")));
             j.p.ctx.CalculoAtual.Vao = 17;
         },
         [](JanelaComEditores& j) { IgnoraFalha([&] { CalculoGravar(j.p.ctx, {}); }); }},
        {"form-work measure",
         [](JanelaComEditores& j) {
             return "SELECT M03 FROM Elementos WHERE CodigoPeca = " + std::to_string(j.catalogo.Formas.at("V001"));
         },
         [](JanelaComEditores& j) {
             j.Comando("ID_FormaVigas");
             j.Comando("ID_Alterar");
             j.elementos->CaixaP[3]->DefineTexto(QStringLiteral("500"));
         },
         [](JanelaComEditores& j) { j.Comando("ID_Gravar"); }},
        {"dominant section redrawn during an alteration",
         [](JanelaComEditores& j) {
             return "SELECT B1 FROM Elementos WHERE CodigoPeca = " + std::to_string(j.catalogo.Formas.at("V001"));
         },
         [](JanelaComEditores& j) {
             j.Comando("ID_FormaVigas");
             j.Comando("ID_Alterar");
             j.elementos->CaixaT[0]->DefineTexto(QStringLiteral("33"));
         },
         [](JanelaComEditores& j) { j.elementos->BotaoRedesenho->click(); }},
        {"section while viewing", Secao1,
         [](JanelaComEditores& j) {
             j.Comando("ID_FormaVigas");
             EscolheSecao1(j);
         },
         [](JanelaComEditores& j) { j.elementos->CaixaS[1]->DefineTexto(QStringLiteral("44")); }, false},
        {"section during an alteration", Secao1,
         [](JanelaComEditores& j) {
             j.Comando("ID_FormaVigas");
             j.Comando("ID_Alterar");
             EscolheSecao1(j);
         },
         [](JanelaComEditores& j) { j.elementos->CaixaS[1]->DefineTexto(QStringLiteral("44")); }},
    };
    for (const Caso& c : casos) {
        for (const bool recusada : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (recusada ? ", withdrawal refused" : ", stored"));
            JanelaComEditores j("transacao_edicao");
            auto& ctx = j.p.ctx;
            teste::TornaCorrente(j.p, j.catalogo.Calculos.at("0"));
            teste::MarcaCalculado(j.p);
            const Registro garantido = LeRegistro(ctx);
            EXPECT_TRUE(garantido.Gravados && garantido.Efetuado);
            const std::string consulta = c.entrada(j);
            const double antes = j.Valor(consulta);

            c.prepara(j);
            if (recusada) sqlite3_set_authorizer(ctx.BancoDados->Handle(), SemRetirada, nullptr);
            c.edita(j);
            sqlite3_set_authorizer(ctx.BancoDados->Handle(), nullptr, nullptr);

            const bool entradaNova = j.Valor(consulta) != antes;
            const Registro registro = LeRegistro(ctx);
            const bool retirado = !registro.Gravados && !registro.Efetuado;
            // Both old or both new.
            EXPECT_EQ(entradaNova, retirado);
            if (!retirado) {
                EXPECT_EQ(registro, garantido);
            }
            // What each case should end with.
            EXPECT_EQ(entradaNova, c.edicao && !recusada);
        }
    }
}

} // namespace
} // namespace vendrix
