// The form-work editor over the fixture catalogue with the model pictures the build draws in the
// program's Modelos folder, as the editing tests open it: helpers to reach a form-work, type into its
// boxes as the user does and read its stored rows.
#pragma once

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

namespace vendrix::teste {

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

} // namespace vendrix::teste
