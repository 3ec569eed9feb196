/*
 * Reads the measures of form-work rows in Elementos and judges them by model code. FormaPorNome
 * finds a row, and LeMedidas and ModeloDaLinha read it into an array indexed 1..18. The pure
 * functions work out length, missing lengths, slope and reach from that array. The functions
 * taking a Programa apply them to the column or beam chosen in CalculoAtual. Of these, only
 * LerMedidasViga writes program state.
 */
#include "data/medidas_forma.h"

#include "base/lista_texto.h"
#include "base/numeros.h"
#include "data/campos.h"
#include "data/leitura_secao.h"
#include "data/programa.h"

#include <cmath>
#include <cstdlib>

namespace vendrix {

std::string NomeMedida(int k) {
    // abs and % 100 keep two digits: k = 7 gives "M07", k = 118 gives "M18", and k = -3 gives
    // "M03".
    const int n = std::abs(k) % 100;
    return {'M', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

std::string ModeloDaLinha(const db::Recordset& rs) { return AparaEspacos(CampoPreenchido(rs, "Modelo").AsText()); }

void LeMedidas(const db::Recordset& rs, std::span<double> medidas) {
    // medidas needs at least 19 entries. Index 0 is left untouched.
    for (int k = 1; k <= 18; ++k) medidas[static_cast<std::size_t>(k)] = CampoDuplo(rs, NomeMedida(k));
}

std::unique_ptr<db::Recordset> FormaPorNome(Programa& ctx, std::int16_t tipoPeca, const std::string& nome) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    // Of two names an older database holds that differ only in letter case, the one spelt as chosen.
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Elementos WHERE TipoPeca = ? AND NomePeca = ? "
                                           "ORDER BY (NomePeca = ? COLLATE BINARY) DESC, NomePeca, rowid LIMIT 1",
                                           {static_cast<long long>(tipoPeca), nome, nome});
    // An empty snapshot becomes null, so callers test for a missing form-work instead of catching.
    if (rs->Eof()) return nullptr;
    return rs;
}

// NaN fails both comparisons, so it counts as out of range.
bool MedidaNoIntervalo(double v) { return v >= 0 && v <= MedidaMaximaForma; }

// A name shorter than four characters is kept whole, so "V0" matches no model.
std::string CodigoModelo(const std::string& modelo) { return modelo.substr(0, 4); }

std::string AparaEspacos(const std::string& texto) {
    auto ini = texto.find_first_not_of(' ');
    // An empty or all-blank text gives empty. Only spaces are trimmed.
    if (ini == std::string::npos) return {};
    return texto.substr(ini, texto.find_last_not_of(' ') - ini + 1);
}

std::optional<double> ComprimentoFormaPilar(const std::string& modelo, std::span<const double> M) {
    const auto codigo = CodigoModelo(modelo);
    if (codigo != "P001" && codigo != "P002") return std::nullopt;
    // Example: M07 = 76.9 and M08 = 723.1 give 800 / 100 = 8 m.
    return (M[7] + M[8]) / 100;
}

std::vector<int> MedidasSemComprimento(const std::string& codigo, std::span<const double> M) {
    std::vector<int> ks;
    if (codigo == "P001" || codigo == "P002") {
        for (int k : {7, 8})
            if (!(M[static_cast<std::size_t>(k)] > 0)) ks.push_back(k);
        return ks;
    }
    if (codigo == "V001" || codigo == "V003") ks = {2, 3, 4};
    else if (codigo == "V002") ks = {2, 3};
    // A beam is refused only when its listed measures sum to 0 or less. For a V002, M02 = 0 with
    // M03 = 5 passes, while both at 0 give {2, 3}.
    double run = 0;
    for (int k : ks) run += M[static_cast<std::size_t>(k)];
    if (run > 0) ks.clear();
    return ks;
}

std::vector<int> MedidasDeComprimentoNulas(const std::string& codigo, std::span<const double> M) {
    std::vector<int> ks;
    if (codigo == "P001" || codigo == "P002") ks = {7, 8};
    else if (codigo == "V001" || codigo == "V002" || codigo == "V003") ks = {1, 2, 3, 4};
    // Keeps only the measures that are exactly 0.
    std::erase_if(ks, [&](int k) { return M[static_cast<std::size_t>(k)] != 0; });
    return ks;
}

std::string TextoMedidas(const std::vector<int>& ks, std::span<const double> M) {
    std::vector<std::string> itens;
    for (const int k : ks) itens.push_back(NomeMedida(k) + " = " + TextoNumero(M[static_cast<std::size_t>(k)]));
    return ListaPorExtenso(itens);
}

std::string RecusaSemComprimento(const std::string& forma, const std::string& codigo, std::span<const double> M) {
    const auto ks = MedidasSemComprimento(codigo, M);
    if (ks.empty()) return {};
    return forma + " teria uma parte sem comprimento (" + TextoMedidas(ks, M) + ").";
}

std::optional<double> LerMedidasPilar(Programa& ctx) {
    auto rs = FormaPorNome(ctx, 0, ctx.CalculoAtual.NomePilar);
    if (!rs) return std::nullopt;
    // The 19 entries are local so that indices 1..18 fit and ctx stays untouched.
    std::vector<double> M(19, 0.0);
    LeMedidas(*rs, M);
    return ComprimentoFormaPilar(ModeloDaLinha(*rs), M);
}

double LerMedidasViga(Programa& ctx) {
    auto& f = ctx.Forma;
    // When no beam is found, the measures stay all 0, so the result is 0 whatever ModeloAtual
    // held. MaraPeca and ModeloAtual keep their old values.
    f.MedidasPeca.assign(19, 0.0);
    if (auto rs = FormaPorNome(ctx, 1, ctx.CalculoAtual.NomeViga)) {
        LeMedidas(*rs, f.MedidasPeca);
        f.MaraPeca = CampoDuplo(*rs, "Mara");
        f.ModeloAtual = ModeloDaLinha(*rs);
    }
    auto codigo = CodigoModelo(f.ModeloAtual);
    double resultado = codigo == "V001" || codigo == "V003" ? f.MedidasPeca[7] : codigo == "V002" ? f.MedidasPeca[5] : 0;
    // MedidasPeca is shrunk back to one entry, so it no longer holds the measures after the
    // return.
    f.MedidasPeca.assign(1, 0.0);
    return resultado;
}

std::optional<double> InclinacaoPropriaViga(const std::string& modelo, std::span<const double> M) {
    const auto codigo = CodigoModelo(modelo);
    if (codigo == "V002") return M[5];
    if (codigo == "V001" || codigo == "V003") return M[7];
    return std::nullopt;
}

std::int16_t SecaoDoAlcance(const std::string& modelo) {
    const auto codigo = CodigoModelo(modelo);
    if (codigo == "V001") return 2;
    return codigo == "V002" || codigo == "V003" ? 4 : 0;
}

std::optional<double> VaoMaximoViga(const std::string& modelo, std::span<const double> M,
                                    std::optional<double> alturaSecao) {
    const auto codigo = CodigoModelo(modelo);
    if (SecaoDoAlcance(modelo) == 0 || !alturaSecao) return std::nullopt;
    // The angle is M05 for V002 and M07 otherwise. For V001 with M02..M05 = 70, 450, 212.84, 90, a
    // slope of 11.3099° and H = 35: (822.84 − 35 × 0.2) × 0.9806 / 100 ≈ 8.00 m.
    const double H = *alturaSecao, a = GrausParaRadianos(codigo == "V002" ? M[5] : M[7]);
    if (codigo == "V001") return (M[2] + M[3] + M[4] + M[5] - H * std::tan(a)) * std::cos(a) / 100;
    if (codigo == "V002") {
        // The seat measure (M04 here, M05 for V003) is projected by cos a, less tan a times the
        // part of H above the seat's rise. The remaining runs are then added.
        const double D = M[4] * std::cos(a) - (H - M[4] * std::sin(a)) * std::tan(a);
        return (D + M[2] + M[3]) * std::cos(a) / 100;
    }
    const double D = M[5] * std::cos(a) - (H - M[5] * std::sin(a)) * std::tan(a);
    return (D + M[2] + M[3] + M[4]) * std::cos(a) / 100;
}

std::optional<double> VaoMaximoViga(Programa& ctx) {
    auto rs = FormaPorNome(ctx, 1, ctx.CalculoAtual.NomeViga);
    if (!rs) return std::nullopt;
    // Delegates so the name lookup and the row path share one computation.
    return VaoMaximoVigaDaLinha(ctx, *rs);
}

std::optional<double> VaoMaximoVigaDaLinha(Programa& ctx, const db::Recordset& rs) {
    const std::string modelo = ModeloDaLinha(rs);
    std::vector<double> M(19, 0.0);
    LeMedidas(rs, M);
    const auto numero = SecaoDoAlcance(modelo);
    // Models without a reach section return before any section is read.
    if (numero == 0) return std::nullopt;
    const auto secao = LeAlturaLarguraSecao(ctx, CampoInteiro32(rs, "CodigoPeca"), numero);
    // A missing section passes none, so no reach is given.
    return VaoMaximoViga(modelo, M, secao ? std::optional<double>(secao->H) : std::nullopt);
}

} // namespace vendrix
