// A section measure typed that leaves the section without area or centroid (a zero depth or width)
// is no program error: the row keeps its last sound values, the figure, the boxes and the properties
// show that section at every key, and the typing goes on. A form-work stored, or a redraw, that would
// leave a section the store refuses says so in words naming the section and the measure.
#include "edicao_elementos.h"

#include "cadengine/engine.h"
#include "data/propriedades_secao.h"

#include <gtest/gtest.h>

namespace vendrix {
namespace {

using teste::EdicaoElementos;

class SecaoSemArea : public EdicaoElementos {
protected:
    // Section 1 of the fixture's V003, editable, with `tipo` and the nine measures `m`.
    void DefineSecao1(int tipo, const std::array<double, 9>& m) {
        const long long codigo = catalogo.Formas.at("V003");
        std::vector<db::Value> valores = {static_cast<long long>(tipo)};
        for (double v : m) valores.emplace_back(v);
        valores.emplace_back(codigo);
        p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = 1, TipoSecao = ?, H = ?, B1 = ?, B2 = ?, Bw = ?, "
                                  "Hi1 = ?, Hi2 = ?, Ang1 = ?, Ang2 = ?, Ang3 = ? "
                                  "WHERE CodigoPeca = ? AND NumeroSecao = 1",
                                  valores);
        p.ReabreTabelas();
    }
    // No box of the program-error kind, nor any other, since `desde`.
    void SemCaixas(std::size_t desde, const std::string& onde) {
        for (std::size_t i = desde; i < p.dialogos.Mostradas.size(); ++i)
            ADD_FAILURE() << onde << ": " << p.dialogos.Mostradas[i].Titulo << " / " << p.dialogos.Mostradas[i].Texto;
    }
    // The outline of the section figure: its width and depth.
    std::pair<double, double> Contorno() {
        const auto& d = *cadengine::CurrentEngine().GetDrawing(p.ctx.Desenho.DesenhoSecao);
        for (const auto* e : d.ModelEntities())
            if (const auto* pl = e->As<cadengine::PolylineGeom>()) {
                double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
                for (const auto& v : pl->vertices) {
                    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                }
                return {x1 - x0, y1 - y0};
            }
        return {0, 0};
    }
    // The row, the boxes but `digitada`, the properties and the figure all describe the same section.
    void Concordam(long long codigo, int tipo, int digitada, const std::string& onde) {
        const auto linha = MedidasGravadas(codigo, 1);
        for (int i = 1; i <= 9; ++i) {
            if (i == digitada) continue;
            EXPECT_EQ(tela->CaixaS[static_cast<std::size_t>(i)]->Valor(), linha[static_cast<std::size_t>(i - 1)])
                << onde << " " << CamposMedidasSecao[static_cast<std::size_t>(i - 1)];
        }
        GeometriaSecaoDados s{};
        s.H = linha[0], s.B1 = linha[1], s.B2 = linha[2], s.Bw = linha[3], s.Hi1 = linha[4], s.Hi2 = linha[5];
        s.Ang1 = linha[6], s.Ang2 = linha[7], s.Ang3 = linha[8];
        ASSERT_FALSE(MedidaSemSecao(s, static_cast<std::int16_t>(tipo))) << onde << ": the row stays sound";
        DerivaAlturasMesa(s);
        PropriedadesSecao(s, static_cast<std::int16_t>(tipo));
        EXPECT_EQ(tela->TextoJ(0), TextoNumero(s.MomentoInercia)) << onde;
        EXPECT_EQ(tela->TextoJ(1), TextoNumero(s.AreaConcreto)) << onde;
        EXPECT_EQ(tela->TextoJ(2), TextoNumero(s.CentroGravidade)) << onde;
        const auto [largura, altura] = Contorno();
        EXPECT_NEAR(largura, linha[1], 1e-9) << onde << ": the figure's width is B1";
        EXPECT_NEAR(altura, linha[0], 1e-9) << onde << ": the figure's depth is H";
    }
};

// Each case types into one section box key by key; after every key no box of any kind, the typed
// text in its box, and the row, the other boxes, the properties and the figure agree. A text that
// leaves no section is said under the boxes and not stored; the last text, sound, is stored; a box
// left holding a refused text shows the row again.
TEST_F(SecaoSemArea, AZeroTypedIsNoProgramErrorAndEverythingShowsTheSameSection) {
    const std::array<double, 9> retangulo = {50, 20, 20, 20, 0, 0, 0, 0, 0};
    const std::array<double, 9> duploT = {50, 30, 0, 10, 8, 0, 20, 0, 0};
    const std::array<double, 9> secaoT = {60, 40, 24, 12, 8, 30, 45, 30, 80};
    struct Caso {
        const char* nome;
        int tipo;
        std::array<double, 9> medidas;
        int caixa;
        std::vector<std::pair<Qt::Key, const char*>> teclas; // a key, or text when the key is 0
        double final;                                         // the row's measure at the end
    };
    const Caso casos[] = {
        {"H 0, rectangle", 1, retangulo, 1, {{Qt::Key(0), "0"}}, 50},
        {"B1 0, rectangle", 1, retangulo, 2, {{Qt::Key(0), "0"}}, 20},
        {"Bw 0, double T", 2, duploT, 4, {{Qt::Key(0), "0"}}, 10},
        {"H 0, T", 3, secaoT, 1, {{Qt::Key(0), "0"}}, 60},
        {"0,5 key by key", 1, retangulo, 1, {{Qt::Key(0), "0"}, {Qt::Key(0), ","}, {Qt::Key(0), "5"}}, 0.5},
        {"the first digit of 50 deleted, then 4", 1, retangulo, 1,
         {{Qt::Key_Home, nullptr}, {Qt::Key_Delete, nullptr}, {Qt::Key(0), "4"}}, 40},
        {"emptied, then 45", 1, retangulo, 2, {{Qt::Key_Delete, nullptr}, {Qt::Key(0), "4"}, {Qt::Key(0), "5"}}, 45},
        // Parts that cross: flanges deeper than the depth leaves room for, a flange narrower than the web.
        {"Hi1 3 then 30 in a double T of H 50", 2, duploT, 5, {{Qt::Key(0), "3"}, {Qt::Key(0), "0"}}, 3},
        {"B1 5 in a double T of web 10", 2, duploT, 2, {{Qt::Key(0), "5"}}, 30},
    };
    const long long codigo = catalogo.Formas.at("V003");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DefineSecao1(c.tipo, c.medidas);
        AlteraForma(1, codigo);
        tela->Pasta->setCurrentIndex(1);
        tela->DefineTextoS(0, "S01");
        ASSERT_EQ(tela->TextoS(0), "S01");
        Concordam(codigo, c.tipo, 0, "shown");
        const std::size_t desde = p.dialogos.Mostradas.size();
        CaixaEntrada& caixa = *tela->CaixaS[static_cast<std::size_t>(c.caixa)];
        QLineEdit& edicao = *caixa.Edicao();
        edicao.setFocus();
        edicao.selectAll();
        for (const auto& [tecla, texto] : c.teclas) {
            const QString antes = edicao.text();
            const auto linhaAntes = MedidasGravadas(codigo, 1);
            if (texto) QTest::keyClicks(&edicao, QString::fromLatin1(texto));
            else QTest::keyClick(&edicao, tecla);
            const std::string onde = "after " + (texto ? std::string(texto) : std::to_string(tecla));
            SemCaixas(desde, onde);
            EXPECT_TRUE(edicao.hasFocus()) << onde;
            if (tecla != Qt::Key_Home) EXPECT_NE(edicao.text(), antes) << onde << ": the key reached the box";
            Concordam(codigo, c.tipo, c.caixa, onde);
            const auto v = ValorCaixa(edicao.text().toStdString());
            const bool tomada = v && MedidasGravadas(codigo, 1)[static_cast<std::size_t>(c.caixa - 1)] == *v;
            const std::string aviso = tela->RotRecusaSecao->text().toStdString();
            if (tomada) {
                EXPECT_EQ(aviso, "") << onde;
            } else {
                EXPECT_EQ(MedidasGravadas(codigo, 1), linhaAntes) << onde << ": the row keeps its values";
                EXPECT_NE(aviso.find("S01"), std::string::npos) << onde << ": " << aviso;
                EXPECT_NE(aviso.find(CamposMedidasSecao[static_cast<std::size_t>(c.caixa - 1)]), std::string::npos)
                    << onde << ": " << aviso;
            }
        }
        QTest::keyClick(&edicao, Qt::Key_Tab);
        SemCaixas(desde, "the box left");
        EXPECT_EQ(MedidasGravadas(codigo, 1)[static_cast<std::size_t>(c.caixa - 1)], c.final);
        Concordam(codigo, c.tipo, 0, "the box left");
        tela->Gravando(false);
        tela.reset();
    }
}

// A section stored without area (by an earlier program) is shown with no figure and no properties,
// without an error box, looked at or altered; it stops no edit of another section, but the store of
// the form-work names it; a sound measure typed into it is stored and drawn.
TEST_F(SecaoSemArea, ASectionStoredWithoutAreaIsShownWithoutFigureOrProperties) {
    const long long codigo = catalogo.Formas.at("V003");
    p.ctx.BancoDados->Execute("UPDATE Secoes SET Mexivel = 1 WHERE CodigoPeca = ? AND NumeroSecao = 4", {codigo});
    DefineSecao1(1, {0, 20, 20, 20, 0, 0, 0, 0, 0});
    AlteraForma(1, codigo);
    tela->Pasta->setCurrentIndex(1);
    const std::size_t desde = p.dialogos.Mostradas.size();
    tela->DefineTextoS(0, "S01");
    ASSERT_EQ(tela->TextoS(0), "S01");
    SemCaixas(desde, "shown");
    EXPECT_EQ(tela->CaixaS[1]->Valor(), 0);
    EXPECT_EQ(Contorno(), std::make_pair(0.0, 0.0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tela->TextoJ(i), "") << i;

    EXPECT_FALSE(tela->Gravando(true));
    ASSERT_EQ(p.dialogos.Mostradas.size(), desde + 1);
    EXPECT_NE(p.dialogos.Mostradas.back().Texto.find("S01 não teria área com H = 0"), std::string::npos)
        << p.dialogos.Mostradas.back().Texto;

    tela->DefineTextoS(0, "S04");
    Digita(*tela->CaixaS[5], QStringLiteral("3"));
    EXPECT_EQ(p.dialogos.Mostradas.size(), desde + 1);
    EXPECT_EQ(tela->RotRecusaSecao->text(), QString());
    EXPECT_EQ(MedidasGravadas(codigo, 4)[4], 3);

    tela->DefineTextoS(0, "S01");
    Digita(*tela->CaixaS[1], QStringLiteral("35"));
    EXPECT_EQ(p.dialogos.Mostradas.size(), desde + 1);
    EXPECT_EQ(MedidasGravadas(codigo, 1)[0], 35);
    Concordam(codigo, 1, 0, "typed");
    EXPECT_TRUE(tela->Gravando(true));
    tela.reset();
}

// A V002's section 4 typed so shallow that section 3, worked out from it, would have a negative
// depth: nothing is stored, section 4 included, no box is shown, and the line under the boxes names
// the section and the measure; the figure and the properties stay those of section 4 as stored.
TEST_F(SecaoSemArea, ATypedSectionThatLeavesAFollowingSectionWithoutDepthStoresNothing) {
    MexivelDosModelos();
    const long long codigo = catalogo.Formas.at("V002");
    AlteraForma(1, codigo);
    tela->Pasta->setCurrentIndex(1);
    tela->DefineTextoS(0, "S04");
    ASSERT_EQ(tela->TextoS(0), "S04");
    ASSERT_TRUE(tela->CaixaS[1]->PermiteEdicao());
    const auto s3 = MedidasGravadas(codigo, 3), s4 = MedidasGravadas(codigo, 4);
    const auto propriedades = std::array<std::string, 3>{tela->TextoJ(0), tela->TextoJ(1), tela->TextoJ(2)};
    const auto contorno = Contorno();
    const std::size_t desde = p.dialogos.Mostradas.size();
    QLineEdit& edicao = *tela->CaixaS[1]->Edicao();
    edicao.setFocus();
    edicao.selectAll();
    QTest::keyClicks(&edicao, QStringLiteral("1"));
    SemCaixas(desde, "typed");
    EXPECT_EQ(edicao.text(), QStringLiteral("1"));
    EXPECT_EQ(MedidasGravadas(codigo, 3), s3);
    EXPECT_EQ(MedidasGravadas(codigo, 4), s4);
    const std::string aviso = tela->RotRecusaSecao->text().toStdString();
    EXPECT_NE(aviso.find(" teria H = -"), std::string::npos) << aviso;
    EXPECT_NE(aviso.find("S04 gravada, com H = " + TextoNumero(s4[0])), std::string::npos) << aviso;
    if (const QByteArray pasta = qgetenv("VENDRIX_CAPTURAS"); !pasta.isEmpty()) {
        QApplication::processEvents();
        tela->grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/formas1_secao_recusada_v002.png"));
    }
    EXPECT_EQ((std::array<std::string, 3>{tela->TextoJ(0), tela->TextoJ(1), tela->TextoJ(2)}), propriedades);
    EXPECT_EQ(Contorno(), contorno);
    tela->Gravando(false);
    tela.reset();
}

// Gravar with a section box still holding a measure its section did not take: refused in words that
// name the section and the measure, nothing stored; once the box holds a sound measure, stored.
TEST_F(SecaoSemArea, AFormWorkStoredWithASectionLeftWithoutAreaIsRefusedInWords) {
    const long long codigo = catalogo.Formas.at("V003");
    DefineSecao1(1, {50, 20, 20, 20, 0, 0, 0, 0, 0});
    AlteraForma(1, codigo);
    tela->Pasta->setCurrentIndex(1);
    tela->DefineTextoS(0, "S01");
    QLineEdit& edicao = *tela->CaixaS[1]->Edicao();
    edicao.setFocus();
    edicao.selectAll();
    QTest::keyClicks(&edicao, QStringLiteral("0"));
    const std::size_t desde = p.dialogos.Mostradas.size();
    EXPECT_FALSE(tela->Gravando(true));
    ASSERT_EQ(p.dialogos.Mostradas.size(), desde + 1);
    const auto& m = p.dialogos.Mostradas.back();
    EXPECT_EQ(m.Titulo, "Valor inválido");
    EXPECT_NE(m.Texto.find("S01"), std::string::npos) << m.Texto;
    EXPECT_NE(m.Texto.find("H = 0"), std::string::npos) << m.Texto;
    EXPECT_TRUE(EhVerdadeiro(p.ctx.EmAlteracao));
    EXPECT_EQ(MedidasGravadas(codigo, 1)[0], 50);
    edicao.setFocus();
    edicao.selectAll();
    QTest::keyClicks(&edicao, QStringLiteral("45"));
    EXPECT_TRUE(tela->Gravando(true));
    EXPECT_EQ(MedidasGravadas(codigo, 1)[0], 45);
    tela.reset();
}

// A section whose parts cross, stored so by an older program, is refused at Gravar as one without
// area is, naming the measures that cross; nothing stored.
TEST_F(SecaoSemArea, AFormWorkStoredWithASectionWhosePartsCrossIsRefusedInWords) {
    const long long codigo = catalogo.Formas.at("V003");
    DefineSecao1(2, {50, 30, 0, 10, 30, 0, 20, 0, 0});
    AlteraForma(1, codigo);
    const auto antes = MedidasGravadas(codigo, 1);
    const std::size_t desde = p.dialogos.Mostradas.size();
    EXPECT_FALSE(tela->Gravando(true));
    ASSERT_EQ(p.dialogos.Mostradas.size(), desde + 1);
    const auto& m = p.dialogos.Mostradas.back();
    EXPECT_EQ(m.Titulo, "Valor inválido");
    EXPECT_NE(m.Texto.find("A seção S01 não teria área com Hi1 = 30 e H = 50."), std::string::npos) << m.Texto;
    EXPECT_TRUE(EhVerdadeiro(p.ctx.EmAlteracao));
    EXPECT_EQ(MedidasGravadas(codigo, 1), antes);
    tela->Gravando(false);
    tela.reset();
}

// A V002's dominant section chosen with the arrows as a double T, its boxes holding the T's measures
// (a flange narrower than the web): Atualizar Desenho and Gravar refuse in words that name a
// following section and its angle, store nothing, and no following section shows the angle.
TEST_F(SecaoSemArea, ADominantSectionGivingAFollowingSectionANegativeAngleIsRefused) {
    MexivelDosModelos();
    const long long codigo = catalogo.Formas.at("V002");
    AlteraForma(1, codigo);
    Dominante(*tela, "V002");
    while (tela->FiguraSecaoVisivel() < 3) tela->Butao_Clique(1);
    tela->CaixaD[0]->DefineValor(150);
    tela->Redesenha();
    const auto s5 = MedidasGravadas(codigo, 5), s6 = MedidasGravadas(codigo, 6);
    tela->Butao_Clique(0);
    ASSERT_EQ(tela->FiguraSecaoVisivel(), 2);
    for (const bool gravar : {false, true}) {
        SCOPED_TRACE(gravar ? "Gravar" : "Atualizar Desenho");
        const std::size_t desde = p.dialogos.Mostradas.size();
        if (gravar) EXPECT_FALSE(tela->Gravando(true));
        else tela->Redesenha();
        ASSERT_EQ(p.dialogos.Mostradas.size(), desde + 1);
        const auto& m = p.dialogos.Mostradas.back();
        EXPECT_EQ(m.Titulo, "Valor inválido");
        EXPECT_NE(m.Texto.find("S05"), std::string::npos) << m.Texto;
        EXPECT_NE(m.Texto.find("Ang1 = -86,42,"), std::string::npos) << m.Texto;
        EXPECT_NE(m.Texto.find("Tipo da Seção Dominante: Duplo T."), std::string::npos) << m.Texto;
        EXPECT_EQ(MedidasGravadas(codigo, 5), s5);
        EXPECT_EQ(MedidasGravadas(codigo, 6), s6);
        for (const char* secao : {"S05", "S06"}) {
            tela->DefineTextoS(0, secao);
            ASSERT_EQ(tela->TextoS(0), secao);
            for (std::size_t k = 0; k < 9; ++k) EXPECT_GE(tela->CaixaS[k + 1]->Valor(), 0) << secao << " " << k;
            EXPECT_EQ(Caixas(), MedidasGravadas(codigo, secao[2] - '0')) << secao;
        }
    }
    // The dominant section typed: as its boxes are left the following sections do not follow it
    // while it gives them the angle, said once, then follow it as soon as its web is narrower than
    // its flange and the row's (B1 20), which a web no wider than the row's flange needs.
    tela->Pasta->setCurrentIndex(2);
    std::size_t desde = p.dialogos.Mostradas.size();
    Digita(*tela->CaixaT[1], QStringLiteral("18"));
    ASSERT_EQ(p.dialogos.Mostradas.size(), desde + 1);
    EXPECT_NE(p.dialogos.Mostradas.back().Texto.find("S05 teria Ang1"), std::string::npos)
        << p.dialogos.Mostradas.back().Texto;
    Digita(*tela->CaixaT[5], QStringLiteral("2"));
    EXPECT_EQ(p.dialogos.Mostradas.size(), desde + 1) << "the same refusal is not said again";
    EXPECT_EQ(MedidasGravadas(codigo, 6), s6);
    desde = p.dialogos.Mostradas.size();
    Digita(*tela->CaixaT[0], QStringLiteral("14"));
    SemCaixas(desde, "a sound dominant section typed");
    EXPECT_NE(MedidasGravadas(codigo, 6), s6);
    // With a flange wider than the web the redraw stores the double T.
    desde = p.dialogos.Mostradas.size();
    tela->Redesenha();
    SemCaixas(desde, "a sound dominant section");
    EXPECT_EQ(MedidasGravadas(codigo, 5), MedidasGravadas(codigo, 6));
    EXPECT_NE(MedidasGravadas(codigo, 6), s6);
    EXPECT_TRUE(tela->Gravando(true));
    tela.reset();
}

} // namespace
} // namespace vendrix
