// A step of the main window's that fails is told, never dropped: the update check the user asked
// for, the question before a pending edit is dropped by the close, and the question of a record
// screen's edit. One box each, with its routine; the program and the edit stay as they were.
#include "apoio_testes.h"

#include "shell/principal.h"
#include "shell/servicos.h"

#include "data/banco_dados.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vendrix::shell {
namespace {

// Dialogs whose first box cannot be shown; the ones after it are recorded.
struct DialogosQueFalham : DialogosRoteirizados {
    int falhas = 1;
    std::int32_t Mostra(const Mensagem& m) override {
        if (falhas > 0) {
            --falhas;
            throw std::runtime_error("a caixa não pôde ser mostrada");
        }
        return DialogosRoteirizados::Mostra(m);
    }
};

enum class Passo { Checar, FecharComEdicao, DescarteDaTela };

TEST(FalhasDitas, PassoQueFalhaEDitoEDeixaTudoComoEstava) {
    teste::GaranteAplicacao();
    const struct {
        Passo passo;
        const char* rotina;
    } casos[] = {{Passo::Checar, "ID_Checar"},
                 {Passo::FecharComEdicao, "Principal Unload"},
                 {Passo::DescarteDaTela, "ConfirmaDescarte"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rotina);
        teste::PastaPrograma p;
        ASSERT_TRUE(AbreBancoDados(p.Ctx));
        DialogosQueFalham dialogos;
        p.Ctx.dialogos = &dialogos;
        teste::TelaFalsa cargas;
        Principal janela(p.Ctx, p.Estado, *p.Cfg);
        janela.RegistraTela(TipoTela::Cargas, &cargas);
        janela.Carrega();
        janela.show();
        switch (c.passo) {
        case Passo::Checar: janela.Menu_ExecutaComando(QStringLiteral("ID_Checar")); break;
        case Passo::FecharComEdicao:
            p.Ctx.EmAlteracao = Verdadeiro;
            dialogos.falhas = 0;
            cargas.PerguntaFalha = true;
            EXPECT_FALSE(janela.close());
            EXPECT_TRUE(cargas.Chamadas.empty()) << "the edit is neither dropped nor the screen closed";
            break;
        case Passo::DescarteDaTela: {
            EdicaoEmCurso edicao;
            edicao.Comeca({QStringLiteral("antes")});
            EXPECT_FALSE(edicao.ConfirmaDescarte(p.Ctx, "Fôrmas", {QStringLiteral("depois")}));
            EXPECT_TRUE(edicao.Ativa());
            break;
        }
        }
        ASSERT_EQ(dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(dialogos.Mostradas[0].Titulo, "Tratamento de Erros");
        EXPECT_NE(dialogos.Mostradas[0].Texto.find(std::string("Rotina em que houve o erro: ") + c.rotina),
                  std::string::npos)
            << dialogos.Mostradas[0].Texto;
        EXPECT_TRUE(janela.isVisible());
        EXPECT_NE(p.Ctx.BancoDados, nullptr);
        p.Ctx.EmAlteracao = Falso;
    }
}

} // namespace
} // namespace vendrix::shell
