// What the engineer sees on the calculation screen is what is stored: the page and the focus after
// leaving the last box of a page, text pasted into a numeric box, an alteration saved unchanged, the
// concrete modulus following the strength, the calculation last shown after a delete, the questions
// that may destroy data, and the page shown when the program moves the focus.
#include "data/cargas_derivadas.h"
#include "input/caixas_calculo.h"
#include "input/validacao_calculo.h"
#include "tela_teste.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

std::vector<std::int32_t> Calculos(TelaTeste& t, int n) {
    std::vector<std::int32_t> codigos;
    for (int i = 1; i <= n; ++i)
        codigos.push_back(InsereCalculoFixture(*t.p.ctx.BancoDados,
                                               CalculoFixture(0, false, t.Pilar, t.Viga, "Obra " + std::to_string(i))));
    t.p.ReabreTabelas();
    return codigos;
}

// Every column of a stored row, exactly.
std::vector<db::Value> Linha(TelaTeste& t, std::int32_t codigo) {
    auto rs = t.p.ctx.BancoDados->OpenSnapshot("SELECT * FROM Calculos WHERE CodigoCalculo = ?",
                                               {static_cast<long long>(codigo)});
    std::vector<db::Value> v;
    for (const auto& nome : rs->FieldNames()) v.push_back(rs->Field(nome));
    return v;
}

void Processa() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QWidget* Foco() { return QApplication::focusWidget(); }

} // namespace

// ---- leaving the last box of a page ----------------------------------------------------------

TEST(TelaCargasIntegridade, SaidaDaUltimaCaixaDaPagina) {
    enum class Saida { Tab, Enter, Clique, Programa };
    struct Caso {
        int caixa;
        Saida saida;
        int outra;       // the box clicked (Clique)
        int pagina;      // page shown afterwards
        int foco;        // box with the focus afterwards
    };
    const Caso casos[] = {
        {8, Saida::Tab, -1, 1, 9},      {8, Saida::Enter, -1, 1, 9},      {8, Saida::Clique, 5, 0, 5},
        {15, Saida::Tab, -1, 2, 16},    {15, Saida::Enter, -1, 2, 16},    {15, Saida::Clique, 9, 1, 9},
        {29, Saida::Tab, -1, 3, 30},    {29, Saida::Enter, -1, 3, 30},    {29, Saida::Clique, 24, 2, 24},
        {8, Saida::Programa, -1, 0, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE("box " + std::to_string(c.caixa) + " exit " + std::to_string(static_cast<int>(c.saida)));
        TelaTeste t;
        Calculos(t, 1);
        auto& tela = t.Abre();
        tela.Alterando();
        tela.Parede->setChecked(true); // every wind coefficient box on show
        const int pagina = PaginaDaCaixa(c.caixa);
        tela.Pasta->setCurrentIndex(pagina);
        Processa();
        ASSERT_TRUE(t.Caixa(c.caixa).isVisible());
        t.Caixa(c.caixa).Edicao()->setFocus(Qt::MouseFocusReason);
        Processa();
        ASSERT_TRUE(t.TemFoco(c.caixa));
        switch (c.saida) {
        case Saida::Tab: QTest::keyClick(t.Caixa(c.caixa).Edicao(), Qt::Key_Tab); break;
        case Saida::Enter: QTest::keyClick(t.Caixa(c.caixa).Edicao(), Qt::Key_Return); break;
        case Saida::Clique: QTest::mouseClick(t.Caixa(c.outra).Edicao(), Qt::LeftButton); break;
        case Saida::Programa:
            // Gravar from the box: the save moves the focus to the navigator.
            t.p.dialogos.Respostas = {};
            EXPECT_TRUE(tela.Gravando(true));
            break;
        }
        Processa();
        EXPECT_EQ(tela.Pasta->currentIndex(), c.pagina);
        if (c.foco >= 0) {
            EXPECT_TRUE(t.TemFoco(c.foco)) << (Foco() ? Foco()->objectName().toStdString() : "none");
            // What is typed next lands in the box that has the focus, and nowhere else.
            const QString antes16 = t.Caixa(16).Texto();
            QTest::keyClicks(Foco(), "7");
            if (c.foco != 16) {
                EXPECT_EQ(t.Caixa(16).Texto(), antes16);
            }
        }
    }
}

// ---- text that reaches a numeric box other than by typing -----------------------------------

TEST(TelaCargasIntegridade, ColarNumaCaixaNumerica) {
    struct Caso {
        int caixa;
        const char* colado;
        bool aceito;
        const char* texto; // the box's text afterwards (while it has the focus)
        double membro;
    };
    // The fixture stores a span of 16 and other loads of 0.
    const Caso casos[] = {
        {5, "O'Brien", false, "16", 16},      {5, "-20", false, "16", 16},   {5, "", true, "", 0},
        {5, "1,2,3", false, "16", 16},        {5, "12.5", true, "12,5", 12.5},
        {20, "O'Brien", false, "0", 0},       {20, "-20", false, "0", 0},    {20, "", true, "", 0},
        {20, "1,2,3", false, "0", 0},         {20, "7,5", true, "7,5", 7.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("box ") + std::to_string(c.caixa) + " paste '" + c.colado + "'");
        TelaTeste t;
        const auto codigo = Calculos(t, 1)[0];
        auto& tela = t.Abre();
        tela.Alterando();
        auto* edicao = t.Caixa(c.caixa).Edicao();
        tela.Pasta->setCurrentIndex(PaginaDaCaixa(c.caixa));
        edicao->setFocus(Qt::MouseFocusReason);
        Processa();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.colado));
        Processa();
        ASSERT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.colado);
        edicao->selectAll();
        QTest::keyClick(edicao, Qt::Key_V, Qt::ControlModifier);
        const auto& calc = t.p.ctx.CalculoAtual;
        const double membro = c.caixa == 5 ? calc.Vao : calc.OutrasCargas;
        EXPECT_EQ(t.Caixa(c.caixa).Texto().toStdString(), c.texto);
        EXPECT_EQ(edicao->text().toStdString(), c.texto);
        EXPECT_EQ(membro, c.membro);
        EXPECT_EQ(t.Caixa(c.caixa).Valor(), c.membro);
        if (!c.aceito) {
            // The box kept a good value: the message says what was refused and what the box holds.
            ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(t.p.dialogos.Mostradas.back().Titulo, TituloValidacao);
            EXPECT_EQ(t.p.dialogos.Mostradas.back().Texto,
                      std::string(c.caixa == 5 ? "Vão do Pórtico" : "Outras cargas, se houver") +
                          ": o texto colado foi recusado; este campo aceita só algarismos e uma vírgula.\r"
                          "O campo continua com " + c.texto + ".");
        } else {
            EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
        }
        // The derived line loads come from the values the boxes show.
        if (auto cargas = CalculaCargasLinha(calc)) {
            EXPECT_DOUBLE_EQ(t.Caixa(22).Valor(), cargas->SemAcidental);
            EXPECT_DOUBLE_EQ(t.Caixa(23).Valor(), cargas->ComAcidental);
        }
        // Stored as shown, or refused as a whole by the checks (an empty span).
        t.p.dialogos.Mostradas.clear();
        const bool gravou = tela.Gravando(true);
        EXPECT_EQ(gravou, !(c.caixa == 5 && c.membro == 0));
        if (!gravou) continue;
        auto rs = t.p.ctx.BancoDados->OpenSnapshot("SELECT * FROM Calculos WHERE CodigoCalculo = ?",
                                                   {static_cast<long long>(codigo)});
        EXPECT_EQ(rs->Double(c.caixa == 5 ? "Vao" : "OutrasCargas"), c.membro);
        CalculoAtualDados lida;
        lida.Vao = rs->Double("Vao");
        lida.EspacoTerca = rs->Double("EspacoTerca");
        lida.Espacamento = rs->Double("Espacamento");
        lida.PesoTerca = rs->Double("PesoTerca");
        lida.PesoCobertura = rs->Double("PesoCobertura");
        lida.CargaAcidental = rs->Double("CargaAcidental");
        lida.OutrasCargas = rs->Double("OutrasCargas");
        lida.PesoProprioNoPortico = rs->Double("PesoProprioNoPortico");
        const auto cargas = CalculaCargasLinha(lida);
        ASSERT_TRUE(cargas);
        EXPECT_NEAR(rs->Double("CargaNoDezavazAemAC"), cargas->SemAcidental, 1e-9);
        EXPECT_NEAR(rs->Double("CargaNoPorticoComAC"), cargas->ComAcidental, 1e-9);
    }
}

TEST(TelaCargasIntegridade, TextoEscritoPorRoteiroPassaPeloFiltro) {
    TelaTeste t;
    Calculos(t, 1);
    auto& tela = t.Abre();
    tela.Alterando();
    t.Texto(8, "abc");
    EXPECT_EQ(t.Caixa(8).Valor(), 5);
    EXPECT_EQ(t.p.ctx.CalculoAtual.Espacamento, 5);
    t.Texto(8, "7.25");
    EXPECT_EQ(t.Caixa(8).Texto(), "7,25");
    EXPECT_EQ(t.p.ctx.CalculoAtual.Espacamento, 7.25);
    // A separator alone stores 0, and the box is left showing nothing.
    t.Texto(8, ",");
    EXPECT_EQ(t.p.ctx.CalculoAtual.Espacamento, 0);
}

TEST(TelaCargasIntegridade, AlterarEGravarSemMudarDeixaALinhaIgual) {
    TelaTeste t;
    const auto codigos = Calculos(t, 2);
    t.p.ctx.Calculo.UltimoCalculo = codigos[1];
    auto& tela = t.Abre();
    const auto antes = Linha(t, codigos[1]);
    for (int pagina = 0; pagina < 4; ++pagina) {
        tela.Pasta->setCurrentIndex(pagina);
        tela.Alterando();
        EXPECT_FALSE(tela.ConfirmaDescarte() && !t.p.dialogos.Mostradas.empty()) << "nothing changed, nothing asked";
        ASSERT_TRUE(tela.Gravando(true));
        EXPECT_EQ(Linha(t, codigos[1]), antes) << "page " << pagina;
    }
}

// ---- the modulus that follows the strength --------------------------------------------------

TEST(TelaCargasIntegridade, ModuloSegueOFck) {
    TelaTeste t;
    auto& tela = t.Abre();
    tela.Inserindo();
    tela.OpcaoModulo->setChecked(true);
    struct Passo {
        bool marcado;
        double fck;
        double ec;
    };
    const Passo passos[] = {{true, 25, 23800}, {true, 30, 26072}, {false, 40, 26072}, {true, 40, 30105}};
    for (const auto& p : passos) {
        tela.OpcaoModulo->setChecked(p.marcado);
        t.Valor(9, p.fck);
        EXPECT_EQ(t.Caixa(31).Valor(), p.ec) << p.fck;
        EXPECT_EQ(t.p.ctx.CalculoAtual.ModuloEc, p.ec);
    }
}

// ---- the calculation last shown, after a delete ---------------------------------------------

TEST(TelaCargasIntegridade, ExcluirOUltimoCalculoMostradoEReabrir) {
    struct Caso {
        int calculos;
        int apagado;              // 1-based position of the deleted calculation
        const char* aoReabrir;    // the counter at the next start
    };
    const Caso casos[] = {{3, 2, "Registro 2/2"}, {3, 3, "Registro 2/2"}, {1, 1, "Registro 0/0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.apagado) + " of " + std::to_string(c.calculos));
        TelaTeste t;
        const auto codigos = Calculos(t, c.calculos);
        t.p.ctx.Calculo.UltimoCalculo = codigos[static_cast<std::size_t>(c.apagado - 1)];
        {
            auto& tela = t.Abre();
            t.p.dialogos.Respostas = {RespostaSim};
            tela.Excluindo();
        }
        // The next start reads the calculation to show from Padrao.
        t.p.ReabreTabelas();
        t.p.ctx.TabPadrao->MoveFirst();
        const auto ultimo = static_cast<std::int32_t>(t.p.ctx.TabPadrao->Long("UltimoCalculo"));
        EXPECT_NE(ultimo, codigos[static_cast<std::size_t>(c.apagado - 1)]);
        t.p.ctx.Calculo.UltimoCalculo = ultimo;
        t.amb.Posicoes.clear();
        t.Abre();
        EXPECT_EQ(t.Ultimo(t.amb.Posicoes), c.aoReabrir);
    }
}

// ---- the questions that may destroy data ----------------------------------------------------

TEST(TelaCargasIntegridade, PerguntasQueDestroemTemNaoComoPadrao) {
    TelaTeste t;
    Calculos(t, 1);
    auto& tela = t.Abre();
    t.p.dialogos.Respostas = {RespostaNao};
    tela.Excluindo();
    tela.Alterando();
    t.Valor(8, 7);
    t.p.dialogos.Respostas = {RespostaNao};
    EXPECT_FALSE(tela.ConfirmaDescarte());
    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 2u);
    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, "Deseja excluir este cálculo?");
    EXPECT_EQ(t.p.dialogos.Mostradas[1].Texto, "Descartar as alterações?");
    for (const auto& m : t.p.dialogos.Mostradas) {
        EXPECT_EQ(m.Botoes, Botoes::SimNao);
        EXPECT_EQ(m.BotaoPadrao, 2) << m.Texto;
    }
}

// The duplicate client-and-work question: only a No gives the edit up; closing the question without
// an answer returns to the edit with nothing changed.
TEST(TelaCargasIntegridade, PerguntaDeClienteEObraFechadaSemResposta) {
    struct Caso {
        bool insercao;
        std::int32_t resposta;
        bool continuaEditando;
    };
    const Caso casos[] = {{true, RespostaSim, true},   {true, RespostaNao, false},  {true, RespostaCancelar, true},
                          {false, RespostaSim, true},  {false, RespostaNao, false}, {false, RespostaCancelar, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.insercao) + " " + std::to_string(c.resposta));
        TelaTeste t;
        const auto codigos = Calculos(t, 2);
        t.p.ctx.Calculo.UltimoCalculo = codigos[1];
        auto& tela = t.Abre();
        if (c.insercao) {
            tela.Inserindo();
            t.PreencheComoFixture("cliente de teste", "Obra 1");
        } else {
            tela.Alterando();
            t.Texto(1, "Obra 1");
        }
        t.Valor(8, 7.5);
        tela.Pasta->setCurrentIndex(3);
        t.p.dialogos.Respostas = {c.resposta};
        tela.Gravando(true);
        EXPECT_EQ(tela.CalculoEmVisualizacao, !c.continuaEditando);
        EXPECT_EQ(t.Linhas(), 2);
        if (c.continuaEditando) {
            EXPECT_EQ(t.Caixa(8).Valor(), 7.5);
            EXPECT_EQ(tela.Pasta->currentIndex(), 0) << "the work box is shown with the focus";
            EXPECT_TRUE(t.TemFoco(1));
        }
    }
}

// ---- the program's own focus moves show the box's page --------------------------------------

TEST(TelaCargasIntegridade, AlterarDeCadaPaginaDigitaNaCaixaMostrada) {
    for (int pagina = 0; pagina < 4; ++pagina) {
        SCOPED_TRACE(pagina);
        TelaTeste t;
        const auto codigo = Calculos(t, 1)[0];
        auto& tela = t.Abre();
        tela.Pasta->setCurrentIndex(pagina);
        Processa();
        tela.Alterando();
        Processa();
        EXPECT_EQ(tela.Pasta->currentIndex(), 0);
        ASSERT_TRUE(t.TemFoco(0));
        QTest::keyClicks(Foco(), "QQ");
        EXPECT_EQ(t.Caixa(0).Texto(), "QQ");
        EXPECT_TRUE(t.Caixa(0).isVisible());
        ASSERT_TRUE(tela.Gravando(true));
        auto rs = t.p.ctx.BancoDados->OpenSnapshot("SELECT Nome FROM Calculos WHERE CodigoCalculo = ?",
                                                   {static_cast<long long>(codigo)});
        EXPECT_EQ(rs->Text("Nome"), "QQ");
    }
}

// ---- reading and help ------------------------------------------------------------------------

TEST(TelaCargasIntegridade, ValoresLegiveisAoNavegar) {
    TelaTeste t;
    Calculos(t, 1);
    t.Abre();
    auto* edicao = t.Caixa(5).Edicao();
    ASSERT_FALSE(edicao->isEnabled()) << "browsing locks the frames";
    EXPECT_EQ(edicao->palette().color(QPalette::Disabled, QPalette::Text),
              QApplication::palette().color(QPalette::Active, QPalette::Text));
}

TEST(TelaCargasIntegridade, OQueEIstoDasCaixas) {
    struct Caso {
        int caixa;
        const char* texto;
    };
    const Caso casos[] = {
        {8, "Espaço entre Pórticos (m).\nValores aceitos: de 2 a 12 m."},
        {9, "Resistência do Concreto Fck (MPa).\nValores aceitos: de 10 a 50 MPa."},
        {32, "Majoração dos Esforços.\nValores aceitos: 1 ou mais."},
        {17, "Peso da Terça por m. linear (kgf).\nValores aceitos: maiores que 0."},
        {0, "Nome.\nPreencha o nome do cliente."},
        {22, "Carga no Pórtico (sem C.A.) (kgf./m).\nCalculado pelo programa."},
    };
    TelaTeste t;
    t.Abre();
    for (const auto& c : casos) {
        EXPECT_EQ(t.Caixa(c.caixa).whatsThis().toStdString(), c.texto);
        EXPECT_EQ(t.Caixa(c.caixa).Edicao()->whatsThis().toStdString(), c.texto);
    }
}
