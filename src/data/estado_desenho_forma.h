// What the form-work sketches share while one of them is drawn and leave behind for their
// neighbours, beyond the drawing scratch, blocks and outlines of EstadoDesenho: the last block
// insert, the spacing and rib of the voided sections, the half span the V001 driver computes, the
// dimension points of the beam's side view and the number and label of the last section-cut mark.
// It lives in the program's drawing state; one sketch uses it at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vendrix {

struct EstadoDesenhoForma {
    std::int32_t UltimaInsercao = 0; // the insert of the last block made

    double EspacamentoPeca = 0; // recess spacing axis to axis, cm (0 unless the section type is 2)
    double NervuraPeca = 0;     // rib thickness between recesses, cm

    double MeioVao = 0; // half span between the outer column faces, cm
    // Points 1..6 that the beam side view leaves for the beam dimensions (index 0 unused).
    std::vector<double> PontoCotaX = std::vector<double>(7, 0.0), PontoCotaY = std::vector<double>(7, 0.0);
    // What the haunched beams' side view leaves for the top view, the dimensions and the marks:
    // elements 0..2 of the overhang's end corner, the overhang's root on the near plumb line and the
    // far plumb cut's lower corner; the far plumb cut's top (1) and bottom (2).
    std::vector<double> PontosCorteX = std::vector<double>(3, 0.0), PontosCorteY = std::vector<double>(3, 0.0);
    std::vector<double> SegmentoX = std::vector<double>(3, 0.0), SegmentoY = std::vector<double>(3, 0.0);
    // What the V002 side view leaves: its outline's vertices 1..8 (or 1..11 with the eave), the
    // marks' positions 1..6, the inner lines' ends 1..4 and the slope angle dimension's points 4..6.
    std::vector<double> ContornoX, ContornoY;
    std::vector<double> PosicoesCorte = std::vector<double>(7, 0.0);
    std::vector<double> AuxiliarX = std::vector<double>(5, 0.0), AuxiliarY = std::vector<double>(5, 0.0);
    std::vector<double> CotaAnguloX = std::vector<double>(7, 0.0), CotaAnguloY = std::vector<double>(7, 0.0);
    double ComprimentoInicial = 0;   // top face from the near plumb cut to above the seat's inner end, cm
    double ComprimentoProjetado = 0; // horizontal length of the beam's top face, cm
    // Scratch points: the top view leaves the seat zone's long edges in PontoY1 and PontoY2, the
    // dimensions then the overall dimension's far point in PontoX2, PontoY2.
    double PontoX1 = 0, PontoY1 = 0, PontoX2 = 0, PontoY2 = 0;
    std::int16_t NumeroCorte = 0; // number of the last section-cut mark drawn
    std::string Mensagem;         // label of the last section-cut mark
};

} // namespace vendrix
