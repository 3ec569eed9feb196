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
    std::int16_t NumeroCorte = 0; // number of the last section-cut mark drawn
    std::string Mensagem;         // label of the last section-cut mark
};

} // namespace vendrix
