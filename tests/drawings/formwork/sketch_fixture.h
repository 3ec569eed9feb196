// A form-work sketch over a temporary program: the default form-work of a model stored with its
// sections, a screen fake holding its boxes, a drawing in an engine of the test's own, and helpers
// that read back what the sketch made (blocks, their entities, points).
#pragma once

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "data/programa_teste.h"
#include "drawings/formwork/contexto_desenho_forma.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vendrix::teste {

using cadengine::Entity;
using cadengine::EntityKind;

class Esboco {
public:
    Esboco();

    // Stores the default form-work of a model code and fills the boxes and the key-section sizes as
    // the form-work screen does before a sketch.
    std::int32_t Forma(const std::string& codigo);
    // Changes Secoes row `numero` of the current form-work.
    void MudaSecao(int numero, const std::function<void(db::Recordset&)>& muda);
    // DimensoesPeca from the rows 1 (start), 7 (end) and 2 (reference), as for a V001 beam.
    void DimensoesViga();

    cadengine::Drawing& D() const;
    const cadengine::Block* Bloco(const std::string& nome) const;
    // The entities of a block, in the order they were added; empty when there is no such block.
    std::vector<const Entity*> DoBloco(const std::string& nome) const;
    std::vector<const Entity*> Soltas() const; // model space, walk order

    ProgramaTeste t;
    cadengine::EngineScope motor;
    TelaFalsa tela;
    CadHandle desenho;
    ContextoDesenhoForma c;
};

const cadengine::PolylineGeom& Pl(const Entity* e);
const cadengine::LineGeom& Ln(const Entity* e);
int Conta(const std::vector<const Entity*>& v, EntityKind k);
// Each point near its expected (x, y), within tol.
void ExpectPoints(const std::vector<cadengine::Point>& got, std::initializer_list<std::pair<double, double>> esperado,
                  double tol);

} // namespace vendrix::teste
