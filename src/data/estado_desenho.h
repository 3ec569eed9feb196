// The drawing state that the drawing routines, the drawing window, the result panel and the
// form-work editor share: the engine handles of the two canvases, the scratch of the routine being
// drawn, the blocks and outlines it leaves, the view options and the diagram flags and scales.
// Plain data, so headless drawing code and the screens read the same values.
#pragma once

#include "base/numeros.h"
#include "data/estado_desenho_forma.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vendrix {

// Index of each diagram's triple in EscalaDiagramas: current scale, slider maximum, slider step.
inline constexpr int EscalaFletor = 0, EscalaCortante = 3, EscalaNormal = 6, EscalaDeformacao = 9;
// The triples the program starts with.
inline constexpr std::array<double, 12> EscalaDiagramasIniciais{
    0.05, 100, 0.001, 0.07, 140, 0.001, 0.03, 70, 0.00085, 4.0, 20, 2.0};

struct EstadoDesenho {
    // The main canvas (the drawing window's, or the form-work editor's sketch) and the section canvas
    // of the form-work editor; 0 while no window holds them.
    std::int32_t DesenhoPrincipal = 0, JanelaDesenho = 0;
    std::int32_t DesenhoSecao = 0, JanelaSecao = 0;
    // The drawing that printing and the Save As act on (the one clicked or opened last); 0 none.
    std::int32_t DesenhoSelecionado = 0;

    // The drawing window is open; the status bar invites a gauge change; a drawing is the output in
    // front, so the print tool prints it.
    Booleano16 TelaDesenho = Falso;
    Booleano16 ModoMudaBitola = Falso;
    Booleano16 MostrandoDesenho = Falso;
    // A bar gauge was changed on a reinforcement drawing and not yet confirmed.
    Booleano16 BitolaAlterada = Falso;
    // The form-work editor's section boxes are being filled by the probe; its marker is shown.
    Booleano16 PreenchendoSecao = Falso;
    Booleano16 MarcadorSecaoVisivel = Falso;
    // The probe's two marker lines on the sketch while MarcadorSecaoVisivel.
    std::int32_t MarcadorSecao1 = 0, MarcadorSecao2 = 0;

    // Scratch of the drawing routines: the vertices of the next polyline or line, the entities
    // gathered for the block being built (indexed from 1) and the last handle an engine call returned.
    std::vector<double> VerticeX, VerticeY;
    std::vector<std::int32_t> EntidadesBloco = std::vector<std::int32_t>(1, 0);
    std::int32_t QdeEntidades = 0;
    std::int32_t EntidadeCad = 0;
    std::int32_t EntidadeCorrente = 0;
    // The part drawings gather their entities into a named block.
    Booleano16 CriarBlocos = Falso;
    // Identifier of the text style "Texto" of the last restyle.
    std::int32_t EstiloTexto = 0;

    // View options of the form-work sketch.
    Booleano16 PilarComCortes = Verdadeiro;
    Booleano16 VigaRotacionada = Falso;

    // What the part drawings leave for their callers: the blocks "Pilar" and "Viga", the outlines of
    // the sketch's views, the tie rod's left end and the drawn beam's length (cm).
    std::int32_t BlocoPilar = 0, BlocoViga = 0;
    std::int32_t ContornoViga = 0, ContornoVigaSuperior = 0, ContornoPilar = 0, ContornoPilarLateral = 0;
    double PontoTiranteX = 0, PontoTiranteY = 0;
    std::int32_t ComprimentoVigaDesenho = 0; // along the beam's top face, whole cm
    double ComprimentoForma = 0;  // cm, the length over which depth and width vary (M02 + M03 + M04 of V001)
    double AnguloSecundario = 0;  // radians, the angle of the beam's eave end face
    // radians, the slope the last form-work drawing drew its piece at. The drawings keep their own
    // copy: the slope they work with in the program context is given back when they end, and what
    // turns or probes a drawn sketch afterwards follows this one.
    double InclinacaoDesenho = 0;
    double EixoVigaSuperior = 0;  // cm
    // What the form-work sketches share besides.
    EstadoDesenhoForma Forma;

    // The diagram shown in the diagram view, and the wind case.
    Booleano16 MostraCarregamento = Falso, MostraNormal = Falso, MostraCortante = Falso, MostraFletor = Falso,
               MostraDeformacao = Falso, MostraVento = Falso;
    // Current scale, slider maximum and slider step of the moment, shear, normal-force and
    // deformation diagrams, in that order (see EscalaFletor ...). Kept for the whole run.
    std::array<double, 12> EscalaDiagramas = EscalaDiagramasIniciais;
    // Size unit of the diagram symbols (Vao / 10).
    double EscalaSimbolos = 0;
};

} // namespace vendrix
