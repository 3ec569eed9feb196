// The program context: the open database and its long-lived recordsets, and the state that the
// subsystems share (the current calculation, the current piece and section, the calculation flags).
// The shell creates one at start-up; tests build one over a temporary program folder.
#pragma once

#include "base/contexto.h"
#include "base/numeros.h"
#include "data/calculo_atual.h"
#include "data/estado_calculo.h"
#include "data/geometria_secao.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vendrix {

// State of the form-work model shared by the form-work screen, the drawings and the calculation.
struct EstadoForma {
    GeometriaSecaoDados GeometriaSecao;
    std::vector<double> MedidasPeca = std::vector<double>(19, 0.0); // index 1..18 (0 unused)
    std::int16_t TipoSecaoPeca = 1;
    double MaraPeca = 0;          // cm
    double AnguloInclinacao = 0;  // radians; last writer wins
    Booleano16 OpcaoTopoPilar = Falso;
    std::int32_t CodigoPecaAtual = 0;
    std::int16_t TipoPecaAtual = 0; // 0 column, 1 beam
    std::string ModeloAtual;
    double ComprimentoPeca = 0;    // cm
    double ComprimentoTrecho2 = 0; // cm
    std::string TextoPeca;         // "da viga" / "do pilar"
    std::vector<double> DimensoesPeca = std::vector<double>(16, 0.0);
    double PesoMetroPilar = 0, PesoMetroViga = 0; // kgf/m
    double ComprimentoPilar = 0, ComprimentoViga = 0; // m
};

struct Programa : ContextoBase {
    std::unique_ptr<db::Database> BancoDados;
    std::unique_ptr<db::Recordset> TabElementos, TabSecoes, TabSegmentos, TabFerragem, TabCalculos, TabPadrao;

    CalculoAtualDados CalculoAtual;
    Booleano16 CalculoEfetuado = Falso;
    Booleano16 ErroCalculo = Falso;
    std::int16_t CodigoErro = 0; // 1 short form-work, 2 tie rod, 3 deflection, 4 design failed
    std::int32_t Resposta = 0;

    Booleano16 EmInsercao = Falso, EmAlteracao = Falso;
    Booleano16 TelaElementos = Falso, TelaFerragem = Falso;

    EstadoForma Forma;
    EstadoCalculo Calculo;

    std::string PastaDados() const { return CaminhoPrograma + "Dados/"; }
};

} // namespace vendrix
