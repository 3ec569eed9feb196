// A reinforcement drawing over the engine tests' program: the catalogue of form-works and
// calculations, a calculation made current, result files written by the test (marked as its
// results) or by a real design run, and a drawing in an engine of the test's own, with helpers that read back what was drawn.
#pragma once

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "drawings/reinforcement/contexto_armadura.h"
#include "engine/registros_projeto.h"
#include "engine/support/fixture_programa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vendrix::teste {

using cadengine::Entity;
using cadengine::EntityKind;

class Armadura {
public:
    explicit Armadura(const char* calculo = "0");

    // gal_calculo.dad with the same stirrup spacing at every station, column and beam halves.
    void GravaCalculo(double espacamentoPilar, double espacamentoViga);
    // ... with the beam's spacing station by station (39 values).
    void GravaCalculo(double espacamentoPilar, const std::vector<double>& espacamentosViga);
    void GravaTrechos(const std::vector<RegistroArmadura>& registros);
    // Runs the design and bar layout of the current calculation.
    void Calcula();
    // The drawing of piece `tipo` (0 column, 1 beam) on the test's drawing.
    bool Desenha(std::int16_t tipo);

    cadengine::Drawing& D() const;
    std::vector<const Entity*> Entidades() const; // model space, walk order
    std::vector<const Entity*> Barras(std::int32_t tipo) const;
    std::vector<std::string> Textos() const;
    const cadengine::TextGeom* Texto(const std::string& texto) const; // the first with this text
    bool TemTexto(const std::string& texto) const;
    int Cotas() const;
    // The reviewed listing of the drawing: one line per entity.
    std::string Listagem() const;

    ProgramaFixture p;
    CatalogoFixture cat;
    Programa& ctx;
    cadengine::EngineScope motor;
    CadHandle desenho;
};

const cadengine::PolylineGeom& Pl(const Entity* e);

// A beam drawing of fixture calculation `calculo`: the beam current, spacing 12.1 at every station
// and no runs until a test writes its own.
class ArmaduraViga : public ::testing::Test {
protected:
    explicit ArmaduraViga(const char* calculo);
    PecaArmadura Peca(); // the beam's form-work as the dispatcher loads it
    Armadura a;
};

} // namespace vendrix::teste
