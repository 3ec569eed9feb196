// The force-method analysis shared by every frame solver: the frame's data, the 39 stations of the
// column and the rafter with their Simpson weights and second moments of area, the flexibility
// matrix and its determinants, the unit-load deflection pass, and the images of the result files
// that the solvers fill before anything is written to disk.
#pragma once

#include "engine/registros_resultado.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

inline constexpr int NumeroIntervalos = 38;
inline constexpr int NumeroEstacoes = 39;
// Station k of the right half of the two-slope sheds' wind files is record k + 40.
inline constexpr int RegistroMetadeDireita = 40;
// Second moment of area of a 25 x 35 cm rectangle (m4), the reference stiffness of the analysis.
inline constexpr double InerciaReferencia = 0.25 * 0.35 * 0.35 * 0.35 / 12;

using ValoresEstacoes = std::array<double, NumeroEstacoes>;

// Element (i, 0) holds the load term of redundant i, elements (i, j) with i, j >= 1 the
// flexibilities; row and column 0 are otherwise unused.
using MatrizFlexibilidade = std::array<std::array<double, 4>, 4>;

// Rule of Sarrus over rows and columns 1..3.
double DeterminanteTres(const MatrizFlexibilidade& m);
// (2,2)(1,1) - (1,2)(2,1).
double DeterminanteDois(const MatrizFlexibilidade& m);
// Simpson weight of station `estacao` (0..38): 1 at the ends, 4 at odd, 2 at even stations.
double PesoSimpson(int estacao);

// What a solver reads of the calculation. Lengths in m, moduli in MPa, second moments of area in m4.
struct DadosPortico {
    double Vao = 0;             // L
    double PeDireito = 0;       // h, column height of the model
    double Angulo = 0;          // rafter slope, rad
    double ModuloEc = 0, ModuloEs = 0;
    double AreaTiranteM2 = 0;
    std::int32_t CodigoCalculo = 0;
    ValoresEstacoes InerciaPilar{}; // at station k of the column
    ValoresEstacoes InerciaViga{};  // at station k of the rafter
    // Horizontal position of rafter station 0: 0, or where the first segment of a haunched rafter
    // ("V002", "V003") ends.
    double AbscissaEstacaoZero = 0;
};

// The station set-up every solver starts from.
struct Estacoes {
    double t = 0, c = 0, s = 0; // tan, cos, sin of the slope
    double dx = 0, dy = 0;      // horizontal step of the rafter, step of the column
    double f = 0;               // rise of the ridge (two slopes) or of the rafter's far end
    double Ec = 0;              // kgf/m2
    double L = 0, h = 0;
    ValoresEstacoes y{}, x{}, Y{}; // column height; rafter horizontal position and height
    ValoresEstacoes pc{}, pb{};    // Simpson weight x Iref / I, column and rafter
};

// Checks the divisors the analysis relies on (span, column height, cos of the slope, Ec, every
// second moment of area) and sets up the stations. A zero or non-finite divisor raises an error
// that names it.
Estacoes PreparaEstacoes(const DadosPortico& d);

// Raises a clear error when `valor` is zero (11) or not a finite number (6); returns it otherwise.
double VerificaDivisor(double valor, const char* oQue);

// Final forces and displacements of one member at its 39 stations: moments (kgf.m), shears and
// normal forces (kgf, tension positive) and displacements (cm).
struct EsforcosMembro {
    ValoresEstacoes Momento{}, Cortante{}, Normal{}, Deslocamento{};
};

struct ResultadoSolver {
    EsforcosMembro Pilar, Viga;
    std::array<double, 4> X{}; // redundants X1..X3 (X[0] unused)
    MatrizFlexibilidade Matriz{};
};

// Unit-load deflections from the final moments: the horizontal displacement of each column station
// and the displacement of each rafter station perpendicular to the rafter, on the member chain
// fixed at the column base and free at the rafter's far end.
void Deslocamentos(const Estacoes& e, const ValoresEstacoes& momentoPilar, const ValoresEstacoes& momentoViga,
                   ValoresEstacoes& deslocamentoPilar, ValoresEstacoes& deslocamentoViga);

// A result file kept in memory: opened or not, and its records (record n at index n - 1). Writing
// past the end fills the gap with zero records, as the file would.
template <class R>
struct ImagemArquivo {
    bool Aberto = false;
    std::vector<R> Registros;

    void Grava(int numero, const R& r) {
        Aberto = true;
        if (static_cast<int>(Registros.size()) < numero) Registros.resize(static_cast<std::size_t>(numero));
        Registros[static_cast<std::size_t>(numero - 1)] = r;
    }
    std::optional<R> Le(int numero) const {
        if (numero < 1 || numero > static_cast<int>(Registros.size())) return std::nullopt;
        return Registros[static_cast<std::size_t>(numero - 1)];
    }
};

// The result files of the analysis and the envelopes, as the run builds them.
struct ResultadosAnalise {
    ImagemArquivo<RegistroEstacao> Momentos, Cortantes, Normais, Deformacoes;
    ImagemArquivo<RegistroEstacao> VentoMomentos, VentoCortantes, VentoNormais, VentoDeformacoes;
    ImagemArquivo<RegistroTirante> Tirante;
    ImagemArquivo<RegistroEstacao> Manuseio;
    ImagemArquivo<RegistroResumo> Resumo;
    ImagemArquivo<RegistroEsforcos> Esforcos;

    // A solver opens the nine files of the analysis, creating the missing ones.
    void AbreArquivosAnalise();
};

// Writes every opened image to its file in `pastaDados` (a file opened but never written stays
// empty).
void GravaResultados(const ResultadosAnalise& r, const std::string& pastaDados);

// One analysis of a calculation: its data, the files it fills and the tie-rod record, which keeps
// its values from the wind run to the gravity run.
struct AnalisePortico {
    DadosPortico Dados;
    ResultadosAnalise Arquivos;
    RegistroTirante Tirante;
};

} // namespace vendrix
