// A save in a catalogue editor that the disk refuses (full, or a write that fails) tells the user so
// in plain words, with no box for the developer, stores nothing, and leaves the editor as it was
// before Gravar, so that a second Gravar stores what was typed.
#include "janela_com_editores.h"

#include "shell/ferramentas.h"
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
    bool inserir = false; // a new gauge, else an alteration
};

TEST(ErroDiscoGravacao, ACatalogueSaveTheDiskRefusesSaysSoAndStoresNothing) {
    const Caso casos[] = {
        {"beam form-work, disk takes it", true, SQLITE_OK, ""},
        {"beam form-work, full disk", true, SQLITE_FULL, "O disco está cheio."},
        {"beam form-work, write error", true, SQLITE_IOERR_WRITE, "Erro de leitura ou gravação no disco"},
        {"gauge, disk takes it", false, SQLITE_OK, ""},
        {"gauge, full disk", false, SQLITE_FULL, "O disco está cheio."},
        {"gauge, write error", false, SQLITE_IOERR_WRITE, "Erro de leitura ou gravação no disco"},
        {"new gauge, disk takes it", false, SQLITE_OK, "", true},
        {"new gauge, full disk", false, SQLITE_FULL, "O disco está cheio.", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        JanelaComEditores j("erro_disco_gravacao");
        auto& p = j.p;
        const auto& catalogo = j.catalogo;
        auto comando = [&](const char* id) { j.Comando(id); };
        const std::string consulta =
            c.vigas    ? "SELECT M03 FROM Elementos WHERE CodigoPeca = " + std::to_string(catalogo.Formas.at("V001"))
            : c.inserir ? std::string("SELECT count(*) FROM Ferragem WHERE Bitola = 7.5")
                        : std::string("SELECT Area FROM Ferragem WHERE Bitola = 3.4");
        auto valor = [&] { return p.ctx.BancoDados->OpenSnapshot(consulta)->Values().at(0).AsDouble(); };
        const double antes = valor();

        comando(c.vigas ? "ID_FormaVigas" : "ID_Bitolas");
        comando(c.inserir ? "ID_Inserir" : "ID_Alterar");
        if (c.vigas) {
            j.elementos->CaixaP[3]->DefineTexto(QStringLiteral("500"));
        } else if (c.inserir) {
            j.ferragem->TextoB[0]->DefineTexto(QStringLiteral("7,5"));
            j.ferragem->TextoB[1]->DefineTexto(QStringLiteral("0,44"));
            j.ferragem->TextoB[2]->DefineTexto(QStringLiteral("0,35"));
        } else {
            j.ferragem->TextoB[1]->DefineTexto(QStringLiteral("0,1"));
        }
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
            // As before Gravar: the edit open with what was typed, Gravar and Cancelar at hand.
            for (const char* ferramenta : {"ID_Gravar", "ID_Cancelar"})
                EXPECT_TRUE(j.principal->Ferramentas().FlagA(QString::fromLatin1(ferramenta))) << ferramenta;
            p.dialogos.Mostradas.clear();
            comando("ID_Gravar");
            EXPECT_TRUE(p.dialogos.Mostradas.empty());
            EXPECT_NE(valor(), antes);
        }
    }
}

} // namespace
} // namespace vendrix
