// The calculation screen over a temporary program folder: a blank database with the column and beam
// form-works of the engine's fixture, recorded calls to the main window, recorded sounds, and helpers
// that fill the screen as a user would.
#pragma once

#include "input/tela_cargas.h"
#include "support/fixture_programa.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace vendrix::teste {

struct AmbienteGravado : AmbienteCargas {
    std::vector<int> Barras;
    std::vector<std::string> Status;
    std::vector<std::string> Posicoes;
    std::vector<bool> Secoes;
    std::vector<std::string> Menus;
    std::vector<int> Ajudas;
    void VerBarra(int b) override { Barras.push_back(b); }
    void MostraStatus(const std::string& t) override { Status.push_back(t); }
    void MostraPosicaoRegistro(const std::string& t) override { Posicoes.push_back(t); }
    void HabilitaSecoes(bool h) override { Secoes.push_back(h); }
    void MostraMenuContexto(const std::string& id) override { Menus.push_back(id); }
    void MostraAjuda(int n) override { Ajudas.push_back(n); }
};

struct SonsGravados : Sons {
    std::vector<int> Tocados;
    void TocaSom(int n) override { Tocados.push_back(n); }
};

class TelaTeste {
public:
    TelaTeste() : p("tela") {
        p.ctx.sons = &sons;
        auto& banco = *p.ctx.BancoDados;
        Pilar = FormaPilarP001().Nome;
        Viga = FormaVigaV001().Nome;
        Viga2 = FormaVigaV002().Nome;
        InsereFormaFixture(banco, FormaPilarP001());
        InsereFormaFixture(banco, FormaVigaV001());
        InsereFormaFixture(banco, FormaVigaV002());
        p.ReabreTabelas();
    }

    // Opens the screen as the main window does: shown, then loaded.
    TelaCargas& Abre() {
        tela = std::make_unique<TelaCargas>(p.ctx, &amb);
        tela->resize(tela->minimumSize());
        tela->show();
        tela->activateWindow();
        (void)QTest::qWaitForWindowActive(tela.get());
        tela->Carrega();
        atual = tela.get();
        return *tela;
    }

    CaixaEntrada& Caixa(int i) { return *atual->TextoC[i]; }
    void Texto(int i, const std::string& t) { Caixa(i).DefineTexto(QString::fromStdString(t)); }
    void Valor(int i, double v) { Caixa(i).DefineValor(v); }

    // Fills an insertion as the engine's fixture calculation of structure 0 on the P001 column and
    // V001 beam (the defaults stand for the rest).
    void PreencheComoFixture(const std::string& nome, const std::string& obra) {
        Texto(0, nome);
        Texto(1, obra);
        Texto(2, "10-05-2024");
        Texto(3, Pilar);
        Texto(4, Viga);
        Valor(5, 16);
        Valor(6, 6);
        Valor(7, 1);
        Valor(8, 5);
        Valor(11, 5);
        Valor(14, 25);
        Valor(20, 0);
        Valor(21, 200);
    }

    std::string Ultimo(const std::vector<std::string>& v) const { return v.empty() ? "" : v.back(); }
    std::vector<std::string> Titulos() const {
        std::vector<std::string> t;
        for (const auto& m : p.dialogos.Mostradas) t.push_back(m.Titulo);
        return t;
    }
    long long Linhas() { return p.ctx.BancoDados->Count("Calculos"); }
    bool TemFoco(int caixa) { return QApplication::focusWidget() == Caixa(caixa).Edicao(); }

    ProgramaFixture p;
    AmbienteGravado amb;
    SonsGravados sons;
    std::string Pilar, Viga, Viga2;
    std::unique_ptr<TelaCargas> tela;
    TelaCargas* atual = nullptr; // the screen the helpers fill
};

} // namespace vendrix::teste
