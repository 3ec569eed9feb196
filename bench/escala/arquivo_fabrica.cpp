#include "bench/escala/arquivo_fabrica.h"

#include "data/banco_dados.h"

namespace vendrix::bench {

namespace {

const char* const Clientes[] = {"Construtora Ávila", "construtora avila", "CONSTRUTORA ÁVILA", "Galpões Éden",
                                "Indústria Ômega", "pré-moldados Sul", "Açúcar & Álcool", "Zé Obras"};

// Copies of a stored row under new keys, made in SQL so that thousands cost little.
void CopiaFormas(db::Database& banco, int total) {
    const long long existentes = banco.Count("Elementos");
    for (long long k = existentes + 1; k <= total; ++k) {
        const long long origem = 1 + (k - 1) % existentes;
        banco.Execute("INSERT INTO Elementos SELECT ?, NomePeca || ' ' || ?, TipoPeca, Modelo, Espacamento, Nervura, "
                      "PesoPeca, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, M13, M14, M15, M16, "
                      "M17, M18, TipoSecao, B1, B2, B3, B4, D1, D2, D3, D4, Mara, Marca FROM Elementos "
                      "WHERE CodigoPeca = ?",
                      {k, std::to_string(k), origem});
        banco.Execute("INSERT INTO Secoes SELECT ?, NumeroSecao, TipoSecao, H, B1, B2, BW, HI1, HI2, Ang1, Ang2, "
                      "Ang3, Mexivel, Marca FROM Secoes WHERE CodigoPeca = ? ORDER BY rowid",
                      {k, origem});
        banco.Execute("INSERT INTO Segmentos SELECT ?, Inicio, Fim, SecaoIni, SecaoFim, Marca FROM Segmentos "
                      "WHERE CodigoPeca = ? ORDER BY rowid",
                      {k, origem});
    }
}

void CopiaCalculos(db::Database& banco, int total, std::int32_t modelo) {
    const auto& colunas = banco.Columns("Calculos");
    std::string lista;
    for (std::size_t i = 3; i < colunas.size(); ++i) lista += ", [" + colunas[i] + "]";
    const std::string sql = "INSERT INTO Calculos SELECT NULL, ?, ?" + lista + " FROM Calculos WHERE CodigoCalculo = ?";
    const long long existentes = banco.Count("Calculos");
    for (long long k = existentes + 1; k <= total; ++k)
        banco.Execute(sql, {std::string(Clientes[k % 8]) + " " + std::to_string(k % 331),
                            "Galpão " + std::to_string(k), static_cast<long long>(modelo)});
}

} // namespace

ArquivoFabrica CriaArquivoFabrica(const std::string& nome, int calculos, int formas) {
    ArquivoFabrica a;
    a.programa = std::make_unique<teste::ProgramaFixture>(nome);
    auto& p = *a.programa;
    const auto cat = teste::PreencheCatalogo(p);
    a.CalculoRodado = cat.Calculos.at("0");
    a.pasta = p.pasta;
    auto& banco = *p.ctx.BancoDados;
    banco.BeginTransaction();
    CopiaFormas(banco, formas);
    CopiaCalculos(banco, calculos, a.CalculoRodado);
    banco.Commit();
    FechaBancoDados(p.ctx);
    return a;
}

} // namespace vendrix::bench
