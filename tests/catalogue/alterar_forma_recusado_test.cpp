// Alterar on the form-work editor while the disk refuses a read of the database, or another program
// holds it past the wait: the refusal is told once and no alteration opens; the editor goes on browsing
// the form-work as it was shown, its rows as stored.
#include "janela_com_painel.h"

#include "base/erro_disco.h"
#include "catalogue/tela_elementos.h"
#include "data/banco_dados.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "shell/principal.h"
#include "support/falha_leitura.h"
#include "support/fixture_programa.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vendrix {
namespace {

// The fixture's V003 shown in the form-work editor of the main window.
struct FormaNaJanela {
    FormaNaJanela() : p("alterar_forma_recusado"), cat(teste::PreencheCatalogo(p)) {
        AbreNoCalculo(p, cat.Calculos.at("1"));
        cfg = std::make_unique<shell::Configuracoes>(pasta.filePath(QStringLiteral("vendrix.ini")));
        janela = std::make_unique<JanelaComPainel>(p.ctx, *cfg);
        janela->Comando("ID_FormaVigas");
        tela = dynamic_cast<TelaElementos*>(janela->principal.Tela(shell::TipoTela::Elementos));
        const QString viga = QString::fromStdString(cat.NomesFormas.at("V003"));
        for (int i = 0; tela && i < 5 && tela->CaixaP[0]->Texto() != viga; ++i) tela->Movimento_Click(2);
    }

    // What the user sees and what is stored: the editor's boxes, the edit tools, the form-work's rows.
    struct Vista {
        std::vector<QString> textos;
        bool alterando = false, alterar = false, gravar = false, emEdicao = false;
        std::vector<std::vector<db::Value>> elementos, secoes;
        bool operator==(const Vista&) const = default;
    };
    Vista Ve() {
        Vista v;
        for (const auto* caixa : tela->CaixaP) v.textos.push_back(caixa->Texto());
        for (const auto* caixa : tela->CaixaS) v.textos.push_back(caixa->Texto());
        v.alterando = EhVerdadeiro(p.ctx.EmAlteracao);
        v.alterar = janela->principal.Ferramentas().FlagA(QStringLiteral("ID_Alterar"));
        v.gravar = janela->principal.Ferramentas().FlagA(QStringLiteral("ID_Gravar"));
        v.emEdicao = p.ctx.TabElementos->GetEditMode() != db::EditMode::None;
        for (const char* tabela : {"Elementos", "Secoes"}) {
            auto rs = p.ctx.BancoDados->OpenSnapshot(std::string("SELECT * FROM ") + tabela + " ORDER BY rowid");
            for (; !rs->Eof(); rs->MoveNext()) (tabela[0] == 'E' ? v.elementos : v.secoes).push_back(rs->Values());
        }
        return v;
    }

    // Alterar with `recusa` alive around it: one box, `texto` (any under the disk's title when empty),
    // and the editor and the rows as before.
    template <class Recusa>
    void AlterarRecusado(Recusa&& recusa, const std::string& texto) {
        const Vista antes = Ve();
        ASSERT_FALSE(antes.alterando);
        ASSERT_TRUE(antes.alterar);
        const std::size_t mostradas = p.dialogos.Mostradas.size();
        recusa([&] { janela->Comando("ID_Alterar"); });
        const std::vector<Mensagem> ditas(p.dialogos.Mostradas.begin() + static_cast<std::ptrdiff_t>(mostradas),
                                          p.dialogos.Mostradas.end());
        ASSERT_EQ(ditas.size(), 1u) << (ditas.empty() ? "" : ditas.back().Texto);
        if (texto.empty()) EXPECT_EQ(ditas[0].Titulo, TituloErroDisco) << ditas[0].Texto;
        else EXPECT_EQ(ditas[0].Texto, texto);
        const Vista depois = Ve();
        EXPECT_TRUE(depois == antes) << "altering " << depois.alterando << ", Gravar " << depois.gravar
                                     << ", in edit " << depois.emEdicao;
        if (EhVerdadeiro(p.ctx.EmAlteracao)) janela->Comando("ID_Cancelar");
    }

    teste::ProgramaFixture p;
    teste::CatalogoFixture cat;
    QTemporaryDir pasta;
    std::unique_ptr<shell::Configuracoes> cfg;
    std::unique_ptr<JanelaComPainel> janela;
    TelaElementos* tela = nullptr;
};

TEST(AlterarFormaRecusado, EachRefusedReadIsToldOnceAndOpensNothing) {
    FormaNaJanela k;
    ASSERT_NE(k.tela, nullptr);
    int leituras = 0;
    {
        teste::FalhaNaLeitura contagem("Dezavaza.mdb");
        k.janela->Comando("ID_Alterar");
        leituras = contagem.Lidas();
    }
    ASSERT_TRUE(EhVerdadeiro(k.p.ctx.EmAlteracao));
    k.janela->Comando("ID_Cancelar");
    ASSERT_FALSE(EhVerdadeiro(k.p.ctx.EmAlteracao));
    ASSERT_GT(leituras, 0);
    for (const bool eAsSeguintes : {false, true})
        for (int n = 0; n < leituras; ++n) {
            SCOPED_TRACE("read " + std::to_string(n) + (eAsSeguintes ? " and every one after it" : ""));
            int recusadas = 0;
            k.AlterarRecusado(
                [&](auto&& alterar) {
                    teste::FalhaNaLeitura falha("Dezavaza.mdb", {.ordem = n, .eAsSeguintes = eAsSeguintes});
                    alterar();
                    recusadas = falha.Recusadas();
                },
                "");
            ASSERT_GE(recusadas, 1);
        }
    // With the disk well again, Alterar opens the alteration.
    k.janela->Comando("ID_Alterar");
    EXPECT_TRUE(EhVerdadeiro(k.p.ctx.EmAlteracao));
    EXPECT_TRUE(k.janela->principal.Ferramentas().FlagA(QStringLiteral("ID_Gravar")));
    k.janela->Comando("ID_Cancelar");
}

TEST(AlterarFormaRecusado, ADatabaseHeldIsToldInTheHoldersWordsAndOpensNothing) {
    FormaNaJanela k;
    ASSERT_NE(k.tela, nullptr);
    k.AlterarRecusado(
        [&](auto&& alterar) {
            auto outroPrograma = db::Database::Open(k.p.arquivo);
            outroPrograma->Execute("BEGIN EXCLUSIVE");
            outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
            // Every wait runs out at once.
            k.p.ctx.BancoDados->SetBusyWait([](int) { return false; });
            alterar();
            outroPrograma->Execute("ROLLBACK");
        },
        TextoBancoEmUso(k.p.arquivo));
}

} // namespace
} // namespace vendrix
