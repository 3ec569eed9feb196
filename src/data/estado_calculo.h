// Values of the current calculation kept outside its Calculos columns: what showing it derives
// (steel strength, tie-rod resistance and area) and what its last run left (tie-rod force and
// safety coefficient, largest rafter deflection, the four wind line loads).
#pragma once

#include "base/numeros.h"
#include "data/arquivos_resultado.h"
#include "data/trava_dados.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

// A frame's slope as its stored rows give it: the beam form-work's key and name, its own slope (none
// for a model without one, or no such form-work) and the slope the calculation states, in degrees.
struct InclinacaoLida {
    std::int32_t CodigoViga = 0;
    std::string NomeViga;
    std::optional<double> Propria;
    double DoCalculo = 0;
    // The slope the frame takes: the form-work's own where it has one.
    double Graus() const { return Propria.value_or(DoCalculo); }
};

struct EstadoCalculo {
    std::int32_t UltimoCalculo = 0; // mirrors Padrao.UltimoCalculo
    // The design run has marked UltimoCalculo; the run's end stores it with CalculoEfetuado.
    bool UltimoCalculoPendente = false;
    double Fyk = 0;                 // kgf/cm2, from the strength class in Aco
    double ResistenciaTirante = 0;  // kgf
    double AreaTiranteM2 = 0;       // m2
    // The last weighing of the calculation's pieces failed: their weights are partial, and no
    // calculation runs until a weighing succeeds.
    bool PesoPecasFalhou = false;
    std::string MotivoPesoPecas; // why, as the weighing said it (naming the form-work)

    double ForcaTirante = 0;       // kgf, gravity case
    double CoeficienteTirante = 0; // ResistenciaTirante / ForcaTirante, 0 when the force rounds to 0 kgf
    double FlechaMaxima = 0;       // cm, largest rafter displacement of the gravity case

    // kgf/m, set by CalculaCargasVento.
    double CargaVentoTa = 0, CargaVentoTb = 0, CargaVentoParEsq = 0, CargaVentoParDir = 0;

    // The gauge change whose gauges the user has not yet kept ("Deseja gravar estas alterações?"):
    // its results, which the database does not vouch for meanwhile. Every withdrawal drops it.
    std::optional<ResultadosPendentes> MudancaBitolaPendente;
    // What the transaction under way vouches for (GravaResultadosGravados): its files are looked at
    // again once its commit has gone through.
    std::vector<ResultadosSincronizados> ConferirAposGravar;

    // A run is under way: the event pumping inside it must not start another one.
    bool EmAndamento = false;
    // The slope the run under way read from its stored rows, which its steps take without reading the
    // form-work again (FixaInclinacao); none outside a run or the load of a row.
    std::optional<InclinacaoLida> InclinacaoDaExecucao;
    // How long a run waits for the data folder held by a run of another process.
    std::chrono::milliseconds EsperaTrava = EsperaTravaPadrao;
};

// Marks a run under way for as long as it lasts, also when it ends by an error.
class MarcaEmAndamento {
public:
    explicit MarcaEmAndamento(EstadoCalculo& e) : e_(e) { e_.EmAndamento = true; }
    ~MarcaEmAndamento() { e_.EmAndamento = false; }
    MarcaEmAndamento(const MarcaEmAndamento&) = delete;
    MarcaEmAndamento& operator=(const MarcaEmAndamento&) = delete;

private:
    EstadoCalculo& e_;
};

} // namespace vendrix
