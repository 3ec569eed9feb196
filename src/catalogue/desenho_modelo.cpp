#include "catalogue/desenho_modelo.h"

#include "data/programa.h"
#include "dbengine/criteria.h"
#include "dbengine/recordset.h"
#include "drawings/formwork/contexto_desenho_forma.h"
#include "drawings/formwork/forma_pilar.h"
#include "drawings/formwork/forma_viga.h"
#include "drawings/formwork/forma_viga_v002.h"
#include "drawings/formwork/forma_viga_v003.h"

#include <functional>

namespace vendrix {

namespace {

// Runs `copia` on Secoes row `numero` of the current form-work when it exists.
void ComSecao(Programa& ctx, int numero, const std::function<void(const db::Recordset&)>& copia) {
    auto& s = *ctx.TabSecoes;
    s.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(ctx.Forma.CodigoPecaAtual)) &&
                db::Criteria::Equal("NumeroSecao", numero));
    if (!s.NoMatch()) copia(s);
}

} // namespace

bool DesenhaModeloForma(Programa& ctx, TelaForma& tela, const std::string& modelo, int tipoSecao,
                        CadHandle desenho, CadHandle janela) {
    auto& f = ctx.Forma;
    auto& g = f.GeometriaSecao;
    auto& d = f.DimensoesPeca;
    const std::string codigo = modelo.substr(0, 4);
    if (codigo == "V001") {
        ComSecao(ctx, 2, [&](const db::Recordset& s) {
            g.H = s.Double("H");
            g.B1 = s.Double("B1");
            d.B1Referencia = s.Double("B1");
            d.HReferencia = s.Double("H");
        });
        ComSecao(ctx, 1, [&](const db::Recordset& s) {
            d.B1Inicio = s.Double("B1");
            d.HInicio = s.Double("H");
        });
        ComSecao(ctx, 7, [&](const db::Recordset& s) {
            d.B1Fim = s.Double("B1");
            d.HFim = s.Double("H");
        });
        f.TipoSecaoPeca = static_cast<std::int16_t>(tipoSecao);
        return DesenhaEsboco(ctx, tela, modelo, desenho, janela);
    }
    if (codigo == "V002") {
        // The key sections as the screen keeps them for this model: rows 1, 4 and 6.
        ComSecao(ctx, 1, [&](const db::Recordset& s) { d.HInicio = s.Double("H"); });
        ComSecao(ctx, 4, [&](const db::Recordset& s) {
            d.B1Referencia = s.Double("B1");
            d.HReferencia = s.Double("H");
        });
        ComSecao(ctx, 6, [&](const db::Recordset& s) {
            d.HFim = s.Double("H");
            ctx.Desenho.Forma.NervuraPeca = s.Double("B2");
        });
        f.TipoSecaoPeca = static_cast<std::int16_t>(tipoSecao);
        return DesenhaEsboco(ctx, tela, modelo, desenho, janela);
    }
    if (codigo == "V003") {
        f.TipoSecaoPeca = static_cast<std::int16_t>(tipoSecao);
        return DesenhaEsboco(ctx, tela, modelo, desenho, janela);
    }
    if (codigo == "P001") {
        ComSecao(ctx, 1, [&](const db::Recordset& s) {
            g.H = s.Double("H");
            g.B1 = s.Double("B1");
            d.B1Referencia = s.Double("B1");
            d.HReferencia = s.Double("H");
        });
        f.TipoSecaoPeca = static_cast<std::int16_t>(tipoSecao);
        return DesenhaEsboco(ctx, tela, modelo, desenho, janela);
    }
    return false;
}

bool DesenhaEsboco(Programa& ctx, TelaForma& tela, const std::string& modelo, CadHandle desenho, CadHandle janela) {
    const std::string codigo = modelo.substr(0, 4);
    ContextoDesenhoForma c(ctx, desenho, janela, &tela);
    if (codigo == "V001") {
        DesenharFormaViga(c);
        return true;
    }
    if (codigo == "V002") {
        DesenharFormaVigaV002(c);
        return true;
    }
    if (codigo == "V003") {
        DesenharFormaVigaV003(c);
        return true;
    }
    if (codigo == "P001" || codigo == "P002") {
        // Zeros make the driver take its own heights.
        double peDireito = 0, engaste = 0, alturaBarras = 0;
        DesenharFormaPilar(c, peDireito, engaste, alturaBarras);
        return true;
    }
    return false;
}

} // namespace vendrix
