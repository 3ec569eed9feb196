// Sounds, help pages, the maker's links, list look-up, navigation buttons, the form-work count, the
// Enter key, and the Qt message boxes.
#include "apoio_testes.h"

#include "shell/dialogos_qt.h"
#include "shell/servicos.h"
#include "shell/sons_programa.h"

#include "data/banco_dados.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

class ReprodutorGravado : public Reprodutor {
public:
    void Toca(const QString& arquivo) override { Tocados << QFileInfo(arquivo).fileName(); }
    QStringList Tocados;
};

TEST(Sons, TocaOArquivoDoNumeroSoComSomLigadoEArquivoPresente) {
    teste::PastaPrograma p(false);
    QDir(p.Dir.path()).mkpath(QStringLiteral("Sons"));
    for (const char* nome : {"somerro.wav", "Mouseover.wav", "Mouseclick.wav"}) {
        QFile f(p.Arquivo(QStringLiteral("Sons/") + QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ReprodutorGravado r;
    Booleano16 somLigado = Verdadeiro;
    SonsPrograma sons(somLigado, p.Caminho(), r);
    for (int n : {1, 6, 8, 2, 7, 9, 0}) sons.TocaSom(n); // 2 has no file here; 7, 9 and 0 no sound
    EXPECT_EQ(r.Tocados, QStringList({"somerro.wav", "Mouseover.wav", "Mouseclick.wav"}));
    somLigado = Falso;
    sons.TocaSom(1);
    // Only -1 is on.
    somLigado = 1;
    sons.TocaSom(1);
    EXPECT_EQ(r.Tocados.size(), 3);

    const char* tabela[] = {"", "somerro.wav", "somabre.wav", "sommuda.wav", "somsair.wav", "somlivre.wav",
                            "Mouseover.wav", "", "Mouseclick.wav"};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(ArquivoSom(n), QString::fromLatin1(tabela[n])) << n;
}

TEST(Sons, OsArquivosDoProgramaSaoOndasCurtas) {
    const QString pasta = QStringLiteral(VENDRIX_RECURSOS "/Sons/");
    for (int n : {1, 2, 3, 4, 5, 6, 8}) {
        QFile f(pasta + ArquivoSom(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray cabecalho = f.read(12);
        EXPECT_TRUE(cabecalho.startsWith("RIFF") && cabecalho.mid(8, 4) == "WAVE") << n;
        EXPECT_LT(f.size(), 200 * 1024) << n;
    }
}

TEST(Ajuda, PaginasPorContexto) {
    teste::PastaPrograma p(false);
    QDir(p.Dir.path()).mkpath(QStringLiteral("Help"));
    for (const char* nome : {"conteudo.html", "indice.html", "5000.html"}) {
        QFile f(p.Arquivo(QStringLiteral("Help/") + QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString pasta = p.Arquivo(QStringLiteral("Help/"));
    EXPECT_EQ(EnderecoAjuda(pasta, 0).toLocalFile(), pasta + QStringLiteral("conteudo.html"));
    EXPECT_EQ(EnderecoAjuda(pasta, 2).toLocalFile(), pasta + QStringLiteral("indice.html"));
    EXPECT_EQ(EnderecoAjuda(pasta, 5000).toLocalFile(), pasta + QStringLiteral("5000.html"));
    // A context the program has no page for opens the contents.
    EXPECT_EQ(EnderecoAjuda(pasta, 4321).toLocalFile(), pasta + QStringLiteral("conteudo.html"));
    QUrl aberta;
    MostraAjuda([&](const QUrl& u) { return (aberta = u), true; }, pasta, 5000);
    EXPECT_EQ(aberta.toLocalFile(), pasta + QStringLiteral("5000.html"));
}

TEST(Ajuda, OProgramaTemUmaPaginaParaCadaContextoQueAbre) {
    const QString pasta = QStringLiteral(VENDRIX_RECURSOS "/Help/");
    for (int n : {AjudaConteudo, AjudaIndice, AjudaPrincipal, AjudaCalculo, AjudaResultados, AjudaFormasPilares,
                  AjudaFormasVigas, AjudaBitolas, AjudaAtualizacao, AjudaDicas, AjudaOpcoes}) {
        const QString arquivo = EnderecoAjuda(pasta, n).toLocalFile();
        EXPECT_TRUE(QFile::exists(arquivo)) << n;
        if (n != AjudaConteudo) {
            EXPECT_FALSE(arquivo.endsWith(QLatin1String("conteudo.html"))) << n;
        }
    }
}

TEST(Fabricante, SiteEMensagemSoComEndereco) {
    std::vector<QUrl> abertas;
    AbridorUrl abridor = [&](const QUrl& u) {
        abertas.push_back(u);
        return true;
    };
    EXPECT_FALSE(AbrirSite(abridor, {}));
    EXPECT_FALSE(EnviaEmail(abridor, QStringLiteral("  ")));
    EXPECT_FALSE(EnviaEmail(abridor, QStringLiteral("a@b.com?cc=x")));
    EXPECT_FALSE(AbrirSite(abridor, QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(abertas.empty());
    EXPECT_TRUE(AbrirSite(abridor, QStringLiteral("www.exemplo.com.br")));
    EXPECT_TRUE(EnviaEmail(abridor, QStringLiteral("suporte@exemplo.com.br")));
    ASSERT_EQ(abertas.size(), 2u);
    EXPECT_EQ(abertas[0].toString(), QStringLiteral("http://www.exemplo.com.br"));
    EXPECT_EQ(abertas[1].toString(), QStringLiteral("mailto:suporte@exemplo.com.br?Subject=Vendrix"));
}

TEST(Lista, ProcuraNaLista) {
    teste::GaranteAplicacao();
    EXPECT_EQ(ProcuraNaLista(QStringList{}, QStringLiteral("a")), 0);
    const QStringList nomes{"Pilar 30x40", "Viga V1", "Pilar 25x35"};
    EXPECT_EQ(ProcuraNaLista(nomes, QStringLiteral("Viga V1")), 2);
    EXPECT_EQ(ProcuraNaLista(nomes, QStringLiteral("viga v1")), -1);
    EXPECT_EQ(ProcuraNaLista(nomes, QStringLiteral("Viga")), -1);
    QComboBox caixa;
    EXPECT_EQ(ProcuraNaLista(caixa, QStringLiteral("x")), 0);
    caixa.addItems(nomes);
    EXPECT_EQ(ProcuraNaLista(caixa, QStringLiteral("Pilar 25x35")), 3);
    EXPECT_LT(ProcuraNaLista(caixa, QStringLiteral("Pilar")), 1);
}

TEST(Navegacao, BotoesEmLinhaSobAReferencia) {
    const auto lugares = LugaresMovimento(QRect(100, 200, 4000, 300), 25);
    const int esquerdas[] = {100, 1100, 2100, 3100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lugares[static_cast<std::size_t>(i)].top(), 500);
        EXPECT_EQ(lugares[static_cast<std::size_t>(i)].left(), esquerdas[i]);
        EXPECT_EQ(lugares[static_cast<std::size_t>(i)].width(), 1000);
    }
    // Integer division: a width of 1001 gives buttons 250 wide at 0, 250, 500, 750.
    EXPECT_EQ(LugaresMovimento(QRect(0, 0, 1001, 10), 5)[3].left(), 750);
    EXPECT_EQ(LugaresMovimento(QRect(0, 0, 1001, 10), 5)[3].width(), 250);

    teste::GaranteAplicacao();
    QWidget tela;
    QWidget referencia(&tela);
    referencia.setGeometry(10, 20, 400, 30);
    std::array<QWidget*, 4> botoes{};
    for (auto& b : botoes) b = new QPushButton(&tela);
    tela.show();
    PosicionarMovimento(botoes, &referencia, false);
    EXPECT_EQ(botoes[2]->geometry().topLeft(), QPoint(210, 50));
    for (auto* b : botoes) EXPECT_FALSE(b->isVisible());
    PosicionarMovimento(botoes, &referencia, true);
    for (auto* b : botoes) EXPECT_TRUE(b->isVisible());
}

TEST(Registros, TotalRegistrosDasFormas) {
    teste::PastaPrograma p;
    ASSERT_TRUE(AbreBancoDados(p.Ctx));
    p.Ctx.TabElementos = p.Ctx.BancoDados->OpenDynaset("Elementos");
    EXPECT_EQ(TotalRegistros(p.Ctx), 0);
    for (int i = 1; i <= 3; ++i)
        p.Ctx.BancoDados->Execute("INSERT INTO Elementos (NomePeca, TipoPeca) VALUES (?, 0)",
                                  {std::string("P") + std::to_string(i)});
    p.Ctx.TabElementos = p.Ctx.BancoDados->OpenDynaset("Elementos");
    EXPECT_EQ(TotalRegistros(p.Ctx), 3);
    EXPECT_TRUE(p.Dialogos.Mostradas.empty());
    // Without the recordset the failure is reported under its label.
    p.Ctx.TabElementos.reset();
    TotalRegistros(p.Ctx);
    ASSERT_FALSE(p.Dialogos.Mostradas.empty());
    EXPECT_NE(p.Dialogos.Mostradas[0].Texto.find("Rotina em que houve o erro: Total de Registros"), std::string::npos);
}

TEST(Teclado, EnterPassaOFocoComoTab) {
    teste::GaranteAplicacao();
    QWidget tela;
    auto* a = new QLineEdit(&tela);
    auto* b = new QLineEdit(&tela);
    a->setText(QStringLiteral("abc"));
    tela.show();
    QApplication::setActiveWindow(&tela);
    a->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(a->hasFocus());
    SelecionaTexto();
    EXPECT_EQ(a->selectedText(), QStringLiteral("abc"));
    EnterParaTab(65);
    QApplication::processEvents();
    EXPECT_TRUE(a->hasFocus());
    EnterParaTab(13);
    QApplication::processEvents();
    EXPECT_TRUE(b->hasFocus());
}

TEST(DialogosQt, TextoComLinhasEBotoesComAsRespostasDoPrograma) {
    teste::GaranteAplicacao();
    EXPECT_EQ(TextoParaExibir("Linha 1\rLinha 2\r\nLinha 3"), QStringLiteral("Linha 1\nLinha 2\nLinha 3"));
    DialogosQt d;
    QString visto;
    QMessageBox::Icon icone{};
    QString padrao;
    teste::NaProximaJanelaModal([&](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caixa, nullptr);
        visto = caixa->text();
        icone = caixa->icon();
        ASSERT_NE(caixa->defaultButton(), nullptr);
        padrao = caixa->defaultButton()->text();
        caixa->defaultButton()->click();
    });
    auto r = d.PerguntaSimNao("Criar", "Quer criar?\rTem certeza?", Icone::Pergunta, 2);
    EXPECT_EQ(r, RespostaNao);
    EXPECT_EQ(visto, QStringLiteral("Quer criar?\nTem certeza?"));
    EXPECT_EQ(icone, QMessageBox::Question);
    EXPECT_EQ(padrao, QStringLiteral("&Não"));

    teste::NaProximaJanelaModal([](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        for (auto* b : caixa->buttons())
            if (b->text() == QStringLiteral("&Sim")) b->click();
    });
    EXPECT_EQ(d.PerguntaSimNao("Criar", "?", Icone::Pergunta, 2), RespostaSim);

    teste::NaProximaJanelaModal([&](QWidget* w) {
        icone = qobject_cast<QMessageBox*>(w)->icon();
        w->close();
    });
    EXPECT_EQ(d.Mostra({"Vendrix", "Houve erro na conexão", Icone::Nenhum, Botoes::Ok, 1}), RespostaOk);
    EXPECT_EQ(icone, QMessageBox::NoIcon);
}

// A Yes/No question closed without an answer is told apart from a No; Enter takes the default.
TEST(DialogosQt, PerguntaFechadaSemRespostaNaoEUmNao) {
    teste::GaranteAplicacao();
    enum class Acao { Esc, Fechar, Nao, Enter };
    struct Caso {
        Botoes botoes;
        int padrao;
        Acao acao;
        std::int32_t resposta;
    };
    const Caso casos[] = {
        {Botoes::SimNao, 2, Acao::Esc, RespostaCancelar},   {Botoes::SimNao, 2, Acao::Fechar, RespostaCancelar},
        {Botoes::SimNao, 1, Acao::Esc, RespostaCancelar},   {Botoes::SimNao, 2, Acao::Nao, RespostaNao},
        {Botoes::SimNao, 2, Acao::Enter, RespostaNao},      {Botoes::SimNao, 1, Acao::Enter, RespostaSim},
        {Botoes::Ok, 1, Acao::Esc, RespostaOk},             {Botoes::OkCancelar, 1, Acao::Esc, RespostaCancelar},
    };
    DialogosQt d;
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.acao));
        teste::NaProximaJanelaModal([&](QWidget* w) {
            auto* caixa = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(caixa, nullptr);
            switch (c.acao) {
            case Acao::Esc: QTest::keyClick(caixa, Qt::Key_Escape); break;
            case Acao::Fechar: caixa->close(); break;
            case Acao::Nao:
                for (auto* b : caixa->buttons())
                    if (b->text() == QStringLiteral("&Não")) b->click();
                break;
            case Acao::Enter: QTest::keyClick(caixa, Qt::Key_Return); break;
            }
        });
        EXPECT_EQ(d.Mostra({"Excluir Cálculo", "Deseja excluir este cálculo?", Icone::Pergunta, c.botoes, c.padrao}),
                  c.resposta);
    }
}

// The box is wide enough for its whole title.
TEST(DialogosQt, TituloInteiro) {
    teste::GaranteAplicacao();
    DialogosQt d;
    const QString titulo = QStringLiteral("Não tem Pilar cadastrado - um título bem mais longo que o texto");
    int largura = 0;
    teste::NaProximaJanelaModal([&](QWidget* w) {
        largura = w->width();
        w->close();
    });
    d.Informacao(titulo.toStdString(), "Primeiro cadastre um pilar");
    EXPECT_GT(largura, QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titulo));
}

} // namespace
} // namespace vendrix::shell
