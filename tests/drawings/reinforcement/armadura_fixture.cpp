/*
 * Implements the reinforcement fixture. The constructor fills the catalogue, switches to a comma
 * decimal separator and makes the named calculation current. The Grava methods write result files
 * into the program's folder and mark the program calculated, while Calcula runs the real design
 * instead. Desenha draws onto the fixture's drawing, and the read-back helpers walk that drawing's
 * model space in order. The beam helpers build a reference from the loaded piece's model geometry
 * and turn detail points into positions along the rafter.
 */
#include "armadura_fixture.h"

#include "base/arquivo_registros.h"
#include "base/numeros.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "drawings/reinforcement/armadura_v002.h"
#include "drawings/reinforcement/armadura_v003.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace vendrix::teste {

// Members initialise in declaration order: cat reads p, and the drawing is created only after
// motor exists, so it belongs to the test's own engine.
Armadura::Armadura(const char* calculo) : cat(PreencheCatalogo(p)), ctx(p.ctx), desenho(CadCreate()) {
    DefineSeparadorDecimal(',');
    TornaCorrente(p, cat.Calculos.at(calculo));
}

void Armadura::GravaCalculo(double espacamentoPilar, double espacamentoViga) {
    // Gives 39 equal values, one per station the other overload writes.
    GravaCalculo(espacamentoPilar, std::vector<double>(39, espacamentoViga));
}

void Armadura::GravaCalculo(double espacamentoPilar, const std::vector<double>& espacamentosViga) {
    ArquivoRegistros arq(p.Arquivo("gal_calculo.dad"), RegistroCalculo::Tamanho, ArquivoRegistros::Modo::Escrita);
    // Records are numbered 1 to 39; at() throws if fewer than 39 beam spacings are given.
    for (int k = 1; k <= 39; ++k) {
        RegistroCalculo r;
        r.Pilar.EspacamentoEstribos = espacamentoPilar;
        r.Viga.EspacamentoEstribos = espacamentosViga.at(static_cast<std::size_t>(k - 1));
        BufferRegistro b(RegistroCalculo::Tamanho);
        r.Escreve(b);
        arq.Grava(k, b);
    }
    MarcaCalculado(p);
}

void Armadura::GravaTrechos(const std::vector<RegistroArmadura>& registros) {
    const std::string caminho = p.Arquivo("gal_armadura.dad");
    // The file is rebuilt from these records alone; an empty list leaves an empty file.
    std::remove(caminho.c_str());
    std::FILE* f = std::fopen(caminho.c_str(), "wb");
    for (const auto& r : registros) {
        BufferRegistro b(RegistroArmadura::Tamanho);
        r.Escreve(b);
        std::fwrite(b.Bytes().data(), 1, b.Tamanho(), f);
    }
    std::fclose(f);
    MarcaCalculado(p);
}

void Armadura::Calcula() {
    // A failing ASSERT returns only from Calcula, not from the calling test, so callers go on
    // after a failed design.
    ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
    ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo));
}

bool Armadura::Desenha(std::int16_t tipo) {
    // The piece type must be set before drawing, since the drawing is chosen from the context.
    ctx.Forma.TipoPecaAtual = tipo;
    return DesenhaArmadura(ctx, desenho, 0);
}

cadengine::Drawing& Armadura::D() const { return *cadengine::CurrentEngine().GetDrawing(desenho); }

std::vector<const Entity*> Armadura::Entidades() const {
    std::vector<const Entity*> v;
    for (const Entity* e : D().ModelEntities()) v.push_back(e);
    return v;
}

std::vector<const Entity*> Armadura::Barras(std::int32_t tipo) const {
    std::vector<const Entity*> v;
    for (const Entity* e : Entidades())
        if (e->Kind() == EntityKind::Polyline && e->userData == tipo) v.push_back(e);
    return v;
}

std::vector<std::string> Armadura::Textos() const {
    std::vector<std::string> v;
    for (const Entity* e : Entidades())
        if (const auto* t = e->As<cadengine::TextGeom>()) v.push_back(t->text);
    return v;
}

const cadengine::TextGeom* Armadura::Texto(const std::string& texto) const {
    for (const Entity* e : Entidades())
        if (const auto* t = e->As<cadengine::TextGeom>(); t && t->text == texto) return t;
    return nullptr;
}

bool Armadura::TemTexto(const std::string& texto) const { return Texto(texto) != nullptr; }

int Armadura::Cotas() const {
    int n = 0;
    // The comparison adds 1 for each dimension entity.
    for (const Entity* e : Entidades()) n += e->Kind() == EntityKind::Dimension;
    return n;
}

namespace {

std::string N(double x) {
    // Point and digits whatever the locale the test runs in.
    char b[400];
    // Adding 0.0 turns -0.0 into +0.0; 400 chars hold even 1e300 in fixed form with 3 decimals.
    std::string s(b, std::to_chars(b, b + sizeof b, x + 0.0, std::chars_format::fixed, 3).ptr);
    // A tiny negative such as -0.0004 prints "-0.000" and is written as "0.000", so sign noise
    // does not change the listing.
    return s == "-0.000" ? "0.000" : s;
}

} // namespace

std::string Armadura::Listagem() const {
    std::ostringstream o;
    for (const Entity* e : Entidades()) {
        // Each line holds the entity kind number, colour, userData and layer name, followed by
        // geometry for polylines, lines, texts and dimensions.
        o << static_cast<int>(e->Kind()) << " c" << e->color << " u" << e->userData << " " << e->layer->name;
        if (const auto* p = e->As<cadengine::PolylineGeom>()) {
            o << " w" << N(p->width) << (p->closed ? " closed" : "");
            for (const auto& v : p->vertices) o << " (" << N(v.x) << "," << N(v.y) << ")";
        } else if (const auto* l = e->As<cadengine::LineGeom>()) {
            o << " (" << N(l->p1.x) << "," << N(l->p1.y) << ") (" << N(l->p2.x) << "," << N(l->p2.y) << ")";
        } else if (const auto* t = e->As<cadengine::TextGeom>()) {
            o << " '" << t->text << "' (" << N(t->position.x) << "," << N(t->position.y) << ") h" << N(t->height);
        } else if (const auto* d = e->As<cadengine::DimensionGeom>()) {
            o << " k" << static_cast<int>(d->kind);
            for (int i = 0; i < 3; ++i) o << " (" << N(d->points[i].x) << "," << N(d->points[i].y) << ")";
        }
        o << "\n";
    }
    return o.str();
}

const cadengine::PolylineGeom& Pl(const Entity* e) { return std::get<cadengine::PolylineGeom>(e->geom); }

ArmaduraViga::ArmaduraViga(const char* calculo) : a(calculo) {
    // Column spacing 15, beam spacing 12.1 at every station, and an empty runs file.
    a.GravaCalculo(15, 12.1);
    a.GravaTrechos({});
    a.ctx.Forma.TipoPecaAtual = 1;
}

ReferenciaViga ReferenciaDaViga(Armadura& a) {
    const PecaArmadura p = *CarregaPecaArmadura(a.ctx, 1);
    const auto& c = a.ctx.CalculoAtual;
    const auto& M = p.MedidasPeca;
    const std::string modelo = CodigoModelo(p.Modelo);
    if (modelo == "V001") {
        const auto g = GeometriaArmaduraV001(p, c);
        // V001 takes P[6] and the slope in degrees from M[7]; its templates lie 2H above and
        // below, and without an overhang runs start 5 off and step H, with an overhang 0 off and
        // 30 apart.
        return {g.P[6], GrausParaRadianos(M[7]), 2 * p.H, -2 * p.H, g.Beiral ? 0.0 : 5.0, g.Beiral ? 30.0 : p.H};
    }
    if (modelo == "V002") {
        const auto g = GeometriaArmaduraV002(p, c);
        return {g.P[8], GrausParaRadianos(M[5]), 2 * p.H, -2.5 * p.H, g.Beiral ? 0.0 : 5.0, g.Beiral ? 30.0 : p.H};
    }
    // Any model other than V001 or V002 is read as V003, sized by the section's H4.
    const SecoesV003 s = LeSecoesV003(a.ctx, p);
    const auto g = GeometriaArmaduraV003(p, c, s);
    return {g.P[6], GrausParaRadianos(M[7]), 2 * s.H4, g.Beiral ? -3 * s.H4 : -2.5 * s.H4, 0.0, g.Beiral ? 30.0 : s.H4};
}

double DeslocamentoTrecho(const ReferenciaViga& r, bool negativa, std::int16_t linha) {
    return negativa ? r.inferior - 30.0 * (linha - 1) : r.superior + r.afastamento + r.passo * (linha - 1);
}

double PosicaoDoPonto(const ReferenciaViga& r, Ponto q, double dy) {
    // The x difference is corrected by the height gap, shifted by dy, times tan of the slope; at
    // slope 0 it is just q.X - origem.X.
    return q.X - r.origem.X + (r.origem.Y + dy - q.Y) * std::tan(r.angulo);
}

PecaArmadura ArmaduraViga::Peca() { return *CarregaPecaArmadura(a.ctx, 1); }

} // namespace vendrix::teste
