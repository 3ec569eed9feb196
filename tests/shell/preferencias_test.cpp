// The options window: OK stores the three options and turns the sounds on or off at once; Cancelar
// stores nothing. The file of the options, which holds the update password, is its owner's alone.
#include "apoio_testes.h"

#include "shell/preferencias.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vendrix::shell {
namespace {

TEST(Preferencias, OkGravaAsTresOpcoesELigaOSom) {
    teste::PastaPrograma p(false);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::DicaSetada, -1);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::Atualizacao, 0);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::SomNoPrograma, -1);
    Preferencias janela(*p.Cfg, p.Estado.SomLigado, &p.Sons);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Opções de Uso"));
    EXPECT_TRUE(janela.Checar(0)->isChecked());
    EXPECT_FALSE(janela.Checar(1)->isChecked());
    EXPECT_TRUE(janela.Checar(2)->isChecked());
    janela.Checar(0)->setChecked(false);
    janela.Checar(1)->setChecked(true);
    janela.Checar(2)->setChecked(false);
    janela.BotaoOk()->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::DicaSetada), QStringLiteral("0"));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Atualizacao), QStringLiteral("-1"));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::SomNoPrograma), QStringLiteral("0"));
    EXPECT_EQ(p.Estado.SomLigado, Falso);
    // The button's own click sounded with the option as it was before.
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{8});
}

TEST(Preferencias, CancelarNaoGravaNada) {
    teste::PastaPrograma p(false);
    p.Cfg->GravaInteiro(Grupo::Usuario, Chave::SomNoPrograma, -1);
    Preferencias janela(*p.Cfg, p.Estado.SomLigado, &p.Sons);
    for (int i = 0; i < 3; ++i) janela.Checar(i)->setChecked(!janela.Checar(i)->isChecked());
    janela.BotaoCancelar()->click();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_FALSE(p.Cfg->Existe(Grupo::Usuario, Chave::DicaSetada));
    EXPECT_FALSE(p.Cfg->Existe(Grupo::Usuario, Chave::Atualizacao));
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::SomNoPrograma), QStringLiteral("-1"));
    EXPECT_EQ(p.Estado.SomLigado, Verdadeiro);
}

unsigned ModoArquivo(const QString& arquivo) {
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Under the usual mask, which leaves new files readable by everyone: the options file is made the
// owner's alone as soon as the store is opened, whether the store makes it or an earlier build left
// it open, before any save, and stays so at the saves that follow.
TEST(Preferencias, ArquivoDasOpcoesSoODonoLe) {
    const auto mascara = ::umask(022);
    struct Caso {
        const char* nome;
        bool existia;
    };
    for (const Caso& c : {Caso{"criado ao abrir", false}, Caso{"deixado aberto a todos", true}}) {
        teste::PastaPrograma p(false);
        const QString arquivo = p.Arquivo(QStringLiteral("outras_opcoes.ini"));
        if (c.existia) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Usuario]\nSenhaFtp=segredo\n");
            f.close();
            ASSERT_EQ(ModoArquivo(arquivo), 0644u) << c.nome;
        }
        p.Cfg = std::make_unique<Configuracoes>(arquivo);
        EXPECT_EQ(ModoArquivo(arquivo), 0600u) << c.nome << ", aberto, antes de gravar";
        for (int vez = 0; vez < 2; ++vez) {
            Preferencias janela(*p.Cfg, p.Estado.SomLigado, &p.Sons);
            janela.Checar(1)->setChecked(vez == 0);
            janela.BotaoOk()->click();
            p.Cfg->Sincroniza();
            EXPECT_EQ(ModoArquivo(arquivo), 0600u) << c.nome << ", gravacao " << vez + 1;
        }
        EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Atualizacao), QStringLiteral("0"));
        if (c.existia) {
            EXPECT_EQ(p.Cfg->LeAcessoFtp().Senha, QStringLiteral("segredo"));
        }
    }
    ::umask(mascara);
}

} // namespace
} // namespace vendrix::shell
