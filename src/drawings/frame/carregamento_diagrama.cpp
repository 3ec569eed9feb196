// Rows of load arrows, one multiple insert per member, and the value of each load.
#include "drawings/frame/carregamento_diagrama.h"

#include "base/numeros.h"
#include "cad/estilos_desenho.h"
#include "data/programa.h"
#include "drawings/frame/bloco_diagrama.h"
#include "engine/cargas_portico.h"

#include <cmath>
#include <limits>

namespace vendrix {

namespace {

constexpr int kCorSeta = 184;

int ContagemArredondada(double x) {
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(ArredondaPar(x));
}

bool Finitos(std::initializer_list<double> valores) {
    for (double v : valores)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

int QuantidadeSetasViga(double anguloInclinacao) {
    // ((100 Vao - Vao) / 2 / c) / Vao, the span cancelling out.
    return ContagemArredondada(99.0 / 2 / std::cos(anguloInclinacao));
}

int QuantidadeSetasPilar(double vao, double peDireito) { return ContagemArredondada((100 * peDireito - vao) / vao); }

std::string TextoCarga(double carga) { return TextoNumero(carga) + " kgf/m."; }

void DefineBlocosVento(Programa& ctx, CadHandle h, BlocosDiagrama& blocos) {
    struct Seta {
        const char* nome;
        std::int32_t BlocosDiagrama::* id;
        // shaft and the two head strokes, as (x1, y1, x2, y2) before the shear
        double linhas[3][4];
        double cisalha[3][2]; // multiples of t added to x1 and x2
    };
    const Seta setas[] = {
        {"FVEB", &BlocosDiagrama::FVEB, {{0, 30, 0, 0}, {-2, 5, 0, 0}, {2, 5, 0, 0}}, {{30, 0}, {5, 0}, {5, 0}}},
        {"FVDB", &BlocosDiagrama::FVDB, {{0, 30, 0, 0}, {-2, 5, 0, 0}, {2, 5, 0, 0}}, {{-30, 0}, {-5, 0}, {-5, 0}}},
        {"FVEC", &BlocosDiagrama::FVEC, {{0, 0, 0, -30}, {0, 0, 2, -5}, {0, 0, -2, -5}}, {{0, -30}, {0, -5}, {0, -5}}},
        {"FVDC", &BlocosDiagrama::FVDC, {{0, 0, 0, -30}, {0, 0, -2, -5}, {0, 0, 2, -5}}, {{0, 30}, {0, 5}, {0, 5}}},
        {"FHD", &BlocosDiagrama::FHD, {{-30, 0, 0, 0}, {-5, 2, 0, 0}, {-5, -2, 0, 0}}, {{0, 0}, {0, 0}, {0, 0}}},
        {"FHE", &BlocosDiagrama::FHE, {{0, 0, 30, 0}, {5, 2, 0, 0}, {5, -2, 0, 0}}, {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Seta& s : setas) {
        MontaBloco b(h, ctx.Desenho);
        for (int i = 0; i < 3; ++i) {
            // The slope is taken afresh for every line, as the blocks follow the frame being shown.
            double t = std::tan(ctx.Forma.AnguloInclinacao);
            if (!std::isfinite(t)) t = 0;
            const auto& l = s.linhas[i];
            b.Linha(l[0] + s.cisalha[i][0] * t, l[1], l[2] + s.cisalha[i][1] * t, l[3], kCorSeta);
        }
        blocos.*s.id = b.Fecha(s.nome);
    }
}

void DesenhaCarregamento(Programa& ctx, CadHandle h, CadHandle janela, bool vento, const EstadoDiagramas& est) {
    CalculaCargasVento(ctx);
    DefinirCamada(5, h);
    const auto& c = ctx.CalculoAtual;
    const auto& cv = ctx.Calculo;
    const double a = ctx.Forma.AnguloInclinacao, t = std::tan(a), cs = std::cos(a), S = ctx.Desenho.EscalaSimbolos;
    const double vao = c.Vao, V = 100 * vao;
    const double A = t * vao, B = 5 / cs * S;
    const int N = QuantidadeSetasViga(a), M = QuantidadeSetasPilar(vao, c.PeDireito);
    const auto& bl = est.Blocos;

    auto linha = [&](std::int32_t bloco, double x, double y, double angulo, int colunas, int filas, double passoColuna,
                     double passoFila) {
        if (!Finitos({x, y, angulo, S, passoColuna, passoFila}) || colunas <= 0 || filas <= 0) return;
        ctx.Desenho.EntidadeCad = CadAddInsBlockM(h, bloco, x, y, 0, S, angulo, colunas, filas, passoColuna, passoFila);
    };
    auto texto = [&](double carga, double x, double y, double angulo) {
        if (!Finitos({x, y, angulo, vao})) return;
        ctx.Desenho.EntidadeCad = CadAddText2(h, TextoCarga(carga), x, y, 0, 1, vao, 1.0, angulo, 0.0);
    };
    const double yTextoViga = vao * t * 100 / 4;
    // Gravity loads are drawn downwards whatever their sign.
    auto vigaEsquerda = [&](double carga, bool sempreParaBaixo) {
        if (carga > 0 || sempreParaBaixo) {
            linha(bl.FVEB, vao, A + B, a, N, 1, vao, 0);
            texto(carga, V / 4, yTextoViga + 45 * S, a);
        } else if (carga < 0) {
            linha(bl.FVEC, vao, A - B, a, N, 1, vao, 0);
            texto(carga, V / 4, yTextoViga - vao - 40 * S, a);
        }
    };
    auto vigaDireita = [&](double carga, bool sempreParaBaixo) {
        if (carga > 0 || sempreParaBaixo) {
            linha(bl.FVDB, V - vao, A + B, -a, N, 1, -vao, 0);
            texto(carga, V * 3 / 4, yTextoViga + 45 * S, -a);
        } else if (carga < 0) {
            linha(bl.FVDC, V - vao, A - B, -a, N, 1, -vao, 0);
            texto(carga, V * 3 / 4, yTextoViga - vao - 40 * S, -a);
        }
    };
    const double yTextoPilar = -100 * c.PeDireito / 2;
    auto pilar = [&](double carga, bool direito) {
        if (carga == 0) return;
        texto(carga, direito ? V + vao + 40 * S : -vao - 35 * S, yTextoPilar, Pi / 2);
        const double x = carga > 0 ? (direito ? V + 35 * S : -5 * S) : (direito ? V + 5 * S : -35 * S);
        linha(carga > 0 ? bl.FHD : bl.FHE, x, -vao, 0, 1, M, 0, -vao);
    };

    if (c.Estrutura == 0 || c.Estrutura == 1) {
        if (vento) {
            vigaEsquerda(cv.CargaVentoTa, false);
            vigaDireita(cv.CargaVentoTb, false);
            pilar(cv.CargaVentoParEsq, false);
            pilar(cv.CargaVentoParDir, true);
        } else {
            vigaEsquerda(c.CargaNoPorticoComAC, true);
            vigaDireita(c.CargaNoPorticoComAC, true);
        }
    } else if (c.Estrutura == 2 || c.Estrutura == 3) {
        if (vento) {
            vigaEsquerda(cv.CargaVentoTa, false);
            pilar(cv.CargaVentoParEsq, false);
        } else {
            vigaEsquerda(c.CargaNoPorticoComAC, true);
        }
    }
    CadRegen(h);
    CadUpdate(h);
    CadExecute(h, janela, 102);
}

} // namespace vendrix
