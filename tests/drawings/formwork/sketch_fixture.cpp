/*
 * Builds the form-work sketch fixture and the helpers that read back what a sketch drew. The
 * constructor creates the drawing, loads the program's line types into the temporary program's
 * folder and switches on the TelaElementos and Beiral flags. Forma stores a model's default
 * form-work and, for beam codes, fills DimensoesPeca from section rows; MudaSecao edits one of
 * those rows in place. Every reading helper goes through D(), which looks the handle up in the
 * current engine, so that engine must be the one the drawing was created in.
 */
#include "sketch_fixture.h"

#include "support/tipos_linha_programa.h"

#include <filesystem>

namespace vendrix::teste {

namespace fs = std::filesystem;

// Members are built in declaration order, so t and motor exist before CadCreate runs and c
// receives a handle that is already valid.
Esboco::Esboco() : desenho(CadCreate()), c(t.ctx, desenho, 0, &tela) {
    TiposDeLinhaDoPrograma(t.pasta);
    t.ctx.TelaElementos = Verdadeiro;
    t.ctx.CalculoAtual.Beiral = Verdadeiro;
}

// Returns the id FormaPadrao gives, after the elements table's pending update is cancelled. Only a
// code whose first character is 'V' gets the beam sizes, so a column code such as "P001" keeps the
// sizes FormaPadrao set.
std::int32_t Esboco::Forma(const std::string& codigo) {
    std::int32_t id = t.FormaPadrao(codigo, tela);
    t.ctx.TabElementos->CancelUpdate();
    if (codigo[0] == 'V') DimensoesViga();
    return id;
}

// The row is found by both the current piece (cast to long long for the criteria) and NumeroSecao.
// A missing row fails the test, but ASSERT_FALSE only returns from this function, not from the
// caller. Whatever the callback changes between Edit and Update is written when it returns.
void Esboco::MudaSecao(int numero, const std::function<void(db::Recordset&)>& muda) {
    auto& s = *t.ctx.TabSecoes;
    s.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(t.ctx.Forma.CodigoPecaAtual)) &&
                db::Criteria::Equal("NumeroSecao", numero));
    ASSERT_FALSE(s.NoMatch());
    s.Edit();
    muda(s);
    s.Update();
}

// Row 1 gives the start height and width, row 7 the end and row 2 the reference; V002 uses other
// key rows, so its test overwrites HReferencia, B1Referencia and HFim afterwards.
void Esboco::DimensoesViga() {
    auto& d = t.ctx.Forma.DimensoesPeca;
    const auto codigo = t.ctx.Forma.CodigoPecaAtual;
    const auto s1 = t.LeSecao(codigo, 1), s2 = t.LeSecao(codigo, 2), s7 = t.LeSecao(codigo, 7);
    d.HInicio = s1.H, d.B1Inicio = s1.B1;
    d.HFim = s7.H, d.B1Fim = s7.B1;
    d.HReferencia = s2.H, d.B1Referencia = s2.B1;
}

cadengine::Drawing& Esboco::D() const { return *cadengine::CurrentEngine().GetDrawing(desenho); }

const cadengine::Block* Esboco::Bloco(const std::string& nome) const { return D().FindBlock(nome); }

// Copies the block's entity pointers; when Bloco returns null the vector stays empty.
std::vector<const Entity*> Esboco::DoBloco(const std::string& nome) const {
    std::vector<const Entity*> v;
    if (const auto* b = Bloco(nome))
        for (const Entity* e : b->entities) v.push_back(e);
    return v;
}

std::vector<const Entity*> Esboco::Soltas() const {
    std::vector<const Entity*> v;
    for (const Entity* e : D().ModelEntities()) v.push_back(e);
    return v;
}

const cadengine::PolylineGeom& Pl(const Entity* e) { return std::get<cadengine::PolylineGeom>(e->geom); }
const cadengine::LineGeom& Ln(const Entity* e) { return std::get<cadengine::LineGeom>(e->geom); }

// Each comparison adds 0 or 1, so two lines and a text give 2 when k is the line kind.
int Conta(const std::vector<const Entity*>& v, EntityKind k) {
    int n = 0;
    for (const Entity* e : v) n += e->Kind() == k;
    return n;
}

// Sizes are checked first because ASSERT returns on a mismatch, which keeps the indexed loop from
// reading past got; failure messages number points from 1.
void ExpectPoints(const std::vector<cadengine::Point>& got, std::initializer_list<std::pair<double, double>> esperado,
                  double tol) {
    ASSERT_EQ(got.size(), esperado.size());
    int i = 0;
    for (auto [x, y] : esperado) {
        EXPECT_NEAR(got[i].x, x, tol) << "point " << i + 1;
        EXPECT_NEAR(got[i].y, y, tol) << "point " << i + 1;
        ++i;
    }
}

} // namespace vendrix::teste
