/*
 * Supplies the frame-diagram tests with calculated programs, diagram requests and a read-back of
 * the model space. Calculado builds and calculates each key's fixture once and keeps it in a
 * function-static map for the rest of the test program. Pede then points the drawing state at a
 * test drawing and switches on a single diagram. EntidadesDiagrama and EntidadesEmTexto read back
 * what the diagram routine left in the drawing.
 */
#include "apoio_diagramas.h"
#include "support/ambiente_qt.h"

#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"

#include <QGuiApplication>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace vendrix::teste {

namespace {

[[maybe_unused]] auto* const ambiente = RegistraAmbienteQt("drawings_frame_tests");

} // namespace

// A key is built, made current and calculated on its first use only; later calls return the same
// object, so changes a test makes are seen by the tests that follow. The dialog default answers
// yes so the calculation runs without stopping on a question, and a failed run or a false
// CalculoEfetuado throws with the key.
ProgramaFixture& Calculado(const std::string& chave) {
    static std::map<std::string, std::unique_ptr<ProgramaFixture>> prontos;
    auto& p = prontos[chave];
    if (!p) {
        p = std::make_unique<ProgramaFixture>("diagrama_" + chave);
        const auto cat = PreencheCatalogo(*p);
        TornaCorrente(*p, cat.Calculos.at(chave));
        p->dialogos.RespostaPadrao = RespostaSim;
        if (!ExecutaCalculo(p->ctx, EtapasDoProjeto()) || !EhVerdadeiro(p->ctx.CalculoEfetuado))
            throw std::runtime_error("fixture calculation failed: " + chave);
    }
    return *p;
}

// The scales are reset to those of a fresh EstadoDesenho and all five flags are cleared. Then the
// flag at indiceDiagrama is set, in the order moment, shear, normal, deformation, loads; for
// example, 2 sets MostraNormal. The index is not checked, so it must be 0 to 4.
EstadoDesenho& Pede(Programa& ctx, CadHandle h, int indiceDiagrama, bool vento) {
    EstadoDesenho& s = ctx.Desenho;
    s.DesenhoPrincipal = h;
    s.JanelaDesenho = 0;
    s.EscalaDiagramas = EstadoDesenho{}.EscalaDiagramas;
    s.MostraCarregamento = s.MostraNormal = s.MostraCortante = s.MostraFletor = s.MostraDeformacao = Falso;
    s.MostraVento = ParaBooleano16(vento);
    Booleano16* flags[] = {&s.MostraFletor, &s.MostraCortante, &s.MostraNormal, &s.MostraDeformacao,
                           &s.MostraCarregamento};
    *flags[indiceDiagrama] = Verdadeiro;
    return s;
}

// Lines are kept only when their userData is 0, while every polyline and text is kept; inserts,
// circles and arcs are never returned.
std::vector<cadengine::Entity*> DesenhoTeste::EntidadesDiagrama() {
    std::vector<cadengine::Entity*> v;
    for (auto* e : Entidades()) {
        if (e->As<cadengine::LineGeom>() && e->userData == 0) v.push_back(e);
        else if (e->As<cadengine::PolylineGeom>() || e->As<cadengine::TextGeom>()) v.push_back(e);
    }
    return v;
}

// Each line holds the numeric kind, then the layer name (empty when there is none), then points
// written as " x,y" with %.12g so that small drifts show up. Inserts add their angle and scale as
// one more pair. The 64-byte buffer is shared by the lambda and reused for every point.
std::vector<std::string> EntidadesEmTexto(cadengine::Drawing& d) {
    std::vector<std::string> v;
    char n[64];
    auto ponto = [&](const cadengine::Point& q) {
        std::snprintf(n, sizeof n, " %.12g,%.12g", q.x, q.y);
        return std::string(n);
    };
    for (const cadengine::Entity* e : d.ModelEntities()) {
        std::string s = std::to_string(static_cast<int>(e->Kind())) + (e->layer ? e->layer->name : "");
        if (const auto* g = e->As<cadengine::LineGeom>()) s += ponto(g->p1) + ponto(g->p2);
        if (const auto* g = e->As<cadengine::PolylineGeom>())
            for (const auto& q : g->vertices) s += ponto(q);
        if (const auto* g = e->As<cadengine::TextGeom>()) s += g->text + ponto(g->position);
        if (const auto* g = e->As<cadengine::InsertGeom>()) s += ponto(g->position) + ponto({g->angle, g->scale});
        v.push_back(s);
    }
    return v;
}

// A null pointer and a non-text entity both give the same placeholder, so a string comparison
// fails with a readable value.
std::string Texto(const cadengine::Entity* e) {
    auto* t = e ? e->As<cadengine::TextGeom>() : nullptr;
    return t ? t->text : "<not a text>";
}

} // namespace vendrix::teste
