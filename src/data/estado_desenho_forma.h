// What the form-work sketches share while one of them is drawn and leave behind for their
// neighbours: the vertex lists and handle list of the block being built, the pick targets of the
// views, the dimension points of the beam's side view, the values the sketch drivers compute for
// their views and the spacing and rib of the voided sections. One instance lives in the program
// context; one sketch uses it at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vendrix {

struct EstadoDesenhoForma {
    // The vertices of the next polyline, indexes 1..n (index 0 stays unused), in cm.
    std::vector<double> VerticeX, VerticeY;
    // Handles of the entities of the block being built, from index 1; QdeEntidades of them.
    std::vector<std::int32_t> EntidadesBloco = std::vector<std::int32_t>(1, 0);
    std::int32_t QdeEntidades = 0;
    bool CriarBlocos = false;
    std::int32_t UltimaInsercao = 0;           // the insert of the last block made
    std::int32_t BlocoPilar = 0, BlocoViga = 0; // ids of blocks "Pilar" and "Viga"
    // Inserts of the beam side and top views and of the column front and side views: what a click
    // on the main drawing compares with to start the section probe.
    std::int32_t ContornoViga = 0, ContornoVigaSuperior = 0, ContornoPilar = 0, ContornoPilarLateral = 0;

    // The column sketch in its compressed form with a break (the editor's picture) or at true length.
    bool PilarComCortes = true;

    double EspacamentoPeca = 0; // recess spacing axis to axis, cm (0 unless the section type is 2)
    double NervuraPeca = 0;     // rib thickness between recesses, cm

    double AnguloBeiral = 0;        // the eave's end face angle, radians
    double ComprimentoVariavel = 0; // length over which depth and width vary, cm
    double MeioVao = 0;             // half span between the outer column faces, cm
    std::int32_t ComprimentoTotalViga = 0; // beam length along its top face, whole cm
    // Points 1..6 that the beam side view leaves for the beam dimensions (index 0 unused).
    std::vector<double> PontoCotaX = std::vector<double>(7, 0.0), PontoCotaY = std::vector<double>(7, 0.0);
    double EixoVigaSuperior = 0; // ordinate of the beam top view's axis, read by the section probe
    std::int16_t NumeroCorte = 0; // number of the last section-cut mark drawn
    std::string Mensagem;         // label of the last section-cut mark
    // Tie-rod anchor on the left column of the frame sheet, cm.
    double PontoTiranteX = 0, PontoTiranteY = 0;
};

} // namespace vendrix
