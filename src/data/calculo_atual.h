// The calculation being edited or calculated: one member per column of Calculos, plus the names of
// its column and beam form-works.
#pragma once

#include "base/numeros.h"

#include <cstdint>
#include <string>

namespace vendrix {

struct CalculoAtualDados {
    std::int32_t CodigoCalculo = 0;
    std::string Nome;
    std::string Obra;
    std::string Cadastro; // "dd-mm-yyyy", as the screen shows it (the column keeps "yyyy-mm-dd")
    std::int32_t CodigoPilar = 0;
    std::int32_t CodigoViga = 0;
    std::int16_t Estrutura = 0; // 0 with tie rod, 1 without, 2 lateral extension, 3 lateral shelter
    Booleano16 Rotulada = Falso;
    Booleano16 Beiral = Falso;
    double Vao = 0;           // m
    double PeDireito = 0;     // m
    double Engastamento = 0;  // m
    double Espacamento = 0;   // m
    double Fck = 0;           // MPa, as stored and typed, always; the design's kgf/cm2 is Materiais::Fck
    std::string Aco;
    double Ferro1 = 0, Ferro2 = 0, Estribo = 0; // mm
    double TiranteTensao = 0;  // MPa
    double TiranteQde = 0;
    double TiranteBitola = 0;  // mm
    double TiranteArea = 0;    // cm2
    double EspacoTerca = 0;    // m
    double PesoTerca = 0;      // kgf/m
    double PesoCobertura = 0;  // kgf/m2
    double CargaAcidental = 0; // kgf/m2
    double OutrasCargas = 0;   // kgf/m2
    double PesoProprioNoPortico = 0; // kgf/m
    double CargaNoDezavazAemAC = 0;  // kgf/m
    double CargaNoPorticoComAC = 0;  // kgf/m
    Booleano16 OpcaoParedes = Falso;
    double PressaoVento = 0; // kgf/m2
    double Inclinacao = 0;   // degrees
    double CoefParEsq = 0, CoefTa = 0, CoefTb = 0, CoefParDir = 0;
    double ModuloEc = 0, ModuloEs = 0; // MPa
    Booleano16 OpcaoFck = Falso;
    double GamaE = 0, GamaC = 0, GamaS = 0, GamaF = 0;
    std::int16_t Flecha = 0;
    double Cobrimento = 0; // cm

    std::string NomePilar; // NomePeca of the column form-work
    std::string NomeViga;  // NomePeca of the beam form-work
    std::string ModeloViga; // model code of the beam form-work ("V001", "V002", "V003")
};

} // namespace vendrix
