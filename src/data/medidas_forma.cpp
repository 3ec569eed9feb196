#include "data/medidas_forma.h"

#include "data/campos.h"
#include "data/leitura_secao.h"
#include "data/programa.h"

#include <cmath>

namespace vendrix {

namespace {

const char* const NomesMedidas[19] = {"",    "M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09",
                                      "M10", "M11", "M12", "M13", "M14", "M15", "M16", "M17", "M18"};

} // namespace

std::string ModeloDaLinha(const db::Recordset& rs) { return AparaEspacos(CampoPreenchido(rs, "Modelo").AsText()); }

void LeMedidas(const db::Recordset& rs, std::span<double> medidas) {
    for (int k = 1; k <= 18; ++k) medidas[static_cast<std::size_t>(k)] = CampoDuplo(rs, NomesMedidas[k]);
}

std::unique_ptr<db::Recordset> FormaPorNome(Programa& ctx, std::int16_t tipoPeca, const std::string& nome) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto rs = ctx.BancoDados->OpenSnapshot(
        "SELECT * FROM Elementos WHERE TipoPeca = ? AND NomePeca = ? ORDER BY NomePeca, rowid LIMIT 1",
        {static_cast<long long>(tipoPeca), nome});
    if (rs->Eof()) return nullptr;
    return rs;
}

bool MedidaNoIntervalo(double v) { return v >= 0 && v <= MedidaMaximaForma; }

std::string CodigoModelo(const std::string& modelo) { return modelo.substr(0, 4); }

std::string AparaEspacos(const std::string& texto) {
    auto ini = texto.find_first_not_of(' ');
    if (ini == std::string::npos) return {};
    return texto.substr(ini, texto.find_last_not_of(' ') - ini + 1);
}

std::optional<double> LerMedidasPilar(Programa& ctx) {
    auto& f = ctx.Forma;
    f.MedidasPeca.assign(19, 0.0);
    std::optional<double> resultado;
    if (auto rs = FormaPorNome(ctx, 0, ctx.CalculoAtual.NomePilar)) {
        LeMedidas(*rs, f.MedidasPeca);
        f.ModeloAtual = ModeloDaLinha(*rs);
        auto codigo = CodigoModelo(f.ModeloAtual);
        if (codigo == "P001" || codigo == "P002") resultado = (f.MedidasPeca[7] + f.MedidasPeca[8]) / 100;
    }
    // The measures read here are not left for other routines.
    f.MedidasPeca.assign(1, 0.0);
    return resultado;
}

double LerMedidasViga(Programa& ctx) {
    auto& f = ctx.Forma;
    f.MedidasPeca.assign(19, 0.0);
    if (auto rs = FormaPorNome(ctx, 1, ctx.CalculoAtual.NomeViga)) {
        LeMedidas(*rs, f.MedidasPeca);
        f.MaraPeca = CampoDuplo(*rs, "Mara");
        f.ModeloAtual = ModeloDaLinha(*rs);
    }
    auto codigo = CodigoModelo(f.ModeloAtual);
    double resultado = codigo == "V001" || codigo == "V003" ? f.MedidasPeca[7] : codigo == "V002" ? f.MedidasPeca[5] : 0;
    f.MedidasPeca.assign(1, 0.0);
    return resultado;
}

std::optional<double> VaoMaximoViga(Programa& ctx) {
    auto& f = ctx.Forma;
    f.MedidasPeca.assign(19, 0.0);
    auto rs = FormaPorNome(ctx, 1, ctx.CalculoAtual.NomeViga);
    if (!rs) return std::nullopt;
    f.CodigoPecaAtual = CampoInteiro32(*rs, "CodigoPeca");
    f.ModeloAtual = ModeloDaLinha(*rs);
    LeMedidas(*rs, f.MedidasPeca);
    const auto& M = f.MedidasPeca;
    auto codigo = CodigoModelo(f.ModeloAtual);
    if (codigo != "V001" && codigo != "V002" && codigo != "V003") return std::nullopt;

    f.AnguloInclinacao = GrausParaRadianos(codigo == "V002" ? M[5] : M[7]);
    // A reach worked out from some other section's depth would be plainly wrong: without the
    // section there is no reach.
    if (!LerSecao(ctx, codigo == "V001" ? 2 : 4)) return std::nullopt;
    const double H = f.GeometriaSecao.H, a = f.AnguloInclinacao;
    double R;
    if (codigo == "V001") {
        R = (M[2] + M[3] + M[4] + M[5] - H * std::tan(a)) * std::cos(a) / 100;
    } else if (codigo == "V002") {
        double D = M[4] * std::cos(a) - (H - M[4] * std::sin(a)) * std::tan(a);
        R = (D + M[2] + M[3]) * std::cos(a) / 100;
    } else {
        double D = M[5] * std::cos(a) - (H - M[5] * std::sin(a)) * std::tan(a);
        R = (D + M[2] + M[3] + M[4]) * std::cos(a) / 100;
    }
    f.OpcaoTopoPilar = ParaBooleano16(codigo != "V001");
    return R;
}

} // namespace vendrix
