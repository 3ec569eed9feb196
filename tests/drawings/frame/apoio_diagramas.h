// What the diagram tests share: calculated fixture calculations (one run each, kept for the whole
// test program), a drawing of their own, and the diagram's entities read back from the model.
#pragma once

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "data/programa.h"
#include "drawings/frame/estado_diagramas.h"
#include "engine/support/fixture_programa.h"
#include "support/comando_externo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vendrix::teste {

// The fixture calculation of that key ("0", "0R", "1", "1R", "2", "3"), current and calculated with
// the design steps. Shared: tests may change CalculoAtual only through a copy they restore.
ProgramaFixture& Calculado(const std::string& chave);

// Controls that remember what the diagrams set.
class ControlesGravados : public ControlesEscala {
public:
    void MostraAmplitude(bool v) override {
        visivel = v;
        mostras.push_back(v);
    }
    bool AmplitudeVisivel() const override { return visivel; }
    void DefineEscalaTudo(int maximo, int posicao) override {
        this->maximo = maximo;
        this->posicao = posicao;
        ++definicoes;
    }
    void AtualizaEscalaTudo() override { ++atualizacoes; }
    void DefineEscalo(const std::string& t) override { escalo = t; }

    bool visivel = true;
    std::vector<bool> mostras;
    int maximo = -1, posicao = -1, definicoes = 0, atualizacoes = 0;
    std::string escalo;
};

// Asks for one diagram (0 moment, 1 shear, 2 normal force, 3 deformation, 4 loads) of a load case on
// drawing `h`, the scales as the program starts with them; returns the drawing state.
EstadoDesenho& Pede(Programa& ctx, CadHandle h, int indiceDiagrama, bool vento);
// Index of a diagram's current scale in EscalaDiagramas.
inline std::size_t IndiceEscala(int indiceDiagrama) { return static_cast<std::size_t>(3 * indiceDiagrama); }

class DesenhoTeste : public ::testing::Test {
protected:
    cadengine::EngineScope scope;
    CadHandle h = CadCreate();
    CadHandle janela = 0;
    ControlesGravados controles;
    EstadoDiagramas est;
    cadengine::Drawing& D() { return *scope.engine().GetDrawing(h); }
    std::vector<cadengine::Entity*> Entidades() { return D().ModelEntities(); }
    // Lines without user data, polylines and texts: what a diagram routine adds to the frame.
    std::vector<cadengine::Entity*> EntidadesDiagrama();
    std::string Camada(const cadengine::Entity* e) const { return e->layer ? e->layer->name : ""; }
};

std::string Texto(const cadengine::Entity* e);

// Every entity of a drawing's model space as one line: kind, layer, points, text, insert angle.
std::vector<std::string> EntidadesEmTexto(cadengine::Drawing& d);

} // namespace vendrix::teste
