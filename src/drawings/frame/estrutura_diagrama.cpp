// The frame's axes and its support symbols.
#include "drawings/frame/estrutura_diagrama.h"

#include "base/numeros.h"
#include "cad/estilos_desenho.h"
#include "data/programa.h"
#include "data/vao_forma_viga.h"
#include "drawings/frame/bloco_diagrama.h"

#include <cmath>

namespace vendrix {

namespace {

constexpr int kCorLinha = 7;
constexpr int kCorHachura = 97;

// Eight short strokes under a base line at height y, as a fixed ground is shown.
void Solo(MontaBloco& b, double y) {
    for (int i = -20; i <= 15; i += 5) b.Linha(i + 5, y, i, y - 5, kCorHachura);
}

} // namespace

void DefineBlocosApoio(Programa& ctx, CadHandle h, BlocosDiagrama& blocos) {
    {
        MontaBloco b(h, ctx.Desenho);
        b.Linha(-20, 0, 20, 0, kCorLinha);
        Solo(b, 0);
        b.Circulo(2, 1);
        blocos.Engaste = b.Fecha("Engaste");
    }
    {
        MontaBloco b(h, ctx.Desenho);
        b.Circulo(2, 2);
        blocos.Ponto = b.Fecha("Ponto");
    }
    {
        MontaBloco b(h, ctx.Desenho);
        b.Circulo(5, 0);
        blocos.Rotula = b.Fecha("Rotula");
    }
    {
        MontaBloco b(h, ctx.Desenho);
        b.Linha(-20, -10, 20, -10, kCorLinha);
        b.Linha(0, 0, -7.5, -10, kCorLinha);
        b.Linha(0, 0, 7.5, -10, kCorLinha);
        Solo(b, -10);
        b.Circulo(2, 1);
        blocos.Apoio = b.Fecha("Apoio");
    }
}

void DesenhaEstrutura(Programa& ctx, CadHandle h, CadHandle janela, EstadoDiagramas& est) {
    const auto& c = ctx.CalculoAtual;
    DefineBlocosApoio(ctx, h, est.Blocos);
    // The frame drawn is the one analysed: at its one slope, not at the one the row states.
    ctx.Forma.AnguloInclinacao = AnguloDoCalculo(ctx);
    est.AlturaCumeeira = std::tan(ctx.Forma.AnguloInclinacao) * c.Vao * 100 / 2;
    const double V = c.Vao * 100, P = c.PeDireito * 100, H = est.AlturaCumeeira, u = ctx.Desenho.EscalaSimbolos;
    auto eixo = [&](double x1, double y1, double x2, double y2, std::int32_t dado) {
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
        CadEntityPutUserData(CadAddLine(h, x1, y1, 0, x2, y2, 0), dado);
    };
    if (c.Estrutura == 0 || c.Estrutura == 1) {
        eixo(0, 0, 0, -P, 2);
        eixo(0, 0, V / 2, H, 1);
        eixo(V / 2, H, V, 0, 1);
        eixo(V, -P, V, 0, 2);
    } else if (c.Estrutura == 2 || c.Estrutura == 3) {
        eixo(0, 0, 0, -P, 2);
        eixo(0, 0, V / 2, H, 1);
    }
    if (c.Estrutura == 0) {
        CadEntityPutLocked(CadAddCircle(h, 4 * u, 0, 0, 2 * u), 1);
        CadEntityPutLocked(CadAddCircle(h, V - 4 * u, 0, 0, 2 * u), 1);
        eixo(6 * u, 0, V - 6 * u, 0, 3);
    }
    InsereApoios(ctx, h, est);
    CadRegen(h);
    CadUpdate(h);
    CadExecute(h, janela, 102);
}

void InsereApoios(Programa& ctx, CadHandle h, const EstadoDiagramas& est) {
    for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e))
        if (CadEntityGetType(e) == 6) CadEntityErase(e, 1);
    DefinirCamada(5, h);
    const auto& c = ctx.CalculoAtual;
    const double V = c.Vao * 100, P = c.PeDireito * 100, H = est.AlturaCumeeira, u = ctx.Desenho.EscalaSimbolos;
    auto insere = [&](std::int32_t bloco, double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(u)) return;
        CadEntityPutLocked(CadAddInsBlock(h, bloco, x, y, 0, u, 0), 1);
    };
    const auto& b = est.Blocos;
    switch (c.Estrutura) {
    case 0:
    case 1:
        insere(b.Engaste, 0, -P);
        insere(b.Engaste, V, -P);
        insere(b.Ponto, 0, 0);
        insere(b.Ponto, V, 0);
        insere(b.Ponto, V / 2, H);
        if (EhVerdadeiro(c.Rotulada)) insere(b.Rotula, V / 2, H);
        break;
    case 2:
        insere(b.Engaste, 0, -P);
        insere(b.Ponto, 0, 0);
        insere(b.Apoio, V / 2, H);
        break;
    case 3:
        insere(b.Engaste, 0, -P);
        insere(b.Ponto, 0, 0);
        break;
    default:
        break;
    }
    CadRegen(h);
    CadUpdate(h);
}

} // namespace vendrix
