// What the result diagrams share while one of them is built: the station steps the dispatcher
// derives from the calculation, the ids of the support and arrow blocks of the drawing being built,
// and the panel controls a diagram reads and sets (scale slider, scale label). The symbol scale,
// the diagram flags and the scales are the program's drawing state.
#pragma once

#include "cadengine/cad_api.h"

#include <cstdint>
#include <string>

namespace vendrix {

struct BlocosDiagrama {
    std::int32_t Engaste = 0, Ponto = 0, Rotula = 0, Apoio = 0;
    std::int32_t FVEB = 0, FVDB = 0, FVEC = 0, FVDC = 0, FHD = 0, FHE = 0;
};

struct EstadoDiagramas {
    double AlturaCumeeira = 0;   // cm, the ridge above the column heads
    double SecanteInclinacao = 0;
    double PassoEstacaoViga = 0;  // cm, horizontal step between two rafter stations
    double PassoEstacaoPilar = 0; // cm, step between two column stations
    BlocosDiagrama Blocos;
};

// The scale controls of the result panel as the diagrams see them. The panel implements it; the
// default one (no panel) shows the value texts and keeps nothing.
class ControlesEscala {
public:
    virtual ~ControlesEscala() = default;
    // Shows or hides the scale label, the slider and the scale caption together.
    virtual void MostraAmplitude(bool visivel) { (void)visivel; }
    // Whether the label "Amplitude do Desenho" is shown: the value texts are written only then.
    virtual bool AmplitudeVisivel() const { return true; }
    virtual void DefineEscalaTudo(int maximo, int posicao) {
        (void)maximo;
        (void)posicao;
    }
    virtual void AtualizaEscalaTudo() {}
    // The caption of the scale label beside the slider.
    virtual void DefineEscalo(const std::string& texto) { (void)texto; }
};

} // namespace vendrix
