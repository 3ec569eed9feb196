// The design of one section: region limits, classification, neutral-axis searches and the steel areas.
#include "engine/dimensionar_secao.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/propriedades_secao.h"
#include "engine/dimensionar_secao_aco.h"

#include <cmath>

namespace vendrix {

namespace {

// 0.8 × 1.25 = 1: the block depth reaches the full height.
inline constexpr double LinhaNeutraMaxima = 1.25; // the block then covers the whole section
// The searches refine their step by ten at each overshoot; a root within the tolerance takes well
// under a hundred steps, so these bounds only stop a search that has no root.
inline constexpr int MaximoIteracoes = 1000;
inline constexpr double PassoMinimo = 1e-9;

// Raises the section design's own error code with the name of the search that failed.
[[noreturn]] void SemLinhaNeutra(const char* busca) {
    throw ErroExecucao(ErroLinhaNeutra, std::string("a linha neutra não foi encontrada (") + busca + ")");
}

// The centroid's height above the lower face, from the reference face each section type uses.
double CentroFaceInferior(const GeometriaSecaoDados& g) {
    return g.TipoSecao == 4 ? g.H - g.CentroGravidade : g.CentroGravidade;
}

} // namespace

// Keeps references to the section and materials, which must outlive the object, and a copy of the
// load.
DimensionamentoSecao::DimensionamentoSecao(GeometriaSecaoDados& secao, const Materiais& materiais,
                                           const SolicitacaoSecao& solicitacao)
    : secao_(secao), m_(materiais), s_(solicitacao) {}

void DimensionamentoSecao::PreparaGeometria() {
    PropriedadesSecao(secao_, secao_.TipoSecao);
    const double H = secao_.H;
    const double c = s_.Cobrimento;
    const double ycg = CentroFaceInferior(secao_);
    perfil_ = PerfilSecao::DaSecao(secao_);
    if (!s_.MomentoPositivo) perfil_ = perfil_.Espelhado();

    Delta = DivideVerificado(c, H);
    if (s_.MomentoPositivo) {
        EtaS = (H - ycg) / H;
        E1 = (ycg - c) / H;
        E2 = (H - ycg - c) / H;
    } else {
        EtaS = ycg / H;
        E1 = (H - ycg - c) / H;
        E2 = (ycg - c) / H;
    }
    // Concrete at 3.5 per mille with the tensioned layer at Eyd: for Eyd 2.07 and Delta 0.06,
    // xiLim = 0.94 × 3.5 / 5.57 ≈ 0.59. LinhaNeutra23 puts that layer at 10 per mille instead:
    // 0.94 × 3.5 / 13.5 ≈ 0.24.
    LinhaNeutraLimite = DivideVerificado((1 - Delta) * 3.5, m_.Eyd + 3.5);
    LinhaNeutra23 = (1 - Delta) * 3.5 / 13.5;
}

// The cap is written back into LinhaNeutraRelativa, so a search stepping past 1.25 then holds
// exactly LinhaNeutraMaxima, which its equality test relies on. NormalConcreto is the block area
// over Ac, and MomentoConcreto is that times the block centroid's depth over H.
void DimensionamentoSecao::ResultanteConcreto() {
    ++Avaliacoes;
    if (LinhaNeutraRelativa > LinhaNeutraMaxima) LinhaNeutraRelativa = LinhaNeutraMaxima;
    const double H = perfil_.Altura();
    const double y = 0.8 * LinhaNeutraRelativa * H;
    double acc = 0, momento = 0;
    perfil_.Bloco(y, acc, momento);
    AreaConcreto = perfil_.Area();
    secao_.AreaConcreto = AreaConcreto;
    NormalConcreto = DivideVerificado(acc, AreaConcreto);
    // An empty block would otherwise give 0 / 0.
    const double yc = acc == 0 ? 0.0 : momento / acc;
    MomentoConcreto = DivideVerificado(NormalConcreto * yc, H);
}

// Needs NormalLimite and MomentoLimite from the block at xiLim, which Dimensionar computes first.
void DimensionamentoSecao::LimitesRegioes() {
    const double nu = s_.NormalReduzida;
    MomentoAB = nu * E2 + Delta - EtaS;
    MomentoBC = NormalLimite * Delta + nu * E2 - MomentoLimite;
    MomentoCD = (1 - Delta) * NormalLimite - E1 * nu - MomentoLimite;
    MomentoDE = -E1 * nu;
}

// Marches xi up in steps of 0.1 until the residual nu - NormalConcreto changes sign, then steps
// back and divides the step by ten. For a rectangle with nu 0.4: xi = 0.5 gives a block 0.4 H deep
// with its centroid at 0.2 H, so MomentoConcreto is 0.08 and MomentoSemAco = 0.5 × 0.4 - 0.08 =
// 0.12.
void DimensionamentoSecao::MomentoSemArmadura() {
    const double nu = s_.NormalReduzida;
    // With no compression, or with more than the whole section carries, the concrete alone is
    // given no moment.
    if (nu <= 0 || nu >= 1) {
        MomentoSemAco = 0;
        return;
    }
    LinhaNeutraRelativa = 0;
    double passo = 0.1, r = nu, anterior = nu;
    int iteracoes = 0;
    while (std::fabs(r) >= m_.Tolerancia) {
        if (++iteracoes > MaximoIteracoes || passo < PassoMinimo) SemLinhaNeutra("concreto sem armadura");
        LinhaNeutraRelativa += passo;
        ResultanteConcreto();
        r = nu - NormalConcreto;
        if (r * anterior <= 0) {
            LinhaNeutraRelativa -= passo;
            ResultanteConcreto();
            r = nu - NormalConcreto;
            passo /= 10;
        }
        anterior = r;
    }
    MomentoSemAco = EtaS * NormalConcreto - MomentoConcreto;
}

// The nu > 1 and nu < 0 cases are tested before the moment without steel, and a nu equal to
// NormalLimite falls to region C.
void DimensionamentoSecao::ClassificarRegiao() {
    const double nu = s_.NormalReduzida, mu = s_.MomentoReduzido;
    char r;
    if (nu > 1) {
        r = mu >= MomentoBC ? 'C' : (mu > MomentoAB ? 'B' : 'A');
    } else if (nu < 0) {
        r = mu >= MomentoCD ? 'C' : (mu > MomentoDE ? 'D' : 'E');
    } else if (mu <= MomentoSemAco) {
        r = 'O';
        // Concrete alone suffices here, and ResolverRegiao then gives both rates 0.
        LinhaNeutraRelativa = 0;
    } else if (nu > NormalLimite) {
        r = mu < MomentoBC ? 'B' : 'C';
    } else if (nu < NormalLimite) {
        r = mu < MomentoCD ? 'D' : 'C';
    } else {
        r = 'C';
    }
    RegiaoDimensionamento = r;
}

// Strain compatibility with tension negative. Below xi23 the tensioned layer is pinned at 10 per
// mille; up to 1 the compressed face is at 3.5; beyond 1 the point at 3/7 of the height is at 2,
// hence 14 / (7 xi - 3).
void DimensionamentoSecao::DeformacoesAco() {
    const double xi = LinhaNeutraRelativa, d = 1 - Delta;
    if (xi < LinhaNeutra23) {
        DeformacaoTracionada = DivideVerificado(10 * (xi - d), d - xi);
        DeformacaoComprimida = DivideVerificado(10 * (xi - Delta), d - xi);
    } else if (xi <= 1) {
        DeformacaoTracionada = DivideVerificado(3.5 * (xi - d), xi);
        DeformacaoComprimida = DivideVerificado(3.5 * (xi - Delta), xi);
    } else {
        DeformacaoTracionada = DivideVerificado(14 * (xi - d), 7 * xi - 3);
        DeformacaoComprimida = DivideVerificado(14 * (xi - Delta), 7 * xi - 3);
    }
    TensaoTracionada = TensaoAco(DeformacaoTracionada, m_);
    TensaoComprimida = TensaoAco(DeformacaoComprimida, m_);
}

// f is the block's moment about the compressed layer. The search rises from 0 while f is below
// alvo; when it overshoots by more than the tolerance, it steps back and refines the step by ten.
void DimensionamentoSecao::ProcurarLinhaNeutraB(double alvo) {
    const double tol = m_.Tolerancia;
    LinhaNeutraRelativa = 0;
    double passo = 0.1;
    for (int iteracoes = 1;; ++iteracoes) {
        if (iteracoes > MaximoIteracoes || passo < PassoMinimo) SemLinhaNeutra("região B");
        LinhaNeutraRelativa += passo;
        if (LinhaNeutraRelativa > 100) {
            LinhaNeutraRelativa -= passo;
            passo /= 10;
            continue;
        }
        ResultanteConcreto();
        const double f = MomentoConcreto - Delta * NormalConcreto;
        if (f <= alvo - tol) {
            // The block already covers the whole section: no deeper axis can reach the target.
            if (LinhaNeutraRelativa == LinhaNeutraMaxima) SemLinhaNeutra("região B");
            continue;
        }
        if (f <= alvo + tol) return;
        LinhaNeutraRelativa -= passo;
        passo /= 10;
    }
}

void DimensionamentoSecao::ProcurarLinhaNeutraD(double alvo) {
    const double tol = m_.Tolerancia;
    // Starting at -0.1 makes the first evaluated depth 0.
    LinhaNeutraRelativa = -0.1;
    double passo = 0.1;
    for (int iteracoes = 1;; ++iteracoes) {
        if (iteracoes > MaximoIteracoes || passo < PassoMinimo) SemLinhaNeutra("região D");
        LinhaNeutraRelativa += passo;
        ResultanteConcreto();
        // Moment of the block about the tensioned layer.
        const double f = (1 - Delta) * NormalConcreto - MomentoConcreto;
        if (f < alvo - tol) {
            if (LinhaNeutraRelativa == LinhaNeutraMaxima) SemLinhaNeutra("região D");
            continue;
        }
        if (f <= alvo + tol) return;
        LinhaNeutraRelativa -= passo;
        passo /= 10;
    }
}

// Each region fixes the depth and the layer stresses. The two rates then follow from moments about
// the compressed layer (tensioned rate) and about the tensioned layer (compressed rate), with the
// lever arm 1 - 2 Delta between the layers.
void DimensionamentoSecao::ResolverRegiao() {
    const double nu = s_.NormalReduzida, mu = s_.MomentoReduzido;
    bool calculaTracionada = true, calculaComprimida = true;
    switch (RegiaoDimensionamento) {
    case 'O':
        TaxaTracionada = TaxaComprimida = 0;
        calculaTracionada = calculaComprimida = false;
        break;
    case 'A':
        // The whole section is at 2 per mille. The block covers Ac, so its reduced force is 1 and
        // its moment is EtaS.
        NormalConcreto = 1;
        MomentoConcreto = EtaS;
        LinhaNeutraRelativa = LinhaNeutraCompressaoTotal;
        TensaoTracionada = TensaoComprimida = m_.TensaoAco2;
        break;
    case 'B': {
        ProcurarLinhaNeutraB(nu * E2 - mu);
        const double xi = LinhaNeutraRelativa;
        DeformacaoComprimida = xi <= 1 ? DivideVerificado(3.5 * (xi - Delta), xi)
                                       : DivideVerificado(14 * (xi - Delta), 7 * xi - 3);
        TensaoComprimida = TensaoAco(DeformacaoComprimida, m_);
        TaxaTracionada = 0;
        calculaTracionada = false;
        break;
    }
    case 'C':
        NormalConcreto = NormalLimite;
        MomentoConcreto = MomentoLimite;
        LinhaNeutraRelativa = LinhaNeutraLimite;
        DeformacoesAco();
        break;
    case 'D': {
        ProcurarLinhaNeutraD(E1 * nu + mu);
        const double xi = LinhaNeutraRelativa;
        // Below xi23 the tensioned layer is at the 10 per mille limit; above it, its strain
        // follows from 3.5 at the compressed face.
        DeformacaoTracionada = xi < LinhaNeutra23 ? -10.0 : DivideVerificado(3.5 * (xi - 1 + Delta), xi);
        TensaoTracionada = TensaoAco(DeformacaoTracionada, m_);
        TaxaComprimida = 0;
        calculaComprimida = false;
        break;
    }
    case 'E':
        NormalConcreto = MomentoConcreto = 0;
        LinhaNeutraRelativa = LinhaNeutraTracaoTotal;
        // No concrete, and both layers are at the yield stress in tension.
        TensaoTracionada = TensaoComprimida = -m_.Fyd;
        break;
    }
    const double braco = 1 - 2 * Delta;
    if (calculaTracionada) {
        const double s1 = DivideVerificado(TensaoTracionada, m_.TensaoConcreto);
        TaxaTracionada = DivideVerificado(Delta * NormalConcreto + nu * E2 - mu - MomentoConcreto, braco * s1);
    }
    if (calculaComprimida) {
        const double s2 = DivideVerificado(TensaoComprimida, m_.TensaoConcreto);
        TaxaComprimida =
            DivideVerificado(E1 * nu + mu + MomentoConcreto - (1 - Delta) * NormalConcreto, braco * s2);
    }
    // Rates are relative to Ac with the stresses taken over TensaoConcreto, so multiplying by Ac
    // turns them into cm2.
    AsTracionada = AreaConcreto * TaxaTracionada;
    AsComprimida = AreaConcreto * TaxaComprimida;
}

// Order matters. The block at xiLim sets NormalLimite and MomentoLimite, which the region limits
// and the classification read. MomentoSemArmadura then overwrites LinhaNeutraRelativa before the
// region sets it again.
void DimensionamentoSecao::Dimensionar() {
    Avaliacoes = 0;
    PreparaGeometria();
    LinhaNeutraRelativa = LinhaNeutraLimite;
    ResultanteConcreto();
    NormalLimite = NormalConcreto;
    MomentoLimite = MomentoConcreto;
    LimitesRegioes();
    MomentoSemArmadura();
    ClassificarRegiao();
    ResolverRegiao();
}

// The designer rewrites the section, and only the two areas, the depth and the region are
// returned.
ResultadoSecao DimensionarSecao(GeometriaSecaoDados& secao, const Materiais& materiais,
                                const SolicitacaoSecao& solicitacao) {
    DimensionamentoSecao d(secao, materiais, solicitacao);
    d.Dimensionar();
    return {d.AsTracionada, d.AsComprimida, d.LinhaNeutraRelativa, d.RegiaoDimensionamento};
}

} // namespace vendrix
