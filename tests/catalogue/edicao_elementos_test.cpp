// Insert, alteration, store and cancel on the form-work editor, over the fixture catalogue with the
// model pictures the build draws in the program's Modelos folder.
#include "abre_tela.h"

#include "base/numeros.h"
#include "cadengine/cad_api.h"
#include "data/calculo_peso.h"
#include "data/calculo_preservado.h"
#include "data/medidas_seguidas.h"
#include "data/modelos_padrao.h"
#include "data/programa.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "input/tela_cargas.h"
#include "support/fixture_programa.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

struct AmbienteGravado : AmbienteCatalogo {
    TelaCargas* Cargas = nullptr;
    TelaCargas* TelaCalculo() override { return Cargas; }
};

class EdicaoElementos : public ::testing::Test {
protected:
    EdicaoElementos() : p("edicao_elementos") {
        catalogo = teste::PreencheCatalogo(p);
        pastaModelos = p.ctx.CaminhoPrograma + "Modelos";
        fs::create_directories(pastaModelos);
        for (const auto& e : fs::directory_iterator(VENDRIX_MODELOS_DIR))
            if (e.path().extension() == ".vec") fs::copy_file(e.path(), pastaModelos / e.path().filename());
    }
    TelaElementos& Abre(int tipo) {
        tela = teste::AbreTelaElementos(p.ctx, amb, tipo);
        return *tela;
    }
    long long Conta(const char* tabela) { return p.ctx.BancoDados->Count(tabela); }
    // Every field of the rows of a form-work, in key order.
    std::vector<std::vector<db::Value>> Linhas(const char* tabela, long long codigo) {
        auto rs = p.ctx.BancoDados->OpenSnapshot(std::string("SELECT * FROM ") + tabela +
                                                     " WHERE CodigoPeca = ? ORDER BY 1",
                                                 {codigo});
        std::vector<std::vector<db::Value>> v;
        for (; !rs->Eof(); rs->MoveNext()) v.push_back(rs->Values());
        return v;
    }
    void Nome(const char* nome) { tela->CaixaP[0]->DefineTexto(QString::fromUtf8(nome)); }
    // The stored weight of a form-work.
    double Valor(long long codigo) {
        auto rs = p.ctx.BancoDados->OpenSnapshot("SELECT PesoPeca FROM Elementos WHERE CodigoPeca = ?", {codigo});
        return rs->Double("PesoPeca");
    }

    // The nine measures of a stored section row, in the order of the section boxes.
    std::array<double, 9> MedidasGravadas(long long codigo, int numero) {
        auto rs = p.ctx.BancoDados->OpenSnapshot("SELECT * FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                                 {codigo, static_cast<long long>(numero)});
        std::array<double, 9> v{};
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = rs->Double(CamposMedidasSecao[i]);
        return v;
    }
    // Each section box typed into as the user does (one more than its whole part), then Tab: what
    // each box shows after it, and whether it took the typing, which only the boxes `digitavel` do;
    // a box that did not take it still shows what it showed.
    struct SecaoDigitada {
        std::array<double, 9> mostrados{};
        std::array<bool, 9> tomados{};
    };
    SecaoDigitada DigitaSecao(const std::array<bool, 9>& digitavel) {
        SecaoDigitada d;
        tela->Pasta->setCurrentIndex(1);
        for (int i = 1; i <= 9; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            CaixaEntrada& caixa = *tela->CaixaS[static_cast<std::size_t>(i)];
            const double antes = caixa.Valor();
            const double digitado = std::floor(antes) + 1;
            caixa.Edicao()->setFocus();
            caixa.Edicao()->selectAll();
            QTest::keyClicks(caixa.Edicao(), QString::number(digitado, 'f', 0));
            QTest::keyClick(caixa.Edicao(), Qt::Key_Tab);
            d.mostrados[k] = caixa.Valor();
            d.tomados[k] = d.mostrados[k] == digitado;
            EXPECT_EQ(d.tomados[k], digitavel[k]) << CamposMedidasSecao[k];
            // It looks what it is: a box that takes no typing has the background of the read-only
            // boxes (the window's), one that does that of a field.
            EXPECT_EQ(caixa.Edicao()->palette().color(QPalette::Base),
                      QApplication::palette().color(digitavel[k] ? QPalette::Base : QPalette::Window))
                << CamposMedidasSecao[k];
            if (!d.tomados[k]) EXPECT_EQ(d.mostrados[k], antes) << CamposMedidasSecao[k];
        }
        return d;
    }

    // Text typed into a box as the user does, then Tab.
    static void Digita(CaixaEntrada& caixa, const QString& texto) {
        caixa.Edicao()->setFocus();
        caixa.Edicao()->selectAll();
        QTest::keyClicks(caixa.Edicao(), texto);
        QTest::keyClick(caixa.Edicao(), Qt::Key_Tab);
    }
    // The editor opened on form-work `codigo` of piece type `tipo`, shown, in an alteration.
    void AlteraForma(int tipo, long long codigo) {
        tela.reset();
        Abre(tipo);
        tela->show();
        for (int i = 0; i < 10 && p.ctx.Forma.CodigoPecaAtual != codigo; ++i) tela->Movimento_Click(2);
        ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, codigo);
        tela->Alterando();
    }
    // The dominant section boxes as the model `modelo` proposes them, written by the program.
    static void Dominante(TelaElementos& t, const char* modelo) {
        const auto& dominante = PadraoDoModelo(modelo)->TextoT;
        for (std::size_t i = 0; i < dominante.size(); ++i)
            if (dominante[i]) t.CaixaT[i]->DefineValor(*dominante[i]);
    }
    // The nine section boxes' values.
    std::array<double, 9> Caixas() const {
        std::array<double, 9> v{};
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = tela->CaixaS[k + 1]->Valor();
        return v;
    }
    // The sections of the fixture's form-works editable as their models make them.
    void MexivelDosModelos() {
        for (const auto& [modelo, codigo] : catalogo.Formas)
            for (const auto& s : PadraoDoModelo(modelo)->Secoes)
                p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = ? WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                          {s.Mexivel, codigo, static_cast<long long>(s.NumeroSecao)});
        p.ReabreTabelas();
    }

    teste::ProgramaFixture p;
    teste::CatalogoFixture catalogo;
    fs::path pastaModelos;
    AmbienteGravado amb;
    std::unique_ptr<TelaElementos> tela;
};

// What OK writes for a model: the Elementos row's model, its Secoes rows and the boxes' defaults.
TEST_F(EdicaoElementos, InsertFromEachModelWritesItsDefaults) {
    struct Caso {
        int tipo, passos;
        const char* modelo;
        long long secoes;
        int medida;
        double valor;
        int tipoSecao;
    };
    for (const Caso& c : {Caso{0, 0, "P001.vec", 2, 4, 11.3099, 2}, Caso{0, 1, "P001.vec", 2, 4, 0, 2},
                          Caso{1, 0, "V001.vec", 7, 7, 11.3099, 2}}) {
        Abre(c.tipo);
        tela->Inserindo();
        EXPECT_TRUE(tela->Pasta->isHidden());
        EXPECT_FALSE(tela->Prancha->isHidden());
        for (int i = 0; i < c.passos; ++i) tela->Botao_Click(1);
        const long long antes = Conta("Elementos");
        tela->Botao_Click(2);
        EXPECT_EQ(Conta("Elementos"), antes + 1);
        const auto codigo = p.ctx.Forma.CodigoPecaAtual;
        auto rs = p.ctx.BancoDados->OpenSnapshot("SELECT Modelo, TipoSecao FROM Elementos WHERE CodigoPeca = ?",
                                                 {static_cast<long long>(codigo)});
        EXPECT_EQ(rs->Text("Modelo"), c.modelo);
        EXPECT_EQ(rs->Long("TipoSecao"), c.tipoSecao);
        EXPECT_EQ(p.ctx.BancoDados->Count("Secoes", db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigo))),
                  c.secoes);
        EXPECT_DOUBLE_EQ(tela->CaixaP[c.medida]->Valor(), c.valor);
        EXPECT_EQ(tela->TextoP(0), "Digite o nome da fôrma");
        EXPECT_FALSE(tela->Pasta->isHidden());
        EXPECT_GT(CadGetFirstEntity(p.ctx.Desenho.DesenhoPrincipal), 0);
        Nome("Nova fôrma");
        EXPECT_TRUE(tela->Gravando(true));
        EXPECT_EQ(p.ctx.BancoDados->Count("Elementos", db::Criteria::Equal("NomePeca", "Nova fôrma")), 1);
        EXPECT_EQ(tela->TextoP(0), "Nova fôrma");
        p.ctx.BancoDados->Execute("DELETE FROM Elementos WHERE NomePeca = 'Nova fôrma'");
        tela.reset();
    }
}

TEST_F(EdicaoElementos, StoreRefusesTheDefaultNameAndAZeroRecessSpacing) {
    Abre(1);
    tela->Inserindo();
    tela->Botao_Click(2);
    EXPECT_FALSE(tela->Gravando(true));
    EXPECT_EQ(p.dialogos.Mostradas.back().Titulo, "Nome da Fôrma");
    Nome("Viga cavada");
    tela->CaixaD[0]->DefineTexto(QStringLiteral("0"));
    EXPECT_FALSE(tela->Gravando(true));
    EXPECT_EQ(p.dialogos.Mostradas.back().Titulo, "Espaçamento da cava");
    // A text typing could not give never reaches a numeric box: the box keeps what it held.
    const QString antes = tela->CaixaP[3]->Texto();
    tela->CaixaP[3]->DefineTexto(QStringLiteral("4a5"));
    EXPECT_EQ(tela->CaixaP[3]->Texto(), antes);
    tela->CaixaD[0]->DefineTexto(QStringLiteral("150"));
    tela->CaixaP[3]->DefineTexto(QStringLiteral("450"));
    EXPECT_TRUE(tela->Gravando(true));
}

TEST_F(EdicaoElementos, CancelledInsertLeavesNoRows) {
    Abre(0);
    const long long elementos = Conta("Elementos"), secoes = Conta("Secoes");
    tela->Inserindo();
    tela->Botao_Click(2);
    tela->Gravando(false);
    EXPECT_EQ(Conta("Elementos"), elementos);
    EXPECT_EQ(Conta("Secoes"), secoes);
    EXPECT_EQ(tela->TextoP(0), catalogo.NomesFormas.at("P001"));
    EXPECT_FALSE(tela->Movimento[0]->isHidden());
}

TEST_F(EdicaoElementos, ClosingInTheMiddleOfAnInsertCancelsIt) {
    Abre(0);
    const long long elementos = Conta("Elementos");
    tela->Inserindo();
    tela->Botao_Click(2);
    tela->Fecha();
    EXPECT_EQ(Conta("Elementos"), elementos);
    EXPECT_FALSE(EhVerdadeiro(p.ctx.EmInsercao));
    EXPECT_FALSE(EhVerdadeiro(p.ctx.TelaElementos));
}

TEST_F(EdicaoElementos, OkWithoutAKnownModelShownWritesNothing) {
    fs::remove_all(pastaModelos);
    Abre(1);
    const long long elementos = Conta("Elementos");
    tela->Inserindo();
    tela->Botao_Click(2);
    EXPECT_EQ(Conta("Elementos"), elementos);
    EXPECT_EQ(p.dialogos.Mostradas.back().Titulo, "Escolha o modelo");
    EXPECT_TRUE(tela->Pasta->isHidden());
    tela->Gravando(false);
    tela.reset();

    // A picture whose name does not begin with a model code as written is offered but not taken.
    fs::create_directories(pastaModelos);
    fs::copy_file(fs::path(VENDRIX_MODELOS_DIR) / "V001.vec", pastaModelos / "v001.vec");
    Abre(1);
    tela->Inserindo();
    tela->Botao_Click(2);
    EXPECT_EQ(Conta("Elementos"), elementos);
    EXPECT_TRUE(tela->Pasta->isHidden());
}

// A measure too large for any drawing is refused as it is pasted, in a measure box as in a section
// box: the box and the section row keep what they held.
TEST_F(EdicaoElementos, PastedMeasureOutOfRangeRefused) {
    Abre(1);
    const long long codigo = p.ctx.Forma.CodigoPecaAtual;
    tela->Alterando();
    tela->DefineTextoS(0, "S02");
    const auto secoes = Linhas("Secoes", codigo);
    const std::string m03 = tela->TextoP(3), h = tela->TextoS(1);
    tela->show();
    QGuiApplication::clipboard()->setText(QStringLiteral("100000000000000000000"));
    for (CaixaEntrada* caixa : {tela->CaixaP[3], tela->CaixaS[1], tela->CaixaT[0], tela->CaixaD[0]}) {
        caixa->setFocus();
        caixa->Edicao()->selectAll();
        caixa->Edicao()->paste();
    }
    EXPECT_EQ(tela->TextoP(3), m03);
    EXPECT_EQ(tela->TextoS(1), h);
    EXPECT_EQ(Linhas("Secoes", codigo), secoes);
    tela->Gravando(false);
}

// A cancelled alteration puts back the Elementos row and the sections as they were when it began,
// after a section edit and a redraw that wrote them.
TEST_F(EdicaoElementos, CancelledAlterationRestoresRowAndSections) {
    Abre(1);
    const long long codigo = p.ctx.Forma.CodigoPecaAtual;
    const auto elemento = Linhas("Elementos", codigo), secoes = Linhas("Secoes", codigo);
    tela->Alterando();
    EXPECT_FALSE(tela->BotaoRedesenho->isHidden());
    tela->DefineTextoS(0, "S02");
    EXPECT_DOUBLE_EQ(tela->CaixaS[1]->Valor(), 50);
    tela->CaixaS[2]->DefineValor(33);
    tela->CaixaT[0]->DefineValor(40);
    tela->CaixaP[5]->DefineValor(120);
    tela->Redesenha();
    EXPECT_NE(Linhas("Secoes", codigo), secoes);
    EXPECT_NE(Linhas("Elementos", codigo), elemento);
    tela->Gravando(false);
    EXPECT_EQ(Linhas("Elementos", codigo), elemento);
    EXPECT_EQ(Linhas("Secoes", codigo), secoes);
    EXPECT_DOUBLE_EQ(tela->CaixaP[5]->Valor(), 90);
}

// A section box of a V003 beam reaches its row at once, and the figure and the properties follow;
// a box that is not a number leaves the row as it was; a section without a figure clears both.
TEST_F(EdicaoElementos, SectionBoxStoresItsRowAndDrawsTheFigure) {
    Abre(1);
    tela->Movimento_Click(3);
    const long long codigo = catalogo.Formas.at("V003");
    ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, codigo);
    const CadHandle secao = p.ctx.Desenho.DesenhoSecao;
    auto entidades = [&] {
        int n = 0;
        for (CadHandle e = CadGetFirstEntity(secao); e > 0; e = CadGetNextEntity(secao, e)) ++n;
        return n;
    };
    auto linha = [&](int numero) {
        auto rs = p.ctx.BancoDados->OpenSnapshot(
            "SELECT TipoSecao, H, B1, B2, Bw FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ?",
            {codigo, static_cast<long long>(numero)});
        std::vector<double> v;
        for (const db::Value& x : rs->Values()) v.push_back(x.AsDouble());
        return v;
    };
    tela->Alterando();
    tela->DefineTextoS(0, "S04"); // the fixture's section 4: a 20 x 50 rectangle
    EXPECT_EQ(linha(4), (std::vector<double>{1, 50, 20, 20, 20}));
    EXPECT_EQ(entidades(), 3); // the outline and the dimensions H and B1
    EXPECT_DOUBLE_EQ(tela->CaixaJ[1]->Valor(), 1000);
    EXPECT_NEAR(tela->CaixaJ[0]->Valor(), 20.0 * 50 * 50 * 50 / 12, 0.01);
    EXPECT_DOUBLE_EQ(tela->CaixaJ[2]->Valor(), 25);

    tela->CaixaS[1]->DefineValor(60);
    EXPECT_EQ(linha(4), (std::vector<double>{1, 60, 20, 20, 20}));
    EXPECT_DOUBLE_EQ(p.ctx.Forma.GeometriaSecao.H, 60);
    EXPECT_DOUBLE_EQ(tela->CaixaJ[1]->Valor(), 1200);
    EXPECT_DOUBLE_EQ(tela->CaixaJ[2]->Valor(), 30);
    EXPECT_EQ(entidades(), 3); // the outline and the dimensions H and B1
    if (const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS"); !pasta.isEmpty()) {
        QApplication::processEvents();
        tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/formas1_secao_v003.png"));
    }

    // Text that is not a number never reaches the row: the box refuses it and keeps its value, so
    // the next edit stores the value shown.
    for (const char* ruim : {"abc", "1e999"}) {
        tela->CaixaS[2]->DefineTexto(QString::fromLatin1(ruim));
        EXPECT_DOUBLE_EQ(tela->CaixaS[2]->Valor(), 20) << ruim;
        EXPECT_EQ(linha(4), (std::vector<double>{1, 60, 20, 20, 20})) << ruim;
        tela->CaixaS[3]->DefineValor(33);
        EXPECT_EQ(linha(4), (std::vector<double>{1, 60, 20, 33, 20})) << ruim;
        tela->CaixaS[3]->DefineValor(20);
    }

    // A section of the asymmetric T has no figure: neither the figure nor the properties of the
    // section shown before stay on the screen.
    auto& s = *p.ctx.TabSecoes;
    s.FindFirst(db::Criteria::Equal("CodigoPeca", codigo) && db::Criteria::Equal("NumeroSecao", 5));
    ASSERT_FALSE(s.NoMatch());
    s.Edit();
    s.SetField("TipoSecao", 4);
    s.Update();
    tela->DefineTextoS(0, "S05");
    EXPECT_EQ(entidades(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tela->TextoJ(i), "") << i;
    tela->Gravando(false);
}

// With VENDRIX_CAPTURAS naming a folder, both editors are saved there choosing a model and altering.
TEST_F(EdicaoElementos, ScreensWhileEditing) {
    const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS");
    for (int tipo : {0, 1}) {
        Abre(tipo);
        tela->Inserindo();
        QApplication::processEvents();
        EXPECT_TRUE(tela->rect().contains(tela->Prancha->geometry()));
        if (!pasta.isEmpty())
            tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/formas%1_modelos.png").arg(tipo));
        tela->Gravando(false);
        tela->Alterando();
        tela->DefineTextoS(0, "S01");
        QApplication::processEvents();
        if (!pasta.isEmpty())
            tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/formas%1_alterando.png").arg(tipo));
        tela->Gravando(false);
        tela.reset();
    }
}

TEST_F(EdicaoElementos, RenameReachesTheCalculationsListAndTheName) {
    TelaCargas cargas(p.ctx);
    cargas.Carrega();
    amb.Cargas = &cargas;
    Abre(0);
    tela->Alterando();
    Nome("Pilar renomeado");
    EXPECT_TRUE(tela->Gravando(true));
    EXPECT_EQ(p.ctx.BancoDados->Count("Elementos", db::Criteria::Equal("NomePeca", "Pilar renomeado")), 1);
    EXPECT_TRUE(cargas.TextoC[3]->Itens().contains(QStringLiteral("Pilar renomeado")));
    EXPECT_FALSE(cargas.TextoC[3]->Itens().contains(QString::fromStdString(catalogo.NomesFormas.at("P001"))));
    EXPECT_TRUE(tela->CaixaP[0]->Itens().contains(QStringLiteral("Pilar renomeado")));
}

// Every row of a form-work in the three tables, each value with its type and, for a number, its
// exact bits; with the rows' places too when `comLinha`.
std::string Bytes(db::Database& banco, long long codigo, bool comLinha) {
    std::string s;
    for (const char* tabela : {"Elementos", "Secoes", "Segmentos"}) {
        auto rs = banco.OpenSnapshot(std::string("SELECT rowid, * FROM ") + tabela +
                                         " WHERE CodigoPeca = ? ORDER BY rowid",
                                     {codigo});
        s += tabela;
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto valores = rs->Values();
            s += "\n";
            for (std::size_t i = comLinha ? 0 : 1; i < valores.size(); ++i) {
                const db::Value& v = valores[i];
                if (v.IsDouble()) s += "d" + std::to_string(std::bit_cast<std::uint64_t>(v.AsDouble()));
                else if (v.IsInteger()) s += "i" + std::to_string(v.AsInteger());
                else if (v.IsText()) s += "t" + v.AsText();
                else s += "n";
                s += " ";
            }
        }
        s += "\n";
    }
    return s;
}

// Giving up an alteration leaves the form-work's rows bit for bit as they were, whatever was
// looked at or changed on the way; looking at a section writes nothing at all.
TEST_F(EdicaoElementos, GivingUpAnAlterationLeavesEveryRowAsItWas) {
    enum class Passo { Nada, SecaoVista, SecaoDigitada, MedidaRedesenhada };
    const Passo passos[] = {Passo::Nada, Passo::SecaoVista, Passo::SecaoDigitada, Passo::MedidaRedesenhada};
    // Values no box shows in full: what goes through a box's text comes back changed.
    for (const char* sql :
         {"UPDATE Secoes SET H = H + 1.0 / 3, B1 = B1 + 1.0 / 7, Bw = Bw + 2.0 / 3, Ang1 = Ang1 - 1.0 / 9",
          "UPDATE Elementos SET M01 = M01 + 1.0 / 3, M02 = M02 + 1.0 / 7, M03 = M03 + 1.0 / 9, B1 = B1 + 1.0 / 3",
          "UPDATE Segmentos SET Inicio = Inicio + 1.0 / 3, Fim = Fim + 1.0 / 3"})
        p.ctx.BancoDados->Execute(sql);
    p.ReabreTabelas();
    for (const char* modelo : {"P001", "P002", "V001", "V002", "V003"})
        for (Passo passo : passos) {
            SCOPED_TRACE(std::string(modelo) + " step " + std::to_string(static_cast<int>(passo)));
            const long long codigo = catalogo.Formas.at(modelo);
            const std::string antes = Bytes(*p.ctx.BancoDados, codigo, true);
            const std::string valores = Bytes(*p.ctx.BancoDados, codigo, false);
            Abre(modelo[0] == 'P' ? 0 : 1);
            for (int i = 0; i < 5 && p.ctx.Forma.CodigoPecaAtual != codigo; ++i) tela->Movimento_Click(2);
            ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, codigo);
            const QStringList rotulos = tela->CaixaS[0]->Itens();
            ASSERT_GE(rotulos.size(), 2);
            if (passo == Passo::SecaoVista) {
                tela->DefineTextoS(0, rotulos[0].toStdString());
                ASSERT_NE(tela->TextoS(1), "");
                EXPECT_EQ(Bytes(*p.ctx.BancoDados, codigo, true), antes) << "a section looked at while browsing";
            }
            tela->Alterando();
            switch (passo) {
            case Passo::Nada: break;
            case Passo::SecaoVista: tela->DefineTextoS(0, rotulos[1].toStdString()); break;
            case Passo::SecaoDigitada:
                tela->DefineTextoS(0, rotulos[1].toStdString());
                tela->CaixaS[1]->DefineValor(tela->CaixaS[1]->Valor() + 5);
                tela->CaixaS[2]->DefineValor(tela->CaixaS[2]->Valor() + 3);
                break;
            case Passo::MedidaRedesenhada:
                tela->CaixaP[3]->DefineValor(tela->CaixaP[3]->Valor() + 10);
                tela->Redesenha();
                break;
            }
            if (passo == Passo::SecaoVista) {
                EXPECT_EQ(Bytes(*p.ctx.BancoDados, codigo, true), antes) << "a section looked at while altering";
            }
            tela->Gravando(false);
            // Nothing changed, nothing written: the rows keep their places too.
            const bool mudou = passo == Passo::SecaoDigitada || passo == Passo::MedidaRedesenhada;
            EXPECT_EQ(Bytes(*p.ctx.BancoDados, codigo, !mudou), mudou ? valores : antes);
            tela.reset();
        }
}

// Storing a form-work with nothing changed leaves every value of its rows as it was; its weight is
// kept as weighed, never as the whole kilograms its box shows. Each form-work is first stored once:
// a new one from the model's defaults, inserted; one of the fixture, altered (its rows are written by
// hand: its derived sections, section measures and weight are not what a store leaves). The next
// store, in an editor opened again, must change nothing.
TEST_F(EdicaoElementos, StoringAnUnchangedFormWorkChangesNothing) {
    struct Caso {
        const char* modelo;
        int passos; // the model's place in the model choice
        bool inserida;
    };
    const Caso casos[] = {{"P001", 0, false}, {"P002", 1, false}, {"V001", 0, false}, {"V002", 1, false},
                          {"V003", 2, false}, {"P001", 0, true},  {"P002", 1, true},  {"V001", 0, true},
                          {"V002", 1, true},  {"V003", 2, true}};
    auto& banco = *p.ctx.BancoDados;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + (c.inserida ? " inserted" : " of the fixture"));
        const std::int16_t tipo = c.modelo[0] == 'P' ? 0 : 1;
        Abre(tipo);
        if (c.inserida) {
            tela->Inserindo();
            for (int i = 0; i < c.passos; ++i) tela->Botao_Click(1);
            tela->Botao_Click(2);
            Nome((std::string("Nova fôrma ") + c.modelo).c_str());
        } else {
            const long long codigo = catalogo.Formas.at(c.modelo);
            for (int i = 0; i < 5 && p.ctx.Forma.CodigoPecaAtual != codigo; ++i) tela->Movimento_Click(2);
            ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, codigo);
            tela->Alterando();
        }
        ASSERT_TRUE(tela->Gravando(true));
        const long long codigo = p.ctx.Forma.CodigoPecaAtual;
        // The weight per metre over the length the sketch left, times that length.
        auto& f = p.ctx.Forma;
        double peso = 0;
        {
            const CalculoPreservado calculo(p.ctx);
            CalculoPesoPorCodigo(p.ctx, static_cast<std::int32_t>(codigo), tipo);
            peso = (tipo == 1 ? f.PesoMetroViga : f.PesoMetroPilar) * f.ComprimentoPeca / 100;
        }
        f.CodigoPecaAtual = static_cast<std::int32_t>(codigo);
        EXPECT_GT(peso, 0);
        EXPECT_EQ(Valor(codigo), peso);
        EXPECT_EQ(tela->TextoD(2), TextoInteiro(peso));
        const std::string guardado = Bytes(banco, codigo, false);
        tela.reset();

        Abre(tipo);
        for (int i = 0; i < 10 && p.ctx.Forma.CodigoPecaAtual != codigo; ++i) tela->Movimento_Click(2);
        ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, codigo);
        tela->Alterando();
        ASSERT_TRUE(tela->Gravando(true));
        EXPECT_EQ(Bytes(banco, codigo, false), guardado);
        tela.reset();
    }
}

// A V002's measures changed so that its taper point moves, stored with Gravar and no drawing in
// between: the Mara stored is the one the sketch of the stored beam works out, not the one the last
// sketch left in memory.
TEST_F(EdicaoElementos, AV002StoredWithoutARedrawKeepsTheMaraOfItsMeasures) {
    const long long codigo = catalogo.Formas.at("V002");
    auto maraGravada = [&] {
        return p.ctx.BancoDados->OpenSnapshot("SELECT Mara FROM Elementos WHERE CodigoPeca = ?", {codigo})
            ->Double("Mara");
    };
    // The sketch of the stored beam, as the editor draws it when it comes to it.
    auto maraDoEsboco = [&] {
        tela.reset();
        Abre(1);
        for (int i = 0; i < 5 && p.ctx.Forma.CodigoPecaAtual != codigo; ++i) tela->Movimento_Click(2);
        EXPECT_EQ(p.ctx.Forma.CodigoPecaAtual, codigo);
        return p.ctx.Forma.MaraPeca;
    };
    for (const char* medida : {"M04", "Hi1"}) {
        SCOPED_TRACE(medida);
        const double antes = maraDoEsboco();
        ASSERT_NE(antes, 0);
        tela->Alterando();
        if (std::string(medida) == "M04") {
            tela->CaixaP[4]->DefineValor(tela->CaixaP[4]->Valor() + 12);
        } else {
            // Section 6's flange depth, typed in its section box: the row takes it at once.
            tela->DefineTextoS(0, "S06");
            ASSERT_EQ(tela->TextoS(0), "S06");
            tela->CaixaS[5]->DefineValor(tela->CaixaS[5]->Valor() + 3);
        }
        ASSERT_TRUE(tela->Gravando(true));
        const double gravada = maraGravada();
        EXPECT_NE(gravada, antes);
        EXPECT_EQ(gravada, maraDoEsboco());
    }
}

// A V002 section edited on "Seções" and stored by Gravar or by Atualizar Desenho, under each
// dominant section: a box that takes a typed measure stores it; a measure the store sets from the
// dominant section (section 6's shape) or from section 6 (all of section 5) takes no typing, and the
// screen says where it is set. Sections 1, 4 and 6 may be edited, as the model gives them.
TEST_F(EdicaoElementos, AV002SectionBoxStoresWhatItTakes) {
    const long long codigo = catalogo.Formas.at("V002");
    p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = (NumeroSecao IN (1, 4, 6)) WHERE CodigoPeca = ?", {codigo});
    p.ReabreTabelas();
    auto linha = [&](int numero) { return MedidasGravadas(codigo, numero); };
    // The dominant section's b1..d4 for a double T and for a T.
    const std::array<double, 8> dominante[4] = {
        {}, {}, {5, 23.57, 0, 0, 2.84, 5.5, 0, 0}, {25, 24, 10, 9, 8, 1, 21, 0}};
    const std::string seguemT = "B2, Bw, Hi1, Hi2, Ang1, Ang2 e Ang3 seguem a Seção Dominante.";
    const std::string seguemDuploT = "Bw, Hi1, Hi2, Ang1, Ang2 e Ang3 seguem a Seção Dominante.";
    struct Caso {
        int tipo;
        const char* secao;
        const char* onde;
        std::array<bool, 9> digitavel;
    };
    const std::array<bool, 9> nenhuma{};
    const std::array<bool, 9> todas{true, true, true, true, true, true, true, true, true};
    const Caso casos[] = {
        {1, "S05", "Medidas iguais às da S06.", nenhuma},
        {1, "S06", "", todas},
        {2, "S05", "Medidas iguais às da S06.", nenhuma},
        {2, "S06", seguemDuploT.c_str(), {true, true, true, false, false, false, false, false, false}},
        {3, "S05", "Medidas iguais às da S06.", nenhuma},
        {3, "S06", seguemT.c_str(), {true, true, false, false, false, false, false, false, false}},
    };
    for (const Caso& c : casos)
        for (const bool redesenho : {false, true}) {
            SCOPED_TRACE(std::string(c.secao) + " type " + std::to_string(c.tipo) +
                         (redesenho ? ", Atualizar Desenho" : ", Gravar"));
            tela.reset();
            Abre(1);
            tela->show();
            for (int i = 0; i < 5 && p.ctx.Forma.CodigoPecaAtual != codigo; ++i) tela->Movimento_Click(2);
            ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, codigo);
            tela->Alterando();
            while (tela->FiguraSecaoVisivel() > c.tipo) tela->Butao_Clique(0);
            while (tela->FiguraSecaoVisivel() < c.tipo) tela->Butao_Clique(1);
            for (int i = 0; i < 8; ++i) tela->CaixaT[i]->DefineValor(dominante[c.tipo][static_cast<std::size_t>(i)]);
            tela->CaixaD[0]->DefineValor(150);
            // The sections as the dominant section shown makes them, before the one typed into.
            tela->Redesenha();
            tela->DefineTextoS(0, c.secao);
            ASSERT_EQ(tela->TextoS(0), c.secao);
            EXPECT_EQ(tela->RotSeguidas->text().toStdString(), c.onde);

            const auto [mostrados, tomados] = DigitaSecao(c.digitavel);
            if (redesenho) tela->Redesenha();
            else ASSERT_TRUE(tela->Gravando(true));

            const int numero = c.secao[2] - '0';
            const auto guardada = linha(numero);
            // What a box took is what its section keeps.
            for (std::size_t k = 0; k < 9; ++k)
                if (tomados[k]) EXPECT_EQ(guardada[k], mostrados[k]) << CamposMedidasSecao[k];
            // Section 5 is section 6 again.
            EXPECT_EQ(linha(5), linha(6));
            if (redesenho) {
                // The boxes show the section as stored.
                ASSERT_EQ(tela->TextoS(0), c.secao);
                for (std::size_t k = 0; k < 9; ++k)
                    EXPECT_EQ(tela->CaixaS[k + 1]->Valor(), guardada[k]) << CamposMedidasSecao[k];
                ASSERT_TRUE(tela->Gravando(true));
                EXPECT_EQ(linha(numero), guardada);
            }
        }
    tela.reset();
}

// A column's section 1 and a V003's section 4 edited on "Seções" and stored by Gravar or by Atualizar
// Desenho: the store makes the column's section 1 a rectangle, and gives a V003's section 4 the
// depth and width of its section 5 while M02 is 0. Those measures take no typing and the screen says
// so, following M02 as it is typed; every box that takes a measure stores it.
TEST_F(EdicaoElementos, AColumnAndAV003SectionBoxStoreWhatTheyTake) {
    const long long pilar = catalogo.Formas.at("P001"), viga = catalogo.Formas.at("V003");
    p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = (NumeroSecao = 1) WHERE CodigoPeca = ?", {pilar});
    p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = (NumeroSecao IN (1, 2, 4, 5, 9)) WHERE CodigoPeca = ?",
                              {viga});
    p.ReabreTabelas();
    const std::string seguemS05 = "H e B1 seguem a S05.";
    struct Caso {
        int tipo;
        long long codigo;
        int numero;
        const char* m02; // typed after a 0; none for a column
        const char* onde;
        std::array<bool, 9> digitavel;
    };
    const Caso casos[] = {
        {0, pilar, 1, nullptr, "B2, Bw, Hi1, Hi2, Ang1, Ang2 e Ang3 são nulos na S01 (seção retangular).",
         {true, true, false, false, false, false, false, false, false}},
        {1, viga, 4, "0", seguemS05.c_str(), {false, false, true, true, true, true, true, true, true}},
        {1, viga, 4, "80", "", {true, true, true, true, true, true, true, true, true}},
    };
    // M02 typed as the user does, then Tab: the section boxes follow it at once.
    auto digitaM02 = [&](const char* texto) {
        tela->Pasta->setCurrentIndex(0);
        CaixaEntrada& caixa = *tela->CaixaP[2];
        caixa.Edicao()->setFocus();
        caixa.Edicao()->selectAll();
        QTest::keyClicks(caixa.Edicao(), QString::fromLatin1(texto));
        QTest::keyClick(caixa.Edicao(), Qt::Key_Tab);
    };
    for (const Caso& c : casos)
        for (const bool redesenho : {false, true}) {
            const std::string secao = "S0" + std::to_string(c.numero);
            SCOPED_TRACE(secao + (c.m02 ? std::string(" M02 ") + c.m02 : std::string(" column")) +
                         (redesenho ? ", Atualizar Desenho" : ", Gravar"));
            tela.reset();
            Abre(c.tipo);
            tela->show();
            for (int i = 0; i < 10 && p.ctx.Forma.CodigoPecaAtual != c.codigo; ++i) tela->Movimento_Click(2);
            ASSERT_EQ(p.ctx.Forma.CodigoPecaAtual, c.codigo);
            tela->Alterando();
            tela->DefineTextoS(0, secao);
            ASSERT_EQ(tela->TextoS(0), secao);
            if (c.m02) {
                digitaM02("0");
                EXPECT_EQ(tela->RotSeguidas->text().toStdString(), seguemS05);
                EXPECT_FALSE(tela->CaixaS[1]->PermiteEdicao());
                digitaM02(c.m02);
            }
            EXPECT_EQ(tela->RotSeguidas->text().toStdString(), c.onde);

            const auto [mostrados, tomados] = DigitaSecao(c.digitavel);
            if (redesenho) tela->Redesenha();
            else ASSERT_TRUE(tela->Gravando(true));

            const auto guardada = MedidasGravadas(c.codigo, c.numero);
            // What a box took is what its section keeps.
            for (std::size_t k = 0; k < 9; ++k)
                if (tomados[k]) EXPECT_EQ(guardada[k], mostrados[k]) << CamposMedidasSecao[k];
            if (redesenho) {
                // The boxes show the section as stored.
                ASSERT_EQ(tela->TextoS(0), secao);
                for (std::size_t k = 0; k < 9; ++k)
                    EXPECT_EQ(tela->CaixaS[k + 1]->Valor(), guardada[k]) << CamposMedidasSecao[k];
                ASSERT_TRUE(tela->Gravando(true));
                EXPECT_EQ(MedidasGravadas(c.codigo, c.numero), guardada);
            }
        }
    tela.reset();
}

// The sections a model keeps for itself (worked out from the measures and the other sections) take
// no typing in any box, under a rectangular dominant section as under the model's own, and a store
// by Gravar or by Atualizar Desenho keeps them as the model works them out.
TEST_F(EdicaoElementos, AModelLockedSectionTakesNoTyping) {
    MexivelDosModelos();
    struct Caso {
        const char* modelo;
        int numero;
    };
    const Caso casos[] = {{"V001", 3}, {"V001", 4}, {"V001", 5}, {"V001", 6}, {"V002", 2}, {"V002", 3},
                          {"V002", 5}, {"V003", 3}, {"V003", 6}, {"V003", 7}, {"V003", 8}, {"P001", 2}};
    const std::array<bool, 9> nenhuma{};
    for (const Caso& c : casos)
        for (const int tipoSecao : {1, static_cast<int>(PadraoDoModelo(c.modelo)->TipoSecaoPeca)})
            for (const bool redesenho : {false, true}) {
                const std::string secao = "S0" + std::to_string(c.numero);
                SCOPED_TRACE(std::string(c.modelo) + " " + secao + " type " + std::to_string(tipoSecao) +
                             (redesenho ? ", Atualizar Desenho" : ", Gravar"));
                const long long codigo = catalogo.Formas.at(c.modelo);
                AlteraForma(c.modelo[0] == 'P' ? 0 : 1, codigo);
                // The dominant section the model proposes, in the shape of the model or a rectangle.
                Dominante(*tela, c.modelo);
                while (tela->FiguraSecaoVisivel() > tipoSecao) tela->Butao_Clique(0);
                while (tela->FiguraSecaoVisivel() < tipoSecao) tela->Butao_Clique(1);
                tela->CaixaD[0]->DefineValor(150);
                // The section as the model works it out, before it is typed into.
                tela->Redesenha();
                const auto antes = MedidasGravadas(codigo, c.numero);
                tela->DefineTextoS(0, secao);
                ASSERT_EQ(tela->TextoS(0), secao);
                EXPECT_FALSE(tela->Edicao->isChecked());
                DigitaSecao(nenhuma);
                if (redesenho) tela->Redesenha();
                else ASSERT_TRUE(tela->Gravando(true)) << (p.dialogos.Mostradas.empty() ? "" : p.dialogos.Mostradas.back().Texto);
                EXPECT_EQ(MedidasGravadas(codigo, c.numero), antes);
            }
    tela.reset();
}

// A section box that follows other measures shows what the store keeps as soon as they change, not
// what it held until Atualizar Desenho: after a section it follows is typed into, or a measure or
// the dominant section is typed. What it shows is the row as stored, and a redraw changes nothing of
// it.
TEST_F(EdicaoElementos, AFollowedSectionShowsWhatItFollowsAtOnce) {
    MexivelDosModelos();
    struct Caso {
        const char* nome;
        const char* modelo;
        const char* secao; // the section looked at
        std::function<void(TelaElementos&)> muda;
    };
    const Caso casos[] = {
        {"V002 S06 typed, S05 looked at", "V002", "S05",
         [](TelaElementos& t) {
             t.DefineTextoS(0, "S06");
             t.Pasta->setCurrentIndex(1);
             Digita(*t.CaixaS[1], QStringLiteral("41"));
             Digita(*t.CaixaS[2], QStringLiteral("23"));
             t.DefineTextoS(0, "S05");
         }},
        {"V002 dominant b4 typed", "V002", "S06",
         [](TelaElementos& t) {
             Dominante(t, "V002");
             while (t.FiguraSecaoVisivel() < 3) t.Butao_Clique(1);
             t.Pasta->setCurrentIndex(2);
             Digita(*t.CaixaT[3], QStringLiteral("7"));
         }},
        {"V003 M02 typed 0", "V003", "S04",
         [](TelaElementos& t) {
             t.Pasta->setCurrentIndex(0);
             Digita(*t.CaixaP[2], QStringLiteral("0"));
         }},
        {"V001 M03 typed", "V001", "S03",
         [](TelaElementos& t) {
             t.Pasta->setCurrentIndex(0);
             Digita(*t.CaixaP[3], QStringLiteral("400"));
         }},
        {"P001 S01 typed, S02 looked at", "P001", "S02",
         [](TelaElementos& t) {
             t.DefineTextoS(0, "S01");
             t.Pasta->setCurrentIndex(1);
             Digita(*t.CaixaS[1], QStringLiteral("38"));
             t.DefineTextoS(0, "S02");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long long codigo = catalogo.Formas.at(c.modelo);
        AlteraForma(c.modelo[0] == 'P' ? 0 : 1, codigo);
        tela->CaixaD[0]->DefineValor(150);
        tela->DefineTextoS(0, c.secao);
        const auto antes = Caixas();
        c.muda(*tela);
        ASSERT_EQ(tela->TextoS(0), c.secao);
        const int numero = c.secao[2] - '0';
        const auto vistos = Caixas();
        EXPECT_NE(vistos, antes);
        EXPECT_EQ(vistos, MedidasGravadas(codigo, numero));
        tela->Redesenha();
        ASSERT_EQ(tela->TextoS(0), c.secao);
        EXPECT_EQ(Caixas(), vistos);
        EXPECT_EQ(MedidasGravadas(codigo, numero), vistos);
        tela->Gravando(false);
    }
    tela.reset();
}

// A form-work name longer than its column (50 characters), typed or pasted into the name box of a new
// form-work: the box takes what the column holds, and Gravar stores it with no error box; no row is
// left without a name.
TEST_F(EdicaoElementos, ANameLongerThanItsColumnStopsAtWhatTheColumnHolds) {
    // 60 characters, accented ones among them: the column counts characters, not bytes.
    const QString longo = QStringLiteral("Viga de cobertura do galpão número três, lado da avenida sul");
    ASSERT_EQ(longo.size(), 60);
    const std::string cabe = longo.left(50).toStdString();
    for (const bool colado : {false, true}) {
        SCOPED_TRACE(colado ? "pasted" : "typed");
        tela.reset();
        Abre(1);
        tela->show();
        tela->Inserindo();
        tela->Botao_Click(2);
        const long long codigo = p.ctx.Forma.CodigoPecaAtual;
        QLineEdit& nome = *tela->CaixaP[0]->Edicao();
        nome.setFocus();
        nome.selectAll();
        if (colado) {
            QGuiApplication::clipboard()->setText(longo);
            nome.paste();
        } else {
            // Typed key by key, accented letters too (the test's own key table knows only ASCII).
            for (const QChar letra : longo)
                for (const auto tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent tecla(tipo, Qt::Key_unknown, Qt::NoModifier, QString(letra));
                    QApplication::sendEvent(&nome, &tecla);
                }
        }
        EXPECT_EQ(tela->TextoP(0), cabe);
        const auto mostradas = p.dialogos.Mostradas.size();
        ASSERT_TRUE(tela->Gravando(true));
        EXPECT_EQ(p.dialogos.Mostradas.size(), mostradas);
        EXPECT_EQ(p.ctx.BancoDados->OpenSnapshot("SELECT NomePeca FROM Elementos WHERE CodigoPeca = ?", {codigo})
                      ->Text("NomePeca"),
                  cabe);
        EXPECT_EQ(p.ctx.BancoDados->OpenSnapshot("SELECT COUNT(*) AS n FROM Elementos WHERE NomePeca IS NULL")
                      ->Long("n"),
                  0);
        p.ctx.BancoDados->Execute("DELETE FROM Elementos WHERE CodigoPeca = ?", {codigo});
    }
    tela.reset();
}

} // namespace
} // namespace vendrix
