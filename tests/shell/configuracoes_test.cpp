// The settings store wrapper and the version comparison.
#include "apoio_testes.h"

#include "shell/versao.h"

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

// Settings are written and read as text, and LeInteiro falls back to its default both when the key
// is missing and when the stored text is not a number: "0" reads as 0, but "abc" gives back the
// default 7.
TEST(Configuracoes, ValoresLidosComoTextoComPadraoQuandoFaltam) {
    // PastaPrograma(false) builds the program folder without the database, since only the settings
    // store is used here.
    teste::PastaPrograma p(false);
    auto& cfg = *p.Cfg;
    EXPECT_EQ(cfg.LeInteiro(Grupo::Usuario, Chave::SomNoPrograma, -1), -1);
    cfg.Grava(Grupo::Usuario, Chave::SomNoPrograma, QStringLiteral("0"));
    EXPECT_EQ(cfg.LeInteiro(Grupo::Usuario, Chave::SomNoPrograma, -1), 0);
    cfg.Grava(Grupo::Usuario, Chave::NumeroDica, QStringLiteral("abc"));
    EXPECT_EQ(cfg.LeInteiro(Grupo::Usuario, Chave::NumeroDica, 7), 7);

    // GravaBooleano stores true as "-1"; LeBooleano then reads "-1", "1", "True", "true" and "2"
    // as true, and "0" and "False" as false, whatever default is passed.
    cfg.GravaBooleano(Grupo::Usuario, Chave::DicaSetada, true);
    EXPECT_EQ(cfg.LeTexto(Grupo::Usuario, Chave::DicaSetada), QStringLiteral("-1"));
    for (const char* verdadeiro : {"-1", "1", "True", "true", "2"}) {
        cfg.Grava(Grupo::Usuario, Chave::DicaSetada, QString::fromLatin1(verdadeiro));
        EXPECT_TRUE(cfg.LeBooleano(Grupo::Usuario, Chave::DicaSetada, false)) << verdadeiro;
    }
    for (const char* falso : {"0", "False"}) {
        cfg.Grava(Grupo::Usuario, Chave::DicaSetada, QString::fromLatin1(falso));
        EXPECT_FALSE(cfg.LeBooleano(Grupo::Usuario, Chave::DicaSetada, true)) << falso;
    }
    // Atualizacao was never written in this folder, so the default true comes back unchanged.
    EXPECT_TRUE(cfg.LeBooleano(Grupo::Usuario, Chave::Atualizacao, true));
}

// With no FTP options written, the server, user, manufacturer's site and e-mail all read back
// empty, while the password comes from a built-in default.
TEST(Configuracoes, AcessoFtpVemDasOpcoesComASenhaPadraoEEnderecosVazios) {
    teste::PastaPrograma p(false);
    auto acesso = p.Cfg->LeAcessoFtp();
    EXPECT_TRUE(acesso.Servidor.isEmpty());
    EXPECT_TRUE(acesso.Usuario.isEmpty());
    EXPECT_EQ(acesso.Senha, QStringLiteral("lume58"));
    EXPECT_TRUE(p.Cfg->SiteFabricante().isEmpty());
    EXPECT_TRUE(p.Cfg->EmailFabricante().isEmpty());
    // The server is stored with spaces around it and read back trimmed; the user and password are
    // taken as written, and the stored password replaces the default.
    p.Cfg->Grava(Grupo::Usuario, Chave::ServidorFtp, QStringLiteral(" ftp.exemplo.com.br "));
    p.Cfg->Grava(Grupo::Usuario, Chave::UsuarioFtp, QStringLiteral("cliente"));
    p.Cfg->Grava(Grupo::Usuario, Chave::SenhaFtp, QStringLiteral("outra"));
    acesso = p.Cfg->LeAcessoFtp();
    EXPECT_EQ(acesso.Servidor, QStringLiteral("ftp.exemplo.com.br"));
    EXPECT_EQ(acesso.Usuario, QStringLiteral("cliente"));
    EXPECT_EQ(acesso.Senha, QStringLiteral("outra"));
}

TEST(Versao, TextoDaVersaoEmUso) {
    // The version text is the three numeric constants joined by dots, and TextoVersao puts the
    // word "Versão" and a space before it.
    EXPECT_EQ(VersaoPrograma(), std::to_string(VersaoMaior) + "." + std::to_string(VersaoMenor) + "." +
                                    std::to_string(VersaoRevisao));
    EXPECT_EQ(TextoVersao(), "Versão " + VersaoPrograma());
}

TEST(Versao, ComparacaoNumeroANumero) {
    struct Caso {
        const char* a;
        const char* b;
        std::optional<int> esperado;
    };
    const Caso casos[] = {
        {"2.10.0", "2.9.0", 1},  {"2.0.10", "2.0.3", 1},   {"2.5.0", "2.4.1", 1},      {"2.4.1", "2.4.1", 0},
        {"2.4", "2.4.0", 0},     {"2.4.0.1", "2.4", 1},    {"02.004.000", "2.4.0", 0}, {"1.0.0", "1.0.1", -1},
        {"99999999999999999999.0", "1.0", 1}, {"2..0", "2.0.0", std::nullopt}, {"2.0.", "2.0", std::nullopt},
        {"", "1.0", std::nullopt}, {"v2.0", "1.0", std::nullopt}, {"2.0 beta", "1.0", std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(ComparaVersoes(c.a, c.b), c.esperado) << c.a << " x " << c.b;
    // VersaoMaisNova is true only when the first version is strictly greater, so both equal
    // versions and unparseable text give false.
    EXPECT_TRUE(VersaoMaisNova("2.10.0", "2.9.0"));
    EXPECT_FALSE(VersaoMaisNova("2.9.0", "2.9.0"));
    EXPECT_FALSE(VersaoMaisNova("lixo", "1.0.0"));
}

} // namespace
} // namespace vendrix::shell
