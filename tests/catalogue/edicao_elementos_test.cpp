// Insert, alteration, store and cancel on the form-work editor: what each writes and what a
// cancel or an unchanged store leaves.
#include "edicao_elementos.h"

#include <gtest/gtest.h>

namespace vendrix {
namespace {

namespace fs = std::filesystem;
using teste::EdicaoElementos;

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
