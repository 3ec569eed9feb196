// The section boxes of the form-work editor: what a typed measure stores, the figure and the
// properties that follow it, the measures a section takes from elsewhere and the sections that
// follow the one typed into.
#include "edicao_elementos.h"

#include <gtest/gtest.h>

namespace vendrix {
namespace {

using teste::EdicaoElementos;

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

} // namespace
} // namespace vendrix
