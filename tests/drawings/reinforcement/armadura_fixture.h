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

// What the Parts fix of a beam drawing: the top of the column-end plumb line in the elevation
// (position 0), the form-work's slope, how far the top and bottom main bar details (the runs'
// templates) lie from the elevation, and how the runs' lines stack from them: without an overhang
// V001 and V002 put a top run of line 1 5 above its template and the next lines H apart.
struct ReferenciaViga {
    Ponto origem;
    double angulo = 0;
    double superior = 0, inferior = 0, afastamento = 0, passo = 0;
};
ReferenciaViga ReferenciaDaViga(Armadura& a);
// How far a run's detail lies from the elevation, by its face and line.
double DeslocamentoTrecho(const ReferenciaViga& r, bool negativa, std::int16_t linha);
// The position (cm along the rafter from the column end) of the plumb line through q, a point of a
// detail lying `dy` from the elevation.
double PosicaoDoPonto(const ReferenciaViga& r, Ponto q, double dy);

// A beam drawing of fixture calculation `calculo`: the beam current, spacing 12.1 at every station
// and no runs until a test writes its own.
class ArmaduraViga : public ::testing::Test {
protected:
    explicit ArmaduraViga(const char* calculo);
    PecaArmadura Peca(); // the beam's form-work as the dispatcher loads it
    Armadura a;
};

} // namespace vendrix::teste
