// The repair's box on one program database damaged one way at a time, through the start-up and the
// real repair: what it says is missing is what the damaged page held, judged by the rows before the
// damage; a damage that cost no row names nothing. And a seeded sweep of damages: the box seldom
// names a table that came back whole.
#include "partida_banco.h"
#include "../dbengine/paginas_hostis.h"
#include "data/decisao_reparo.h"
#include "base/numeros.h"
#include "data/modelos_padrao.h"
#include "data/partes_forma.h"

namespace {

constexpr int Formas = 120;

// 300 calculations ("cálculo <code>", works "Sul", on gauges of 10, 12.5 and 5 mm) and 120 form-works,
// beams "V<code>" (V003) and columns "P<code>" (P001), every section and segment their models lay,
// each row wide enough for the tables to run over several leaves.
std::string Modelo() {
    ProgramaTeste t;
    t.CriaBanco();
    {
        auto b = db::Database::Open(t.arquivo);
        b->BeginTransaction();
        for (int k = 1; k <= 300; ++k)
            b->Execute("INSERT INTO Calculos (Nome, Obra, Ferro1, Ferro2, Estribo, Vao, PeDireito) "
                       "VALUES (?, 'Sul', 10, 12.5, 5, 20.25, 6.5)",
                       {db::Value("cálculo " + std::to_string(k))});
        for (int k = 1; k <= Formas; ++k) {
            const std::string codigo = k % 2 ? "V003" : "P001";
            const auto* m = PadraoDoModelo(codigo);
            b->Execute("INSERT INTO Elementos (NomePeca, TipoPeca, Modelo) VALUES (?, ?, ?)",
                       {db::Value((k % 2 ? "V" : "P") + std::to_string(k)), db::Value(static_cast<int>(m->TipoPeca)),
                        db::Value(m->Modelo)});
            for (const auto n : SecoesDoModelo(codigo))
                b->Execute("INSERT INTO Secoes (CodigoPeca, NumeroSecao, TipoSecao, H, B1, B2, BW, HI1, HI2, Ang1, Ang2, Ang3) "
                           "VALUES (?, ?, 1, 30.5, 20.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5)",
                           {db::Value(k), db::Value(n)});
            for (const auto& s : TrechosDoModelo(codigo))
                b->Execute("INSERT INTO Segmentos (CodigoPeca, Inicio, Fim, SecaoIni, SecaoFim) VALUES (?, 10.25, 20.75, ?, ?)",
                           {db::Value(k), db::Value(s.Ini), db::Value(s.Fim)});
        }
        b->Commit();
    }
    return ConteudoArquivo(t.arquivo);
}

// The page `pagina` (numbered from 1) of the file written over with zeros.
void ZeraPagina(const std::string& arquivo, long long pagina) {
    std::fstream f(arquivo, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((pagina - 1) * 4096);
    f << std::string(4096, '\0');
}

long long Raiz(const std::string& arquivo, const std::string& nome) {
    return db::Database::Open(arquivo)
        ->OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = ?", {db::Value(nome)})
        ->Long("rootpage");
}

// A leaf of `tabela` between its first and last zeroed: the row ids it held.
std::pair<long long, long long> ZeraFolhaDoMeio(const std::string& arquivo, const std::string& tabela) {
    long long tamanho = 0;
    const auto folhas = teste::FolhasDaTabela(arquivo, tabela, tamanho);
    EXPECT_GE(folhas.size(), 3u) << tabela;
    if (folhas.size() < 3) return {0, -1};
    const auto meio = folhas.size() / 2;
    ZeraPagina(arquivo, folhas[meio].first);
    return {folhas[meio].second, folhas[meio + 1].second - 1};
}

const std::string Veja = " (veja o original Dezavaza.mdb.bak)";

// The form-works that lost rows of `tabela` (Secoes or Segmentos) with ids in `ids`, said as the
// lack of each, from the rows of the file `antes`, as it was before the damage.
std::vector<std::string> FormasSem(const std::string& antes, const std::string& tabela, std::pair<long long, long long> ids) {
    auto b = db::Database::Open(antes);
    const bool secoes = tabela == "Secoes";
    std::vector<std::string> ditas;
    for (int k = 1; k <= Formas; ++k) {
        PartesForma p{(k % 2 ? "V" : "P") + std::to_string(k), k, k % 2 == 1, {}, {}, k % 2 ? "V003.vec" : "P001.vec"};
        for (auto rs = b->OpenSnapshot("SELECT rowid AS id, NumeroSecao FROM Secoes WHERE CodigoPeca = ?", {db::Value(k)}); !rs->Eof();
             rs->MoveNext())
            if (!secoes || rs->Long("id") < ids.first || rs->Long("id") > ids.second)
                p.Secoes.insert(static_cast<std::int16_t>(rs->Long("NumeroSecao")));
        for (auto rs = b->OpenSnapshot("SELECT rowid AS id, SecaoIni, SecaoFim FROM Segmentos WHERE CodigoPeca = ?", {db::Value(k)});
             !rs->Eof(); rs->MoveNext())
            if (secoes || rs->Long("id") < ids.first || rs->Long("id") > ids.second)
                p.Segmentos.push_back(TrechoSecoes{static_cast<std::int16_t>(rs->Long("SecaoIni")),
                                                   static_cast<std::int16_t>(rs->Long("SecaoFim"))});
        if (auto perda = PerdaNaForma(p, secoes, !secoes); !perda.empty()) ditas.push_back(perda);
    }
    if (ditas.size() > 3) {
        const auto mais = ditas.size() - 3;
        ditas.resize(3);
        ditas.push_back("e mais " + std::to_string(mais) + " fôrmas ficaram sem seções ou segmentos do seu modelo" + Veja);
    }
    return ditas;
}

struct Dano {
    const char* nome;
    // Damages the file and gives what the box says is missing.
    std::function<std::vector<std::string>(const std::string& arquivo, const std::string& antes)> faz;
};

std::vector<Dano> Danos() {
    return {
        {"a leaf of Calculos zeroed",
         [](const std::string& a, const std::string&) -> std::vector<std::string> {
             const auto [de, ate] = ZeraFolhaDoMeio(a, "Calculos");
             auto nome = [](long long k) { return "\"cálculo " + std::to_string(k) + "\" (obra \"Sul\")"; };
             return {"faltam os cálculos " + std::to_string(de) + " a " + std::to_string(ate) + ": " + nome(de) + ", " +
                     nome(de + 1) + ", " + nome(de + 2) + " e mais " + std::to_string(ate - de - 2) + Veja};
         }},
        {"a leaf of Secoes zeroed",
         [](const std::string& a, const std::string& antes) { return FormasSem(antes, "Secoes", ZeraFolhaDoMeio(a, "Secoes")); }},
        {"a leaf of Segmentos zeroed",
         [](const std::string& a, const std::string& antes) {
             return FormasSem(antes, "Segmentos", ZeraFolhaDoMeio(a, "Segmentos"));
         }},
        {"Padrao's page zeroed",
         [](const std::string& a, const std::string&) -> std::vector<std::string> {
             ZeraPagina(a, Raiz(a, "Padrao"));
             return {TextoPadraoPerdido};
         }},
        {"Ferragem's leaf zeroed",
         [](const std::string& a, const std::string&) -> std::vector<std::string> {
             ZeraPagina(a, Raiz(a, "Ferragem"));
             return {"faltam as bitolas de 5 mm, 10 mm e " + TextoNumero(12.5) + " mm, que cálculos guardados usam"};
         }},
        {"an index damaged, every row back",
         [](const std::string& a, const std::string&) -> std::vector<std::string> {
             ZeraPagina(a, Raiz(a, "CalculosPorNome"));
             return {};
         }},
    };
}

} // namespace

TEST(PerdasDoReparo, CadaDanoDizOQueFaltaDeFato) {
    const std::string modelo = Modelo();
    for (const auto& d : Danos()) {
        SCOPED_TRACE(d.nome);
        ProgramaTeste t;
        std::ofstream(t.arquivo, std::ios::binary) << modelo;
        const auto antes = LinhasDasTabelas(t.arquivo);
        const std::string original = (t.pasta / "antes.mdb").string();
        std::ofstream(original, std::ios::binary) << modelo;
        const auto perdas = d.faz(t.arquivo, original);
        EXPECT_EQ(perdas.empty(), std::string(d.nome).find("every row back") != std::string::npos);
        EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
        if (!MostrouTitulos(t, {TituloReparo})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi "
                                                 "guardado em " + t.arquivo + ".bak." + TextoPerdas(perdas));
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, perdas.empty() ? Icone::Informacao : Icone::Exclamacao);
        if (perdas.empty()) {
            EXPECT_EQ(LinhasDasTabelas(t.arquivo), antes) << "every row back";
        }
    }
}

namespace {

// One seeded damage of a page past the schema's: zeroed whole, a run of it overwritten with noise, or
// one cell of a table leaf zeroed.
void DanoSorteado(std::string& bytes, std::mt19937& sorte) {
    const std::size_t paginas = bytes.size() / 4096;
    const std::size_t pagina = std::uniform_int_distribution<std::size_t>(1, paginas - 1)(sorte);
    const std::size_t inicio = pagina * 4096;
    switch (std::uniform_int_distribution<int>(0, 2)(sorte)) {
    case 0: std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(inicio), 4096, '\0'); break;
    case 1: {
        const std::size_t de = std::uniform_int_distribution<std::size_t>(0, 4000)(sorte);
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 4096 - de)(sorte);
        for (std::size_t k = 0; k < n; ++k) bytes[inicio + de + k] = static_cast<char>(sorte());
        break;
    }
    default: {
        const auto celulas = teste::CelulasDasFolhas(bytes);
        if (celulas.empty()) return;
        const auto& c = celulas[std::uniform_int_distribution<std::size_t>(0, celulas.size() - 1)(sorte)];
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(c.celula), std::min<std::size_t>(c.local + 4, bytes.size() - c.celula), '\0');
    }
    }
}

} // namespace

// Seeded damages of one database, each repaired: the boxes that name a table every row of which came
// back unchanged (judged against the rows before the damage) stay within 2% of the repairs.
TEST(PerdasDoReparo, VarreduraNaoNomeiaTabelaQueVoltouInteira) {
    const std::string modelo = Modelo(); // before the test's own folder, which shares its name
    ProgramaTeste t;
    std::ofstream(t.arquivo, std::ios::binary) << modelo;
    const auto antes = LinhasDasTabelas(t.arquivo);
    std::mt19937 sorte(85);
    int reparos = 0, alarmes = 0;
    std::map<std::string, int> porTabela;
    for (int vez = 0; vez < 100; ++vez) {
        std::string bytes = modelo;
        DanoSorteado(bytes, sorte);
        fs::remove(t.arquivo + ".bak");
        teste::GravaBytes(t.arquivo, bytes);
        db::Database::RepairReport r;
        try {
            if (!db::Database::Repair(t.arquivo, EsquemaDoReparo(), &r)) continue;
        } catch (const db::Database::RepairRefused&) {
            continue;
        }
        ++reparos;
        auto banco = db::Database::Open(t.arquivo);
        bool alarme = false;
        for (const auto& curta : r.incompleteTables) {
            db::Database::RepairReport so = r;
            so.incompleteTables = {curta};
            if (PerdasDoReparo(so, banco.get()).empty()) continue;
            if (teste::Linhas(t.arquivo, curta.name) != antes.at(curta.name)) continue;
            alarme = true;
            ++porTabela[curta.name];
        }
        alarmes += alarme;
    }
    std::string detalhe;
    for (const auto& [tabela, n] : porTabela) detalhe += tabela + ": " + std::to_string(n) + " ";
    EXPECT_GT(reparos, 80);
    EXPECT_LE(alarmes * 50, reparos) << alarmes << " of " << reparos << " repairs named a table that came back whole; " << detalhe;
}
