#include "bitola_apoio.h"

#include "data/banco_dados.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "engine/registros_resultado.h"

#include <fstream>
#include <iterator>

namespace vendrix::teste {

std::optional<std::string> Bytes(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Resultados LeResultados(const Programa& ctx) {
    return {Bytes(ctx.PastaDados() + ArquivoCalculo), Bytes(ctx.PastaDados() + ArquivoArmadura)};
}

void EsperaLinhaGravada(Programa& ctx, double ferro1, double ferro2, double estribo) {
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT Ferro1, Ferro2, Estribo FROM Calculos WHERE CodigoCalculo = ?",
                                           {static_cast<long long>(ctx.CalculoAtual.CodigoCalculo)});
    EXPECT_EQ(rs->Double("Ferro1"), ferro1);
    EXPECT_EQ(rs->Double("Ferro2"), ferro2);
    EXPECT_EQ(rs->Double("Estribo"), estribo);
}

void EsperaDevolvido(Programa& ctx, const Resultados& calculados) {
    EXPECT_EQ(ctx.CalculoAtual.Ferro1, 10);
    EXPECT_EQ(ctx.CalculoAtual.Ferro2, 12.5);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(LeResultados(ctx), calculados);
    EsperaLinhaGravada(ctx, 10, 12.5, 5);
}

void AcrescentaBitolaSemArea(ProgramaFixture& p, double bitola) {
    p.ctx.BancoDados->Execute("INSERT INTO Ferragem (Bitola, Area, Peso) VALUES (?, 0, 0)", {bitola});
    p.ReabreTabelas();
}

std::map<std::string, std::optional<std::string>> OsQuatorze(const Programa& ctx) {
    std::map<std::string, std::optional<std::string>> m;
    for (const auto& nome : ArquivosResultado()) m[nome] = Bytes(ctx.PastaDados() + nome);
    return m;
}

std::vector<std::vector<db::Value>> Registro(Programa& ctx) {
    std::vector<std::vector<db::Value>> linhas;
    if (ctx.BancoDados->TableExists("ResultadosCalculo"))
        for (auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM ResultadosCalculo ORDER BY Arquivo"); !rs->Eof();
             rs->MoveNext())
            linhas.push_back(rs->Values());
    linhas.push_back(ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado, UltimoCalculo FROM Padrao")->Values());
    return linhas;
}

} // namespace vendrix::teste
