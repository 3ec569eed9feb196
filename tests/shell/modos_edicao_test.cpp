// Edit modes of the record screens, on stand-in boxes that record their state.
#include "apoio_testes.h"

#include "shell/modos_edicao.h"
#include "shell/principal.h"

#include "base/erro.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

struct Caixa : CaixaEdicao {
    QString Texto = QStringLiteral("valor");
    bool Edita = true;
    int Estilo = 0;
    bool Focada = false;
    void DefineTexto(const QString& t) override { Texto = t; }
    void PermiteEdicao(bool p) override { Edita = p; }
    void DefineEstilo(int e) override { Estilo = e; }
    void Foca() override { Focada = true; }
};

struct Controles {
    std::array<Caixa, 19> P;
    std::array<Caixa, 10> S;
    std::array<Caixa, 3> J;
    std::array<Caixa, 4> D;
    std::array<Caixa, 4> Nomes;
    QWidget tela;
    std::array<QWidget*, 4> medidas{}, movimento{};
    std::array<QWidget*, 3> botao{};
    std::array<QWidget*, 15> panos{};
    QWidget* rotulo = new QWidget(&tela);
    QWidget* pasta = new QWidget(&tela);
    QWidget* pano = new QWidget(&tela);
    ControlesEdicao c;

    Controles() {
        for (std::size_t i = 0; i < 19; ++i) c.TextoP[i] = &P[i];
        for (std::size_t i = 0; i < 10; ++i) c.TextoS[i] = &S[i];
        for (std::size_t i = 0; i < 3; ++i) c.TextoJ[i] = &J[i];
        for (std::size_t i = 0; i < 4; ++i) c.TextoD[i] = &D[i];
        for (std::size_t i = 0; i < 4; ++i) c.NomesCargas[i] = &Nomes[i];
        for (auto& w : medidas) w = new QWidget(&tela);
        for (auto& w : movimento) w = new QWidget(&tela);
        for (auto& w : botao) w = new QWidget(&tela);
        for (auto& w : panos) w = new QWidget(&tela);
        c.Medidas = medidas;
        c.Movimento = movimento;
        c.Botao = botao;
        c.PanosCargas = panos;
        c.Rotulo = rotulo;
        c.Pasta = pasta;
        c.Pano = pano;
        pasta->setGeometry(0, 0, 400, 200);
        rotulo->hide();
        tela.show();
    }
};

TEST(ModosEdicao, SoOsTresTextosExatos) {
    EXPECT_EQ(ModoDeTexto("Visualizar"), ModoEdicao::Visualizar);
    EXPECT_EQ(ModoDeTexto("Inserir"), ModoEdicao::Inserir);
    EXPECT_EQ(ModoDeTexto("Alterar"), ModoEdicao::Alterar);
    for (const char* outro : {"inserir", "ALTERAR", "Visualizar ", "Gravar", ""})
        EXPECT_EQ(ModoDeTexto(outro), std::nullopt) << outro;
}

TEST(ModosEdicao, InserirNaTelaDeFormasLimpaETrava) {
    teste::GaranteAplicacao();
    Controles t;
    t.D[2].Edita = false;
    t.D[3].Edita = true;
    AplicaModoElementos(t.c, ModoEdicao::Inserir);
    for (auto& p : t.P) {
        EXPECT_TRUE(p.Texto.isEmpty());
        EXPECT_FALSE(p.Edita);
    }
    for (auto& s : t.S) {
        EXPECT_TRUE(s.Texto.isEmpty());
        EXPECT_FALSE(s.Edita);
    }
    for (auto& j : t.J) EXPECT_TRUE(j.Texto.isEmpty());
    for (auto& d : t.D) EXPECT_TRUE(d.Texto.isEmpty());
    EXPECT_TRUE(t.D[0].Edita);
    EXPECT_TRUE(t.D[1].Edita);
    EXPECT_FALSE(t.D[2].Edita); // kept as they were
    EXPECT_TRUE(t.D[3].Edita);
    EXPECT_EQ(t.P[0].Estilo, 2);
    EXPECT_TRUE(t.rotulo->isVisible());
    for (auto* b : t.botao) EXPECT_TRUE(b->isVisible());
    for (auto* m : t.medidas) EXPECT_TRUE(m->isEnabled());
    for (auto* m : t.movimento) {
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(m->y(), 200);
    }
}

TEST(ModosEdicao, VisualizarEAlterarNaTelaDeFormas) {
    teste::GaranteAplicacao();
    Controles t;
    AplicaModoElementos(t.c, ModoEdicao::Visualizar);
    EXPECT_EQ(t.P[0].Estilo, 1);
    EXPECT_FALSE(t.P[0].Edita);
    EXPECT_TRUE(t.P[0].Focada);
    for (auto& d : t.D) EXPECT_FALSE(d.Edita);
    for (auto* m : t.medidas) EXPECT_FALSE(m->isEnabled());
    EXPECT_EQ(t.P[1].Texto, QStringLiteral("valor"));
    AplicaModoElementos(t.c, ModoEdicao::Alterar);
    EXPECT_EQ(t.P[0].Estilo, 2);
    EXPECT_TRUE(t.P[0].Edita);
    EXPECT_TRUE(t.D[0].Edita && t.D[1].Edita);
    EXPECT_FALSE(t.D[2].Edita || t.D[3].Edita);
    for (auto* m : t.medidas) EXPECT_TRUE(m->isEnabled());
    for (auto* m : t.movimento) EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(t.P[5].Texto, QStringLiteral("valor"));
}

TEST(ModosEdicao, TelaDeCalculoEDeBitolas) {
    teste::GaranteAplicacao();
    Controles t;
    AplicaModoCargas(t.c, ModoEdicao::Visualizar);
    AplicaModoCargas(t.c, ModoEdicao::Alterar);
    for (auto* p : t.panos) EXPECT_TRUE(p->isEnabled());
    for (auto& n : t.Nomes) EXPECT_EQ(n.Estilo, 2);
    AplicaModoCargas(t.c, ModoEdicao::Visualizar);
    for (auto* p : t.panos) EXPECT_FALSE(p->isEnabled());
    for (auto& n : t.Nomes) EXPECT_EQ(n.Estilo, 1);
    AplicaModoFerragem(t.c, ModoEdicao::Inserir);
    EXPECT_TRUE(t.pano->isEnabled());
    AplicaModoFerragem(t.c, ModoEdicao::Visualizar);
    EXPECT_FALSE(t.pano->isEnabled());
}

TEST(ModosEdicao, ControleQueATelaNaoDeuEErro91) {
    ControlesEdicao vazio;
    try {
        AplicaModoFerragem(vazio, ModoEdicao::Inserir);
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, 91);
    }
}

TEST(ModosEdicao, AJanelaEscolheATelaAbertaEIgnoraOutroModo) {
    teste::PastaPrograma p;
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    teste::TelaFalsa elementos, ferragem;
    Controles te, tf;
    elementos.Controles_ = te.c;
    ferragem.Controles_ = tf.c;
    janela.RegistraTela(TipoTela::Elementos, &elementos);
    janela.RegistraTela(TipoTela::Ferragem, &ferragem);
    p.Ctx.TelaElementos = Verdadeiro;
    p.Ctx.TelaFerragem = Verdadeiro;
    janela.DefineModoEdicao("Inserir");
    EXPECT_TRUE(te.P[3].Texto.isEmpty());
    EXPECT_TRUE(tf.pano->isEnabled()); // untouched: only the form-work screen is treated
    // A mode in other letter case leaves every box as it was.
    janela.DefineModoEdicao("alterar");
    EXPECT_EQ(te.P[0].Estilo, 2);
    EXPECT_FALSE(te.P[0].Edita);
}

TEST(ModosEdicao, CaixaDeLinhaComoCaixaDeEdicao) {
    teste::GaranteAplicacao();
    QLineEdit linha(QStringLiteral("abc"));
    CaixaWidget caixa(&linha);
    caixa.PermiteEdicao(false);
    EXPECT_TRUE(linha.isReadOnly());
    caixa.DefineEstilo(1);
    EXPECT_EQ(linha.property("estilo").toInt(), 1);
    EXPECT_FALSE(linha.hasFrame());
    caixa.DefineTexto({});
    EXPECT_TRUE(linha.text().isEmpty());
}

} // namespace
} // namespace vendrix::shell
