// A save in a catalogue editor that the disk refuses (full, or a write that fails) tells the user so
// in plain words, with no box for the developer, and stores nothing.
#include "janela_com_editores.h"

#include "support/falha_gravacao.h"

#include <gtest/gtest.h>

#include <optional>

namespace vendrix {
namespace {

struct Caso {
    const char* nome;
    bool vigas;
    int falha; // SQLITE_OK: the disk takes the save
    const char* causa;
};

TEST(ErroDiscoGravacao, ACatalogueSaveTheDiskRefusesSaysSoAndStoresNothing) {
    const Caso casos[] = {
        {"beam form-work, disk takes it", true, SQLITE_OK, ""},
        {"beam form-work, full disk", true, SQLITE_FULL, "O disco está cheio."},
        {"beam form-work, write error", true, SQLITE_IOERR_WRITE, "Erro de leitura ou gravação no disco"},
        {"gauge, disk takes it", false, SQLITE_OK, ""},
        {"gauge, full disk", false, SQLITE_FULL, "O disco está cheio."},
        {"gauge, write error", false, SQLITE_IOERR_WRITE, "Erro de leitura ou gravação no disco"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        JanelaComEditores j("erro_disco_gravacao");
        auto& p = j.p;
        const auto& catalogo = j.catalogo;
        auto comando = [&](const char* id) { j.Comando(id); };
        const std::string consulta =
            c.vigas ? "SELECT M03 FROM Elementos WHERE CodigoPeca = " + std::to_string(catalogo.Formas.at("V001"))
                    : std::string("SELECT Area FROM Ferragem WHERE Bitola = 3.4");
        auto valor = [&] { return p.ctx.BancoDados->OpenSnapshot(consulta)->Values().at(0).AsDouble(); };
        const double antes = valor();

        comando(c.vigas ? "ID_FormaVigas" : "ID_Bitolas");
        comando("ID_Alterar");
        if (c.vigas)
            j.elementos->CaixaP[3]->DefineTexto(QStringLiteral("500"));
        else
            j.ferragem->TextoB[1]->DefineTexto(QStringLiteral("0,1"));
        p.dialogos.Mostradas.clear();
        {
            std::optional<teste::FalhaNaGravacao> disco;
            if (c.falha != SQLITE_OK) disco.emplace(p.ctx.BancoDados->Handle(), c.falha);
            comando("ID_Gravar");
        }

        if (c.falha == SQLITE_OK) {
            EXPECT_TRUE(p.dialogos.Mostradas.empty());
            EXPECT_NE(valor(), antes);
        } else {
            ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
            const Mensagem& m = p.dialogos.Mostradas[0];
            EXPECT_EQ(m.Titulo, "Erro de Disco");
            EXPECT_EQ(m.Texto.rfind(c.causa, 0), 0u) << m.Texto;
            EXPECT_NE(m.Texto.find("\rNada foi gravado."), std::string::npos) << m.Texto;
            EXPECT_EQ(valor(), antes);
        }
    }
}

} // namespace
} // namespace vendrix
