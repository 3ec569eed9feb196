// A form-work whose sections are gone (a repair that could not recover them): the form-work editor
// says so by its name, Alterar then Gravar gives it its model's sections again, and Excluir deletes
// one no calculation uses; no step ends in the program's error box.
#include "janela_com_editores.h"

#include "dbengine/criteria.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vendrix {
namespace {

long long Secoes(JanelaComEditores& j, long long codigo) {
    return j.p.ctx.BancoDados->Count("Secoes", db::Criteria::Equal("CodigoPeca", codigo));
}

// Shows the beam form-work named `nome`.
void MostraForma(JanelaComEditores& j, const std::string& nome) {
    j.elementos->Movimento_Click(0);
    for (int i = 0; i < 10 && j.elementos->CaixaP[0]->Texto().toStdString() != nome; ++i) j.elementos->Movimento_Click(2);
    ASSERT_EQ(j.elementos->CaixaP[0]->Texto().toStdString(), nome);
}

void SemErroDoPrograma(const JanelaComEditores& j) {
    for (const Mensagem& m : j.p.dialogos.Mostradas) EXPECT_NE(m.Titulo, "Tratamento de Erros") << m.Texto;
}

TEST(FormaSemSecoes, IsNamedOnScreenAndGravarGivesItItsModelsSectionsAgain) {
    JanelaComEditores j("forma_sem_secoes");
    const long long codigo = j.catalogo.Formas.at("V001");
    const std::string nome = j.catalogo.NomesFormas.at("V001");
    j.p.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ?", {codigo});
    j.Comando("ID_FormaVigas");
    ASSERT_NO_FATAL_FAILURE(MostraForma(j, nome));
    const std::string dito = j.elementos->RotRecusaMedidas->text().toStdString();
    EXPECT_NE(dito.find(nome), std::string::npos) << dito;
    EXPECT_NE(dito.find("sem as suas seções"), std::string::npos) << dito;

    j.Comando("ID_Alterar");
    ASSERT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
    j.Comando("ID_Gravar");
    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmAlteracao));
    EXPECT_GT(Secoes(j, codigo), 0);
    EXPECT_TRUE(j.elementos->RotRecusaMedidas->text().isEmpty()) << j.elementos->RotRecusaMedidas->text().toStdString();
    SemErroDoPrograma(j);
}

// The rows of section `numero` of form-work `codigo`: H and B1 of each.
std::vector<std::pair<double, double>> LinhasSecao(JanelaComEditores& j, long long codigo, int numero) {
    std::vector<std::pair<double, double>> linhas;
    auto rs = j.p.ctx.BancoDados->OpenSnapshot("SELECT H, B1 FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                               {codigo, static_cast<long long>(numero)});
    for (; !rs->Eof(); rs->MoveNext()) linhas.emplace_back(rs->Double("H"), rs->Double("B1"));
    return linhas;
}

// A repair that lost some of the sections: the screen names them, and Gravar gives back those, from
// the model, beside the ones kept, each number once.
TEST(FormaSemSecoes, SomeSectionsLostAreNamedAndGravarGivesBackOnlyThose) {
    JanelaComEditores j("forma_sem_secoes");
    const long long codigo = j.catalogo.Formas.at("V001");
    const std::string nome = j.catalogo.NomesFormas.at("V001");
    const auto setima = LinhasSecao(j, codigo, 7);
    ASSERT_EQ(setima.size(), 1u);
    j.p.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao IN (1, 4)", {codigo});
    j.Comando("ID_FormaVigas");
    ASSERT_NO_FATAL_FAILURE(MostraForma(j, nome));
    EXPECT_EQ(j.elementos->RotRecusaMedidas->text().toStdString(),
              "A fôrma \"" + nome + "\" está sem as seções 1 e 4 no banco de dados. Para dar a ela as seções 1 e 4 do "
              "seu modelo, clique em Alterar e depois em Gravar; ou exclua-a, se nenhum cálculo a usa.");

    j.Comando("ID_Alterar");
    ASSERT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
    j.Comando("ID_Gravar");
    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmAlteracao));
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(LinhasSecao(j, codigo, n).size(), 1u) << "section " << n;
    // The key section lost comes back as the model gives it; the one kept stays as it was.
    EXPECT_EQ(LinhasSecao(j, codigo, 1), (std::vector<std::pair<double, double>>{{12, 10}}));
    EXPECT_EQ(LinhasSecao(j, codigo, 7), setima);
    EXPECT_TRUE(j.elementos->RotRecusaMedidas->text().isEmpty()) << j.elementos->RotRecusaMedidas->text().toStdString();
    SemErroDoPrograma(j);
}

TEST(FormaSemSecoes, OneNoCalculationUsesIsDeleted) {
    JanelaComEditores j("forma_sem_secoes");
    j.Comando("ID_FormaVigas");
    j.Comando("ID_Inserir");
    j.elementos->Botao[2]->click();
    j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Viga Sem Seções"));
    j.Comando("ID_Gravar");
    ASSERT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao));
    const long long codigo = j.p.ctx.Forma.CodigoPecaAtual;
    j.p.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ?", {codigo});
    ASSERT_NO_FATAL_FAILURE(MostraForma(j, "Viga Sem Seções"));
    EXPECT_NE(j.elementos->RotRecusaMedidas->text().toStdString().find("Viga Sem Seções"), std::string::npos);
    j.p.dialogos.Respostas = {RespostaSim};
    j.Comando("ID_Excluir");
    EXPECT_EQ(j.p.ctx.BancoDados->Count("Elementos", db::Criteria::Equal("CodigoPeca", codigo)), 0);
    EXPECT_EQ(j.p.ctx.BancoDados->Count("Segmentos", db::Criteria::Equal("CodigoPeca", codigo)), 0);
    SemErroDoPrograma(j);
}

} // namespace
} // namespace vendrix
