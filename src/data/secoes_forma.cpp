/*
 * Writes the section rows of the form-work being edited from the screen's boxes. GravaSecoesForma
 * loads measures P1 to P18 into MedidasPeca, then runs the step set of the model code: V001, V002,
 * V003 or P001, and nothing for any other code. Each step loads key rows with Le, which leaves a
 * row's values in GeometriaSecao, and derives the other rows from them. It then writes those rows
 * through TabSecoes with Linha, and every read and write goes through Passo under the chosen
 * FalhaPasso. LancaSecoesModelo instead adds a model's rows that the form-work lacks.
 */
#include "data/secoes_forma.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/forma_na_inclinacao.h"
#include "data/leitura_secao.h"
#include "data/medidas_forma.h"
#include "data/modelos_padrao.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "data/tela_forma.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace vendrix {

namespace {

using Opcional = std::optional<double>;

// Degrees of atan(y / w) with w = (a - b) / 2; 90 (a vertical face) when w is exactly 0.
Opcional AnguloFace(Opcional y, Opcional a, Opcional b) {
    // Without both widths there is no angle. Equal widths give 90 even when y is missing. For
    // example, y = 10, a = 30 and b = 10 give w = 10 and atan(1), which is 45 degrees.
    if (!a || !b) return std::nullopt;
    double w = (*a - *b) / 2;
    if (w == 0) return 90.0;
    if (!y) return std::nullopt;
    return RadianosParaGraus(std::atan(*y / w));
}

class Secoes {
public:
    // Holds references to ctx and tela, so both must outlive this object.
    Secoes(Programa& ctx, const TelaForma& tela, FalhaPasso falhas) : ctx_(ctx), tela_(tela), falhas_(falhas) {}

    void Executa() {
        auto& M = ctx_.Forma.MedidasPeca;
        // Index 0 stays unused so that M(k) matches box Pk. A box that does not parse leaves its
        // measure at 0.
        M.assign(19, 0.0);
        for (int i = 1; i <= 18; ++i)
            if (auto v = ValorCaixa(tela_.TextoP(i))) M[static_cast<std::size_t>(i)] = *v;
        const auto codigo = CodigoModelo(ctx_.Forma.ModeloAtual);
        if (codigo == "V001") V001();
        else if (codigo == "V002") V002();
        else if (codigo == "V003") V003();
        else if (codigo == "P001") P001();
    }

private:
    using Extra = std::function<void(db::Recordset&)>;

    double M(int k) const { return ctx_.Forma.MedidasPeca[static_cast<std::size_t>(k)]; }
    Opcional T(int i) const { return ValorCaixa(tela_.TextoT(i)); }
    GeometriaSecaoDados& G() { return ctx_.Forma.GeometriaSecao; }

    template <class F>
    void Passo(F&& f) {
        // With Propaga a failure reaches the caller; any other mode runs the step through
        // IgnoraFalha.
        if (falhas_ == FalhaPasso::Propaga) f();
        else IgnoraFalha(std::forward<F>(f));
    }

    // Loads key row n; false (after LerSecao's message) when the form-work lacks it.
    bool Le(std::int16_t n) {
        bool achou = false;
        // If Passo does not propagate a failure, achou stays false and the row counts as missing.
        Passo([&] { achou = LerSecao(ctx_, n); });
        return achou;
    }

    // One row: find it, edit, H, B1, the further fields, update. A missing row is skipped.
    void Linha(std::int16_t n, double H, double B1, const Extra& extra = {}) {
        Passo([&] {
            auto& tab = *ctx_.TabSecoes;
            tab.FindFirst(db::Criteria::Equal("NumeroSecao", n) &&
                          db::Criteria::Equal("CodigoPeca", static_cast<long long>(ctx_.Forma.CodigoPecaAtual)));
            // A form-work without row n is left untouched; no row is added.
            if (tab.NoMatch()) return;
            tab.Edit();
            tab.SetField("H", H);
            tab.SetField("B1", B1);
            if (extra) extra(tab);
            tab.Update();
        });
    }

    static void Define(db::Recordset& rs, const char* campo, Opcional v) {
        // A blank box leaves the stored field as it was.
        if (v) rs.SetField(campo, *v);
    }

    // A double T from the boxes: web b1, flange d2 at the tips, its underside rising d1 over the overhang.
    void DuploT(db::Recordset& rs) const {
        Define(rs, "Bw", T(0));
        Define(rs, "Hi1", T(5));
        // The Hi2, Ang2 and Ang3 of a double T are 0, whatever the boxes hold.
        rs.SetField("Hi2", 0);
        Define(rs, "Ang1", AnguloFace(T(4), T(1), T(0)));
        rs.SetField("Ang2", 0);
        rs.SetField("Ang3", 0);
    }

    // Section type and shape from the chosen type and the section boxes. GeometriaSecao holds the
    // row's new H and B1 first, as the web depth of a T needs them.
    Extra Forma(double H, double B1) {
        return [this, H, B1](db::Recordset& rs) {
            const std::int16_t tipo = ctx_.Forma.TipoSecaoPeca;
            rs.SetField("TipoSecao", tipo);
            if (tipo == 2) {
                DuploT(rs);
            } else if (tipo == 3) {
                Define(rs, "Bw", T(3));
                Define(rs, "B2", T(3));
                Define(rs, "Hi1", T(4));
                Define(rs, "Ang3", AnguloFace(T(6), T(2), T(3)));
                Define(rs, "Ang2", AnguloFace(T(5), T(1), T(2)));
                Define(rs, "Ang1", AnguloFace(T(4), T(0), T(1)));
                // CalculaCotaSecao works from GeometriaSecao, so the row's new H and B1 go there
                // before Hi2 is derived and written. Types other than 2 and 3 get only TipoSecao.
                G().H = H;
                G().B1 = B1;
                CalculaCotaSecao(ctx_);
                rs.SetField("Hi2", G().Hi2);
            }
        };
    }

    void V001() {
        // Each Le overwrites GeometriaSecao, so row 2's values are copied before row 7 is read.
        // Both rows are read before either is checked.
        const bool tem2 = Le(2);
        const double H2 = G().H, B2 = G().B1;
        const bool tem7 = Le(7);
        if (!tem2 || !tem7) return;
        const double H7 = G().H, B7 = G().B1;
        // Rows 3 to 6 lie at distances M(2) and M(2) + M(3) along L. For example, with M(2) = 100,
        // M(3) = 200 and M(4) = 100, L is 400 and the stations are 100 and 300.
        const double L = M(2) + M(3) + M(4);
        const double Ha = InterpolarMedida(M(2), L, H2, H7), Ba = InterpolarMedida(M(2), L, B2, B7);
        const double Hb = InterpolarMedida(M(2) + M(3), L, H2, H7), Bb = InterpolarMedida(M(2) + M(3), L, B2, B7);
        Linha(3, Ha, Ba);
        Linha(4, Ha, Ba, Forma(Ha, Ba));
        Linha(5, Hb, Bb, Forma(Hb, Bb));
        Linha(6, Hb, Bb);
    }

    void V002() {
        const bool tem4 = Le(4);
        const double H4 = G().H;
        // Le(1) runs before tem4 is tested, so row 1 is read even when row 4 is missing.
        if (Le(1) && tem4) {
            const double H1 = G().H, B1 = G().B1;
            const auto [H3, H2] = AlturasInclinadasV002(ctx_.Forma.MedidasPeca, H1, H4);
            Linha(3, H3, B1);
            Linha(2, H2, B1);
        }
        if (Le(6)) {
            const double H6 = G().H, B6 = G().B1;
            Linha(6, H6, B6, Forma(H6, B6));
        }
        // Row 6 is read again after its update, so s6 takes the row as it now stands.
        if (!Le(6)) return;
        // Row 5 is row 6 again, its type included, so the segment from 5 to 6 is one section.
        const GeometriaSecaoDados s6 = G();
        Linha(5, s6.H, s6.B1, [s6](db::Recordset& rs) {
            rs.SetField("B2", s6.B2);
            rs.SetField("Bw", s6.Bw);
            rs.SetField("Hi1", s6.Hi1);
            rs.SetField("Hi2", s6.Hi2);
            rs.SetField("Ang1", s6.Ang1);
            rs.SetField("Ang2", s6.Ang2);
            rs.SetField("Ang3", s6.Ang3);
            rs.SetField("TipoSecao", s6.TipoSecao);
        });
    }

    void V003() {
        Opcional B5;
        const bool tem5 = Le(5);
        const double H5 = G().H;
        // B5 stays empty when row 5 is missing, and that keeps row 3 from being written.
        if (tem5) B5 = G().B1;
        if (Le(9) && tem5) {
            const double H9 = G().H, B9 = G().B1;
            const double L = M(3) + M(4);
            const double H7 = InterpolarMedida(M(3), L, H5, H9), B7 = InterpolarMedida(M(3), L, *B5, B9);
            Linha(5, H5, *B5);
            Linha(6, H5, *B5);
            // Row 4 takes row 5's size only when the measure M(2) is 0.
            if (M(2) == 0) Linha(4, H5, *B5);
            Linha(7, H7, B7);
            Linha(8, H7, B7);
            Linha(6, H5, *B5, Forma(H5, *B5));
            Linha(7, H7, B7, Forma(H7, B7));
            Linha(8, H7, B7);
        }
        // Le(4) runs first, so G().H here is row 4's depth.
        if (Le(4) && B5) Linha(3, AlturaInclinadaV003(ctx_.Forma.MedidasPeca, G().H), *B5);
    }

    void P001() {
        if (!Le(1)) return;
        const double H1 = G().H, B1 = G().B1;
        // Row 1 is always written as type 1 with its other fields at 0.
        Linha(1, H1, B1, [](db::Recordset& rs) {
            rs.SetField("TipoSecao", 1);
            for (auto c : {"B2", "Bw", "Hi1", "Hi2", "Ang1", "Ang2", "Ang3"}) rs.SetField(c, 0);
        });
        Linha(2, H1, B1, [this](db::Recordset& rs) {
            const std::int16_t tipo = ctx_.Forma.TipoSecaoPeca;
            rs.SetField("TipoSecao", tipo);
            // Types other than 1 and 2 change only TipoSecao; the shape fields keep their stored
            // values.
            if (tipo == 1) {
                for (auto c : {"B2", "Bw", "Hi1", "Hi2", "Ang1", "Ang2", "Ang3"}) rs.SetField(c, 0);
            } else if (tipo == 2) {
                rs.SetField("B2", 0);
                DuploT(rs);
            }
        });
    }

    Programa& ctx_;
    const TelaForma& tela_;
    FalhaPasso falhas_;
};

} // namespace

void GravaSecoesForma(Programa& ctx, const TelaForma& tela, FalhaPasso falhas) {
    // Without the open Secoes table nothing is written and an error is raised.
    if (!ctx.TabSecoes) LancaErro(NumeroErro::ErroBancoGenerico);
    Secoes(ctx, tela, falhas).Executa();
}

void LancaSecoesModelo(Programa& ctx, std::int32_t codigo, const ModeloPadrao& m) {
    // The numbers the form-work holds: none is laid twice.
    std::set<std::int16_t> tem;
    auto lidas = ctx.BancoDados->OpenSnapshot(
        "SELECT NumeroSecao FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao IS NOT NULL", {static_cast<long long>(codigo)});
    // Only numbers stored before the loop are counted; rows added here do not join the set.
    for (; !lidas->Eof(); lidas->MoveNext()) tem.insert(ParaInteiro16(lidas->Double("NumeroSecao")));
    auto& s = *ctx.TabSecoes;
    try {
        for (const auto& r : m.Secoes) {
            if (tem.count(r.NumeroSecao)) continue;
            s.AddNew();
            EscreveCamposSecao(s, codigo, r.NumeroSecao, r.TipoSecao,
                               {r.H, r.B1, r.B2, r.Bw, r.Hi1, r.Hi2, r.Ang1, r.Ang2, r.Ang3});
            s.SetField("Mexivel", r.Mexivel);
            s.Update();
        }
    } catch (const std::exception&) {
        // The caller's transaction undoes the rows; the recordset keeps no edit of them.
        if (s.GetEditMode() != db::EditMode::None) s.CancelUpdate();
        throw;
    }
}

} // namespace vendrix
