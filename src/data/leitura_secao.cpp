/*
 * Moves section rows between the database and GeometriaSecaoDados. It reads the depth and width of
 * a stored section, copies or writes a row's type and nine measures, loads a section of the
 * current form-work from TabSecoes, and works out the web depth from the TabSecoes row in edit.
 */
#include "data/leitura_secao.h"

#include "base/contexto.h"
#include "base/erro.h"
#include "data/campos.h"
#include "data/medidas_seguidas.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"

namespace vendrix {

std::optional<AlturaLarguraSecao> LeAlturaLarguraSecao(Programa& ctx, std::int32_t codigoPeca, int numero) {
    // When several rows share the same number, the one stored first (lowest rowid) is read.
    auto rs = ctx.BancoDados->OpenSnapshot(
        "SELECT H, B1 FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ? ORDER BY rowid LIMIT 1",
        {static_cast<long long>(codigoPeca), static_cast<long long>(numero)});
    if (rs->Eof()) return std::nullopt;
    return AlturaLarguraSecao{CampoDuplo(*rs, "H"), CampoDuplo(*rs, "B1")};
}

// Only the stored fields are copied: the flange depths, area, centroid and inertia in `g` are left
// as they were.
void CopiaCamposSecao(const db::Recordset& rs, GeometriaSecaoDados& g) {
    g.TipoSecao = CampoInteiro16(rs, "TipoSecao");
    g.H = CampoDuplo(rs, "H");
    g.B1 = CampoDuplo(rs, "B1");
    g.B2 = CampoDuplo(rs, "B2");
    g.Bw = CampoDuplo(rs, "Bw");
    g.Hi1 = CampoDuplo(rs, "Hi1");
    g.Hi2 = CampoDuplo(rs, "Hi2");
    g.Ang1 = CampoDuplo(rs, "Ang1");
    g.Ang2 = CampoDuplo(rs, "Ang2");
    g.Ang3 = CampoDuplo(rs, "Ang3");
}

void EscreveCamposSecao(db::Recordset& rs, std::int32_t codigoPeca, std::int16_t numero, std::int16_t tipo,
                        const std::array<double, 9>& medidas) {
    rs.SetField("CodigoPeca", static_cast<long long>(codigoPeca));
    rs.SetField("NumeroSecao", static_cast<long long>(numero));
    rs.SetField("TipoSecao", static_cast<long long>(tipo));
    // Field i takes medidas[i], so the array must follow the order of CamposMedidasSecao.
    for (std::size_t i = 0; i < medidas.size(); ++i) rs.SetField(CamposMedidasSecao[i], medidas[i]);
}

bool LerSecao(Programa& ctx, std::int16_t numeroSecao) {
    // Without an open TabSecoes it raises instead of returning false.
    if (!ctx.TabSecoes) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& tab = *ctx.TabSecoes;
    tab.FindFirst(db::Criteria::Equal("NumeroSecao", numeroSecao) &&
                  db::Criteria::Equal("CodigoPeca", static_cast<long long>(ctx.Forma.CodigoPecaAtual)));
    if (tab.NoMatch()) {
        ctx.dialogos->Mostra({TituloPrograma, "Não encontrei secao para pegar dados", Icone::Nenhum, Botoes::Ok, 1});
        return false;
    }
    // Read into a copy so that a field that cannot be read leaves the current section whole.
    GeometriaSecaoDados g = ctx.Forma.GeometriaSecao;
    CopiaCamposSecao(tab, g);
    // Derived from the copied dimensions before the copy replaces the current section.
    DerivaAlturasMesa(g);
    ctx.Forma.GeometriaSecao = g;
    return true;
}

void CalculaCotaSecao(Programa& ctx) {
    if (!ctx.TabSecoes) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& tab = *ctx.TabSecoes;
    auto& g = ctx.Forma.GeometriaSecao;
    GeometriaSecaoDados s = g;
    s.B2 = CampoDuplo(tab, "B2");
    s.Hi1 = CampoDuplo(tab, "Hi1");
    s.Ang1 = CampoDuplo(tab, "Ang1");
    s.Ang2 = CampoDuplo(tab, "Ang2");
    s.Ang3 = CampoDuplo(tab, "Ang3");
    // Only B2, Hi1 and Hi2 reach GeometriaSecao: the angles read stay in the scratch copy `s`.
    g.B2 = s.B2;
    g.Hi1 = s.Hi1;
    g.Hi2 = CalculaCotaInclinada(s);
}

} // namespace vendrix
