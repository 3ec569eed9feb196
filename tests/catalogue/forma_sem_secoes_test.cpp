// A form-work whose sections are gone (a repair that could not recover them): the form-work editor
// says so by its name, Alterar then Gravar gives it its model's sections again, and Excluir deletes
// one no calculation uses; no step ends in the program's error box.
#include "janela_com_editores.h"

#include "dbengine/criteria.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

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
