// A reinforcement drawing over the engine tests' program: the catalogue of form-works and
// calculations, a calculation made current, result files written by the test (or by a real design
// run), and a drawing in an engine of the test's own, with helpers that read back what was drawn.
#pragma once

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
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
    // The reviewed listing of the drawing: one line per entity.
    std::string Listagem() const;

    ProgramaFixture p;
    CatalogoFixture cat;
    Programa& ctx;
    cadengine::EngineScope motor;
    CadHandle desenho;
};

const cadengine::PolylineGeom& Pl(const Entity* e);

} // namespace vendrix::teste
