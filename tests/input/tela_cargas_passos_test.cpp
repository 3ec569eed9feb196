// A step of the calculation screen that fails after the row was read is told in the program's error
// box, never skipped in silence: the alteration's tools and the record counter of browsing.
#include "tela_teste.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// The main window's side, with one of its calls refusing.
struct AmbienteRecusa : AmbienteGravado {
    enum class Chamada { Nenhuma, BarraEdicao, Status, Secoes, Posicao };
    Chamada recusa = Chamada::Nenhuma;
    void Falha(Chamada c) const {
        if (c == recusa) throw std::runtime_error("janela principal recusou");
    }
    void VerBarra(int b) override {
        if (b == 2) Falha(Chamada::BarraEdicao);
        AmbienteGravado::VerBarra(b);
    }
    void MostraStatus(const std::string& t) override {
        Falha(Chamada::Status);
        AmbienteGravado::MostraStatus(t);
    }
    void HabilitaSecoes(bool h) override {
        Falha(Chamada::Secoes);
        AmbienteGravado::HabilitaSecoes(h);
    }
    void MostraPosicaoRegistro(const std::string& t) override {
        Falha(Chamada::Posicao);
        AmbienteGravado::MostraPosicaoRegistro(t);
    }
};

int BoxesDeErro(const TelaTeste& t) {
    int n = 0;
    for (const auto& m : t.p.dialogos.Mostradas)
        if (m.Titulo == "Tratamento de Erros" && m.Texto.find("janela principal recusou") != std::string::npos) ++n;
    return n;
}

} // namespace

TEST(TelaCargasPassos, PassoQueFalhaEDito) {
    using C = AmbienteRecusa::Chamada;
    struct Caso {
        C recusa;
        bool alterando; // the failure comes in the alteration's steps (else in browsing's)
    };
    const Caso casos[] = {{C::BarraEdicao, true}, {C::Status, true}, {C::Secoes, true}, {C::Posicao, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.recusa));
        TelaTeste t;
        for (int i = 1; i <= 2; ++i)
            InsereCalculoFixture(*t.p.ctx.BancoDados,
                                 CalculoFixture(0, false, t.Pilar, t.Viga, "Obra " + std::to_string(i)));
        t.p.ReabreTabelas();
        AmbienteRecusa amb;
        amb.recusa = c.alterando ? C::Nenhuma : c.recusa;
        TelaCargas tela(t.p.ctx, &amb);
        tela.show();
        tela.Carrega();
        if (c.alterando) {
            EXPECT_EQ(BoxesDeErro(t), 0);
            amb.recusa = c.recusa;
            EXPECT_TRUE(tela.Alterando());
            EXPECT_TRUE(EhVerdadeiro(t.p.ctx.EmAlteracao)) << "the alteration goes on";
        }
        EXPECT_GE(BoxesDeErro(t), 1);
    }
}
