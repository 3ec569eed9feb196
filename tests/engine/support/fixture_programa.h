// A program over a temporary folder with a blank database, form-works of each model (with their
// sections and segments laid out as the form-work store lays them out) and a stored calculation of
// each structure type. Shared by the engine tests and benchmarks; it does not depend on GoogleTest.
#pragma once

#include "base/dialogos.h"
#include "base/progresso.h"
#include "data/calculo_atual.h"
#include "data/programa.h"
#include "support/programa_temporario.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vendrix::teste {

// A program folder under the temporary directory: Dados/Dezavaza.mdb blank, the six recordsets
// open, scripted dialogs and silent progress. The folder goes with the object.
class ProgramaFixture : public ProgramaTemporario {
public:
    explicit ProgramaFixture(const std::string& nome = "programa") : ProgramaTemporario("motor_" + nome) {
        ctx.progresso = &progresso;
    }
    std::string Arquivo(const std::string& nome) const { return ctx.PastaDados() + nome; }

    ProgressoNulo progresso;
};

struct SecaoFixture {
    std::int16_t Numero = 1, Tipo = 1;
    double H = 0, B1 = 0, B2 = 0, Bw = 0, Hi1 = 0, Hi2 = 0;
    double Ang1 = 90, Ang2 = 90, Ang3 = 90;
};

struct SegmentoFixture {
    double Inicio = 0, Fim = 0; // cm
    std::int16_t SecaoIni = 1, SecaoFim = 1;
};

struct FormaFixture {
    std::string Nome;
    std::int16_t TipoPeca = 0;
    std::string Modelo;                // model file name, "P001.vec"
    std::array<double, 19> M{};        // M[1]..M[18]
    std::vector<SecaoFixture> Secoes;  // rectangles (type 1)
    std::vector<SegmentoFixture> Segmentos;
};

// The slope of the fixture's form-works and calculations (degrees): 1 in 5.
inline constexpr double InclinacaoFixture = 11.3099;

// The form-works of the fixture: rectangular sections, segments computed from the measures by the
// rules of each model. Columns are 800 cm long; the beams reach a horizontal 8 m at their slope of
// 11.3099 degrees, so they fit a 16 m span. Given another slope (degrees), the same measures at it.
FormaFixture FormaPilarP001(double inclinacao = InclinacaoFixture);
FormaFixture FormaPilarP002(); // the level-top column, stored as "P001.vec" with M04 = 0
FormaFixture FormaVigaV001(double inclinacao = InclinacaoFixture);
FormaFixture FormaVigaV002(double inclinacao = InclinacaoFixture);
FormaFixture FormaVigaV003(double inclinacao = InclinacaoFixture);

// A rectangular section (type 1) of depth `h` and width `b`.
SecaoFixture SecaoRetangular(std::int16_t numero, double h, double b);

// The segments of a P001 column or a V001 beam from its measures (and, for the beam, the depth of
// section 2), as the form-work store lays them out.
void DispoeSegmentos(FormaFixture& f);

// Stores a form-work with its sections and segments; returns its CodigoPeca.
std::int32_t InsereFormaFixture(db::Database& banco, const FormaFixture& f);

// A calculation of the given structure type on the named form-works: span 16 m, column height 6 m,
// embedment 1 m, frames every 5 m, the Padrao defaults elsewhere, line loads as the calculation
// screen derives them. Fck is in MPa, as stored.
CalculoAtualDados CalculoFixture(std::int16_t estrutura, bool rotulada, const std::string& nomePilar,
                                 const std::string& nomeViga, const std::string& obra);

// Stores a calculation (codes of its form-works looked up by name and piece type); returns its
// CodigoCalculo.
std::int32_t InsereCalculoFixture(db::Database& banco, const CalculoAtualDados& c);

struct CatalogoFixture {
    std::map<std::string, std::int32_t> Formas;     // by model code: "P001", "P002", "V001", ...
    std::map<std::string, std::string> NomesFormas; // by model code
    // Calculations by key: "0" (tie rod, rigid ridge), "0R" (tie rod, hinged ridge), "1", "1R", "2", "3".
    std::map<std::string, std::int32_t> Calculos;
};

// Stores the five form-works and the six calculations (the lateral shelter with an 8 m span, the
// others 16 m), then reopens the recordsets. Each calculation passes both checks.
CatalogoFixture PreencheCatalogo(ProgramaFixture& p);

// Makes a stored calculation current as the calculation screen leaves it after showing it:
// positions TabCalculos on the row and fills CalculoAtual (Fck in MPa), ModeloViga,
// AnguloInclinacao, the tie-rod values, the piece lengths and weights (CarregaCalculo).
// CalculoEfetuado and ErroCalculo end False.
void TornaCorrente(ProgramaFixture& p, std::int32_t codigoCalculo);

// Marks the result files of the data folder as CalculoAtual's, as a run that ended well leaves them:
// Padrao names it, CalculoEfetuado is True there and in memory, and the database vouches for the
// files as they stand now.
void MarcaCalculado(ProgramaFixture& p);

} // namespace vendrix::teste
