#include "engine/resumo_esforcos.h"

#include "data/programa.h"

#include <cmath>

namespace vendrix {

namespace {

// The extremes of one member at one station.
struct Extremos {
    double Max = 0, NormalMax = 0, Min = 0, NormalMin = 0;
    std::int16_t OrigemMax = OrigemGravidade, OrigemMin = OrigemGravidade;

    // A later case replaces an extreme only when strictly beyond it: ties keep the earlier case.
    void Maximo(double momento, double normal, std::int16_t origem) {
        if (momento > Max) {
            Max = momento;
            NormalMax = normal;
            OrigemMax = origem;
        }
    }
    void Minimo(double momento, double normal, std::int16_t origem) {
        if (momento < Min) {
            Min = momento;
            NormalMin = normal;
            OrigemMin = origem;
        }
    }
    void Considera(double momento, double normal, std::int16_t origem) {
        Maximo(momento, normal, origem);
        Minimo(momento, normal, origem);
    }
};

} // namespace

void GravaResumo(Programa& ctx, AnalisePortico& a) {
    const auto& forma = ctx.Forma;
    auto& arq = a.Arquivos;

    // Each piece lifted as a beam on two supports at its ends under its own weight. The column
    // steps by PeDireito / 38 along its whole length and is written in reverse, so that read in
    // station order record k + 1 holds the moment at the point of analysis station k.
    const double comprimentoPilar = VerificaDivisor(forma.ComprimentoPilar, "o comprimento do pilar");
    const double comprimentoViga = VerificaDivisor(forma.ComprimentoViga, "o comprimento da viga");
    const double passoPilar = ctx.CalculoAtual.PeDireito / NumeroIntervalos;
    const double passoViga = forma.ComprimentoViga / NumeroIntervalos;
    arq.Manuseio.Aberto = true;
    for (int j = 0; j < NumeroEstacoes; ++j) {
        const double xc = j * passoPilar / comprimentoPilar;
        const double xr = j * passoViga / comprimentoViga;
        arq.Manuseio.Grava(NumeroEstacoes - j,
                           {(xc - xc * xc) * comprimentoPilar * comprimentoPilar * forma.PesoMetroPilar / 2,
                            (xr - xr * xr) * comprimentoViga * comprimentoViga * forma.PesoMetroViga / 2});
    }

    arq.Resumo.Aberto = arq.Esforcos.Aberto = true;
    const RegistroEstacao zero{};
    for (int k = 0; k < NumeroEstacoes; ++k) {
        Extremos pilar, viga;
        // A missing record of the analysis counts as zero; a missing right half (single-slope
        // structures) adds nothing.
        const auto mom = arq.Momentos.Le(k + 1).value_or(zero);
        const auto nor = arq.Normais.Le(k + 1).value_or(zero);
        const auto cor = arq.Cortantes.Le(k + 1).value_or(zero);
        pilar.Considera(mom.ValorPilar, nor.ValorPilar, OrigemGravidade);
        viga.Considera(mom.ValorViga, nor.ValorViga, OrigemGravidade);
        for (auto [registro, origem] : {std::pair{k + 1, OrigemVentoEsquerda},
                                         std::pair{k + RegistroMetadeDireita, OrigemVentoDireita}}) {
            const auto ventoMom = arq.VentoMomentos.Le(registro);
            if (!ventoMom) continue;
            const auto ventoNor = arq.VentoNormais.Le(registro).value_or(zero);
            pilar.Considera(ventoMom->ValorPilar, ventoNor.ValorPilar, origem);
            viga.Considera(ventoMom->ValorViga, ventoNor.ValorViga, origem);
        }
        const auto man = arq.Manuseio.Le(k + 1).value_or(zero);
        // Handling moments are never negative: the value bounds the maximum, its negation the minimum.
        pilar.Maximo(man.ValorPilar, 0, OrigemManuseio);
        pilar.Minimo(-man.ValorPilar, 0, OrigemManuseio);
        viga.Maximo(man.ValorViga, 0, OrigemManuseio);
        viga.Minimo(-man.ValorViga, 0, OrigemManuseio);

        RegistroResumo r;
        r.MomentoMaxPilar = pilar.Max;
        r.NormalMaxPilar = pilar.NormalMax;
        r.OrigemMaxPilar = pilar.OrigemMax;
        r.MomentoMinPilar = pilar.Min;
        r.NormalMinPilar = pilar.NormalMin;
        r.OrigemMinPilar = pilar.OrigemMin;
        r.MomentoMaxViga = viga.Max;
        r.NormalMaxViga = viga.NormalMax;
        r.OrigemMaxViga = viga.OrigemMax;
        r.MomentoMinViga = viga.Min;
        r.NormalMinViga = viga.NormalMin;
        r.OrigemMinViga = viga.OrigemMin;
        r.CortantePilar = std::abs(cor.ValorPilar);
        r.CortanteViga = std::abs(cor.ValorViga);
        arq.Resumo.Grava(k + 1, r);
        arq.Esforcos.Grava(k + 1, {mom.ValorPilar, mom.ValorViga, std::abs(cor.ValorPilar), std::abs(cor.ValorViga),
                                   nor.ValorPilar, nor.ValorViga});
    }
}

} // namespace vendrix
