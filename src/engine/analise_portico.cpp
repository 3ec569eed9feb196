#include "engine/analise_portico.h"

#include "base/erro.h"
#include "base/numeros.h"

#include <cmath>
#include <string>

namespace vendrix {

double DeterminanteTres(const MatrizFlexibilidade& m) {
    return m[1][2] * m[2][3] * m[3][1] + m[1][1] * m[2][2] * m[3][3] + m[1][3] * m[2][1] * m[3][2] -
           (m[1][2] * m[2][1] * m[3][3] + m[1][1] * m[2][3] * m[3][2] + m[1][3] * m[2][2] * m[3][1]);
}

double DeterminanteDois(const MatrizFlexibilidade& m) { return m[2][2] * m[1][1] - m[1][2] * m[2][1]; }

double PesoSimpson(int estacao) {
    if (estacao == 0 || estacao == NumeroIntervalos) return 1;
    return estacao % 2 == 1 ? 4 : 2;
}

double VerificaDivisor(double valor, const char* oQue) {
    if (valor == 0)
        throw ErroExecucao(NumeroErro::DivisaoPorZero,
                           std::string("Cálculo interrompido: ") + oQue + " é zero (divisão por zero).");
    if (!std::isfinite(valor))
        throw ErroExecucao(NumeroErro::EstouroCapacidade,
                           std::string("Cálculo interrompido: ") + oQue + " não é um número válido.");
    return valor;
}

Estacoes PreparaEstacoes(const DadosPortico& d) {
    Estacoes e;
    e.L = VerificaDivisor(d.Vao, "o vão do pórtico");
    e.h = VerificaDivisor(d.PeDireito, "o pé-direito do pilar");
    e.c = VerificaDivisor(std::cos(d.Angulo), "o cosseno da inclinação da viga");
    e.t = std::tan(d.Angulo);
    e.s = std::sin(d.Angulo);
    e.dx = (e.L / 2) / NumeroIntervalos;
    e.dy = e.h / NumeroIntervalos;
    e.f = e.t * e.L / 2;
    e.Ec = VerificaDivisor(d.ModuloEc * 100000, "o módulo de elasticidade do concreto");
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const double p = PesoSimpson(k);
        e.y[k] = k * e.dy;
        e.x[k] = k == 0 ? d.AbscissaEstacaoZero : k * e.dx;
        e.Y[k] = e.h + e.x[k] * e.t;
        const auto ic = VerificaDivisor(d.InerciaPilar[k], "o momento de inércia de uma seção do pilar");
        const auto ib = VerificaDivisor(d.InerciaViga[k], "o momento de inércia de uma seção da viga");
        e.pc[k] = p * InerciaReferencia / ic;
        e.pb[k] = p * InerciaReferencia / ib;
    }
    return e;
}

void Deslocamentos(const Estacoes& e, const ValoresEstacoes& mc, const ValoresEstacoes& mb, ValoresEstacoes& dc,
                   ValoresEstacoes& db) {
    const double escala = 100 / (e.Ec * InerciaReferencia); // m to cm
    for (int i = 0; i < NumeroEstacoes; ++i) {
        const double xi = i * e.dx, yi = i * e.dy;
        double sc1 = 0, sc2 = 0, sb2 = 0;
        for (int k = 0; k < NumeroEstacoes; ++k) {
            // Unit horizontal load at column station i.
            const double m1 = e.y[k] < yi ? -(yi - e.y[k]) : 0.0;
            // Unit load perpendicular to the rafter at rafter station i.
            const double m2Pilar = -((e.h - e.y[k] + xi * e.t) * e.s + xi * e.c);
            const double m2Viga = e.x[k] < xi ? -(xi - e.x[k]) / e.c : 0.0;
            sc1 += e.pc[k] * m1 * mc[k];
            sc2 += e.pc[k] * m2Pilar * mc[k];
            sb2 += e.pb[k] * m2Viga * mb[k];
        }
        dc[i] = ((sc1 * e.dy) / 3) * escala;
        db[i] = ((sb2 * (1 / e.c) * e.dx) / 3 + (sc2 * e.dy) / 3) * escala;
    }
}

void ResultadosAnalise::AbreArquivosAnalise() {
    for (auto* img : {&Momentos, &Cortantes, &Normais, &Deformacoes, &VentoMomentos, &VentoCortantes, &VentoNormais,
                      &VentoDeformacoes})
        img->Aberto = true;
    Tirante.Aberto = true;
}

namespace {
template <class R>
void GravaImagem(const ImagemArquivo<R>& img, const std::string& pasta, const char* nome) {
    if (img.Aberto) GravaArquivo(pasta + nome, img.Registros);
}
} // namespace

void GravaResultados(const ResultadosAnalise& r, const std::string& pasta) {
    GravaImagem(r.Momentos, pasta, ArquivoMomentos);
    GravaImagem(r.Cortantes, pasta, ArquivoCortantes);
    GravaImagem(r.Normais, pasta, ArquivoNormais);
    GravaImagem(r.Deformacoes, pasta, ArquivoDeformacoes);
    GravaImagem(r.VentoMomentos, pasta, ArquivoVentoMomentos);
    GravaImagem(r.VentoCortantes, pasta, ArquivoVentoCortantes);
    GravaImagem(r.VentoNormais, pasta, ArquivoVentoNormais);
    GravaImagem(r.VentoDeformacoes, pasta, ArquivoVentoDeformacoes);
    GravaImagem(r.Tirante, pasta, ArquivoTirante);
    GravaImagem(r.Manuseio, pasta, ArquivoManuseio);
    GravaImagem(r.Resumo, pasta, ArquivoResumo);
    GravaImagem(r.Esforcos, pasta, ArquivoEsforcos);
}

} // namespace vendrix
