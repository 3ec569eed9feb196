// Ultimate-limit-state design of one reinforced-concrete section for a design normal force and moment:
// a uniform block of 0.8 x under 0.85 fcd, two steel layers at the cover depth, six design regions.
//
// A negative moment compresses the lower face. The section is then designed as if turned over: the
// block grows from the lower face and the lever arms are measured from it, so the steel found carries
// the load also for sections that are not symmetric about mid-height.
#pragma once

#include "data/geometria_secao.h"
#include "engine/dimensionamento_materiais.h"
#include "engine/dimensionar_secao_perfil.h"

namespace vendrix {

// Neutral-axis depth stored for a whole section in compression (region A) or in tension (region E).
inline constexpr double LinhaNeutraCompressaoTotal = 9.999999e+37;
inline constexpr double LinhaNeutraTracaoTotal = -9.999999e+37;

// Error raised when a neutral-axis search finds no root.
inline constexpr int ErroLinhaNeutra = 1001;

struct SolicitacaoSecao {
    double NormalReduzida = 0;  // nu = Nd / (TensaoConcreto Ac), compression positive
    double MomentoReduzido = 0; // mu = Md / (TensaoConcreto Ac H), Md >= 0
    bool MomentoPositivo = true;
    double Cobrimento = 0;      // cm, from each face to its steel layer
};

// The design of one section. The routines work on the values below, as the design of a section needs
// them one after the other; Dimensionar runs them all.
class DimensionamentoSecao {
public:
    DimensionamentoSecao(GeometriaSecaoDados& secao, const Materiais& materiais, const SolicitacaoSecao& solicitacao);

    // The whole design: geometry, limits, classification and the region's steel.
    void Dimensionar();

    // The section properties, the outline from the compressed face, delta, etaS, e1, e2, xiLim, xi23.
    void PreparaGeometria();
    // The block at LinhaNeutraRelativa (capped at 1.25): NormalConcreto, MomentoConcreto, the area.
    void ResultanteConcreto();
    void LimitesRegioes();
    void MomentoSemArmadura();
    void ClassificarRegiao();
    void ResolverRegiao();
    void DeformacoesAco();
    void ProcurarLinhaNeutraB(double alvo);
    void ProcurarLinhaNeutraD(double alvo);

    // Geometry, divided by H, measured from the compressed face.
    double Delta = 0, EtaS = 0, E1 = 0, E2 = 0;
    double LinhaNeutraLimite = 0, LinhaNeutra23 = 0;
    double AreaConcreto = 0; // Ac of the outline (cm2)

    double NormalLimite = 0, MomentoLimite = 0, MomentoSemAco = 0;
    double MomentoAB = 0, MomentoBC = 0, MomentoCD = 0, MomentoDE = 0;

    double LinhaNeutraRelativa = 0;
    double NormalConcreto = 0, MomentoConcreto = 0;
    double DeformacaoTracionada = 0, DeformacaoComprimida = 0;
    double TensaoTracionada = 0, TensaoComprimida = 0;
    double TaxaTracionada = 0, TaxaComprimida = 0;
    char RegiaoDimensionamento = 'O';
    double AsTracionada = 0, AsComprimida = 0;

    // Concrete-block evaluations of the last design (for benchmarks).
    int Avaliacoes = 0;

private:
    GeometriaSecaoDados& secao_;
    const Materiais& m_;
    SolicitacaoSecao s_;
    PerfilSecao perfil_;
};

struct ResultadoSecao {
    double AsTracionada = 0, AsComprimida = 0; // cm2, layer next to the tensioned / compressed face
    double LinhaNeutraRelativa = 0;
    char RegiaoDimensionamento = 'O';
};

// Designs `secao` (whose area, centroid and B2 it rewrites). Raises on a zero divisor (a section of
// height 0, a cover of half the height, a stress of 0) and, with ErroLinhaNeutra, when a search for
// the neutral axis finds no root.
ResultadoSecao DimensionarSecao(GeometriaSecaoDados& secao, const Materiais& materiais,
                                const SolicitacaoSecao& solicitacao);

} // namespace vendrix
