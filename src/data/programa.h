// The program context: the open database and its long-lived recordsets, and the state that the
// subsystems share (the current calculation, the current piece and section, the calculation flags).
// The shell creates one at start-up; tests build one over a temporary program folder.
#pragma once

#include "base/contexto.h"
#include "base/numeros.h"
#include "data/calculo_atual.h"
#include "data/estado_desenho.h"
#include "data/estado_calculo.h"
#include "data/geometria_secao.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

// Widths B1 and depths H (cm) of the key sections of the current form-work, which the screen fills
// before a sketch and the sketches and the weighing read and rewrite.
struct DimensoesPecaDados {
    double B1Inicio = 0, B1Fim = 0, B1Referencia = 0;
    double HInicio = 0, HFim = 0, HReferencia = 0;
    double AlturaRebaixada = 0; // the V002 depth that the form-work store leaves
    double CotaTopo = 0;        // top face level of the V003 sketch
    double B1Apoio = 0;         // width at the support of the V003 sketch
    double CotaTopoViga = 0;    // top face level of the beam on the frame sheet
};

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
    DimensoesPecaDados DimensoesPeca;
    double PesoMetroPilar = 0, PesoMetroViga = 0; // kgf/m
    double ComprimentoPilar = 0, ComprimentoViga = 0; // m

    // Edit of a form-work on the form-work screen (insert or alteration in progress).
    std::int32_t NumeroRegistros = 0, PosicaoRegistro = 0;
    std::optional<db::Bookmark> MarcaRegistro;  // row current when the edit began
    std::string ChaveAnterior;                  // name box text when the alteration began
    std::vector<std::vector<db::Value>> CopiaSecoes; // Secoes rows of the altered form-work, all fields
    std::vector<db::Value> CopiaElemento;       // its Elementos row when the alteration began
    // The form-work the open insert or alteration acts on, and the screen's piece type it must be
    // of: the row the insert's model laid (0 until one is), or the row altered. Other steps move
    // CodigoPecaAtual as they go; the store and the cancel go by these alone.
    std::int32_t CodigoEditado = 0;
    std::int16_t TipoEditado = 0;
};

struct CacheSecoesPecas; // segments and sections of the calculation's pieces, see secao_posicao.h

struct Programa : ContextoBase {
    std::unique_ptr<db::Database> BancoDados;
    std::unique_ptr<db::Recordset> TabElementos, TabSecoes, TabSegmentos, TabFerragem, TabCalculos, TabPadrao;

    CalculoAtualDados CalculoAtual;
    Booleano16 CalculoEfetuado = Falso;
    Booleano16 ErroCalculo = Falso;
    std::int16_t CodigoErro = 0; // 1 short form-work, 2 tie rod, 3 deflection, 4 design failed
    std::int32_t Resposta = 0;
    Booleano16 DadosValidos = Verdadeiro; // outcome of the last validation of the open record screen

    Booleano16 EmInsercao = Falso, EmAlteracao = Falso;
    Booleano16 TelaElementos = Falso, TelaFerragem = Falso;

    EstadoForma Forma;
    EstadoCalculo Calculo;
    EstadoDesenho Desenho;
    // Last point computed by GiraPonto or IntersecaoRetas (cm).
    double PontoGiradoX = 0, PontoGiradoY = 0;
    // Filled by the section lookups; dropped by InvalidaCacheSecoes.
    std::shared_ptr<CacheSecoesPecas> CacheSecoes;

    std::string PastaDados() const { return CaminhoPrograma + "Dados/"; }
};

} // namespace vendrix
