// What the start-up's checks take for damage and what they accept: tables whose roots were
// exchanged, whatever the program writes, definitions the engine cannot read.
#include "partida_banco.h"

// Program tables whose roots were exchanged, or one pointed at another's tree, their texts exact.
// The check at the open finds the file damaged (the frame check alone where the rows under a root
// have another number of fields than the table), and the repair copies no tree into a table whose
// rows it does not hold: each table holds its own rows or none (Padrao then the blank database's
// row), and every table that lost its rows is named.
TEST(AbreBancoDados, RaizesTrocadasDeDuasTabelasSaoDano) {
    std::string modelo;
    std::map<std::string, std::string> antes;
    ModeloRaizesTrocadas(modelo, antes);
    for (const auto& c : teste::CasosRaizesTrocadas()) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        std::ofstream(t.arquivo, std::ios::binary) << modelo;
        teste::ExecutaComoOutroPrograma(t.arquivo, "PRAGMA writable_schema = ON; " + c.sql);
        const std::string marcado = t.arquivo + ".marcado";
        fs::copy_file(t.arquivo, marcado);
        teste::MarcaSemVerificar(marcado);
        for (const auto& arquivo : c.moldura ? std::vector<std::string>{t.arquivo, marcado} : std::vector<std::string>{t.arquivo}) {
            SCOPED_TRACE(arquivo == marcado ? "closed in good order" : "not marked");
            int numero = 0;
            try {
                AbreBancoVerificado(arquivo, AvisoEspera(std::chrono::milliseconds(0)));
            } catch (const ErroExecucao& e) {
                numero = e.Numero;
            }
            EXPECT_EQ(numero, NumeroErro::ArquivoDanificado);
        }
        EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
        ReparadoComAsPerdidas(t, c, antes);
    }
}

// The same in a file another program left in write-ahead-log mode, the exchange copied into the
// file or still in the log beside it: the start-up reads the file's pages with the log's in them,
// repairs it and names the tables that lost their rows; no table holds another's. The file is in
// the program's journal after it.
TEST(AbreBancoDados, RaizesTrocadasNumArquivoEmModoDeLogSaoDano) {
    std::string modelo;
    std::map<std::string, std::string> antes;
    ModeloRaizesTrocadas(modelo, antes);
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog}) {
        const bool noLog = diario == teste::Diario::AindaNoLog;
        SCOPED_TRACE(noLog ? "the exchange in the log" : "the exchange in the file");
        for (const auto& c : teste::CasosRaizesTrocadas()) {
            SCOPED_TRACE(c.nome);
            ProgramaTeste t;
            std::ofstream(t.arquivo, std::ios::binary) << modelo;
            teste::ExecutaComoOutroPrograma(t.arquivo, "PRAGMA writable_schema = ON; " + c.sql, diario);
            EXPECT_EQ(ConteudoArquivo(t.arquivo).substr(18, 2), std::string("\2\2"));
            EXPECT_EQ(fs::exists(t.arquivo + "-wal"), noLog);
            EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
            ReparadoComAsPerdidas(t, c, antes);
            EXPECT_EQ(ConteudoArquivo(t.arquivo).substr(18, 2), std::string("\1\1"));
            EXPECT_FALSE(fs::exists(t.arquivo + "-wal"));
        }
    }
}

// Whatever the program writes into its tables, the checks at the open accept, and a repair copies
// whole: random rows of every kind of value, long texts among them, added and removed, in a file
// closed in good order or not.
TEST(AbreBancoDados, VerificacaoAceitaOQueOProgramaGrava) {
    for (unsigned semente = 1; semente <= 12; ++semente) {
        SCOPED_TRACE(::testing::Message() << "seed " << semente);
        std::mt19937 sorte(semente);
        auto ate = [&](int n) { return std::uniform_int_distribution<int>(0, n)(sorte); };
        ProgramaTeste t;
        t.CriaBanco();
        {
            auto b = db::Database::Open(t.arquivo);
            b->BeginTransaction();
            std::vector<const TabelaEsquema*> tabelas;
            for (const auto& tabela : EsquemaBanco()) tabelas.push_back(&tabela);
            tabelas.push_back(&TabelaResultadosCalculo());
            for (const auto* tabela : tabelas) {
                for (int linha = ate(40); linha > 0; --linha) {
                    std::string colunas, marcas;
                    std::vector<db::Value> valores;
                    for (const auto& c : tabela->Colunas) {
                        if (c.Tipo == TipoColuna::Contador || (c.Tipo != TipoColuna::Bit && ate(4) == 0)) continue;
                        colunas += (colunas.empty() ? "[" : ", [") + std::string(c.Nome) + "]";
                        marcas += marcas.empty() ? "?" : ", ?";
                        switch (c.Tipo) {
                        case TipoColuna::Texto:
                            valores.emplace_back(std::string(static_cast<std::size_t>(ate(c.Tamanho ? c.Tamanho : 6000)),
                                                             static_cast<char>('a' + ate(25))));
                            break;
                        case TipoColuna::Duplo:
                        case TipoColuna::DataHora: valores.emplace_back(ate(1000000) / 7.0); break;
                        case TipoColuna::Bit: valores.emplace_back(static_cast<long long>(-ate(1))); break;
                        default: valores.emplace_back(static_cast<long long>(ate(1 << 30))); break;
                        }
                    }
                    const std::string tabelaSql = "INSERT INTO [" + std::string(tabela->Nome) + "] ";
                    b->Execute(colunas.empty() ? tabelaSql + "DEFAULT VALUES" : tabelaSql + "(" + colunas + ") VALUES (" + marcas + ")",
                               valores);
                }
                if (ate(2) == 0) b->Execute("DELETE FROM [" + std::string(tabela->Nome) + "] WHERE rowid % 3 = 0");
            }
            b->Commit();
            if (ate(1) == 0) {
                b->CheckOnOpen();
                b->MarkClosedCleanly();
            }
        }
        EXPECT_NO_THROW(AbreBancoVerificado(t.arquivo, AvisoEspera(std::chrono::milliseconds(0))));
        // A repair (here of a file that holds a trigger) takes every row of every table over: no
        // tree is taken for another table's.
        std::map<std::string, std::string> antes;
        for (const auto& tabela : EsquemaBanco()) antes[tabela.Nome] = Linhas(t.arquivo, tabela.Nome);
        teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
        if (!MostrouTitulos(t, {TituloReparo})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto.find("Não foi possível recuperar"), std::string::npos);
        for (const auto& tabela : EsquemaBanco()) {
            // An empty Padrao gets the blank database's row.
            if (std::string(tabela.Nome) == "Padrao" && antes["Padrao"].empty()) continue;
            EXPECT_EQ(Linhas(t.arquivo, tabela.Nome), antes[tabela.Nome]) << tabela.Nome;
        }
    }
}

// Whatever keeps the check from vouching for the file keeps the file from being used: a file of a
// newer format than the engine reads is not taken as fine.
TEST(AbreBancoDados, FalhaInesperadaDaVerificacaoNaoAbreOArquivo) {
    ProgramaTeste t;
    t.CriaBanco();
    {
        std::fstream f(t.arquivo, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(44); // the schema format number
        const char formato[4] = {0, 0, 0, 9};
        f.write(formato, 4);
    }
    const auto antes = ConteudoArquivo(t.arquivo);
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), NumeroErro::ErroBancoGenerico);
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.ctx.BancoDados, nullptr);
    EXPECT_EQ(t.Titulos(), (std::vector<std::string>{"Arquivo não existe ou impróprio"}));
    EXPECT_TRUE(ConteudoArquivo(t.arquivo) == antes);
}

// A program table's definition cut short, made unparsable, or naming another table's columns, every
// row of every table whole in the file: the start-up repairs the file, reading that table's rows
// under the program's definition, and every row of every table comes back as it was.
TEST(AbreBancoDados, DefinicaoIlegivelDeTabelaDoProgramaEReparadaComTodasAsLinhas) {
    std::string modelo;
    std::map<std::string, std::string> antes;
    ModeloRaizesTrocadas(modelo, antes);
    // Each table named with the columns of a table of another width.
    const std::map<std::string, std::string> outra = {{"Ferragem", "Segmentos"}, {"Calculos", "Padrao"}, {"Secoes", "Ferragem"}};
    for (const auto& [tabela, outraTabela] : outra) {
        const std::string sql = ComandoCriaTabela(teste::TabelaDoPrograma(tabela));
        std::string outraLista = ComandoCriaTabela(teste::TabelaDoPrograma(outraTabela));
        outraLista.replace(0, outraLista.find('('), "CREATE TABLE [" + tabela + "] ");
        const std::pair<const char*, std::string> casos[] = {
            {"cut short", sql.substr(0, sql.size() / 2)},
            {"unparsable", teste::DefinicaoAlterada(tabela, "[Marca] BIT NOT NULL DEFAULT 0",
                                                    "[Marca] BIT NOT NULL DEFAULT 0 CHECK (" + std::string(2000, '(') +
                                                        "Marca" + std::string(2000, ')') + ")")},
            {"another column list", outraLista},
        };
        for (const auto& [nome, definicao] : casos) {
            SCOPED_TRACE(tabela + ", " + nome);
            ProgramaTeste t;
            std::ofstream(t.arquivo, std::ios::binary) << modelo;
            teste::ReescreveEsquema(t.arquivo, tabela, definicao);
            EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
            if (!MostrouTitulos(t, {TituloReparo})) continue;
            // Nothing lost; the file's definition of the table stays in the original.
            const auto& texto = t.dialogos.Mostradas[0].Texto;
            EXPECT_EQ(texto.find("Não foi possível recuperar"), std::string::npos) << texto;
            const std::string fim = "ficaram só no original: tabela " + tabela + ".";
            EXPECT_TRUE(texto.size() > fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0) << texto;
            for (const auto& [cada, linhas] : antes) EXPECT_EQ(Linhas(t.arquivo, cada), linhas) << cada;
        }
    }
}

// A program table whose definition cannot be read, and under whose root lie the records of another
// table (as wide as another table of the program's): its rows cannot be read whole. The repair does
// not put a copy in place: the file stays as it was, and the start-up names the table.
TEST(AbreBancoDados, DefinicaoIlegivelSemAsLinhasDaTabelaNomeiaATabelaENadaMuda) {
    ProgramaTeste t;
    t.CriaBanco();
    teste::PreencheTabelas(*db::Database::Open(t.arquivo));
    teste::ExecutaComoOutroPrograma(t.arquivo, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE "
                                               "[Ferragem] ([CodigoFerro]', rootpage = (SELECT rootpage FROM "
                                               "sqlite_master WHERE name = 'Segmentos') WHERE name = 'Ferragem'");
    const fs::path dados = t.pasta / "Dados";
    const auto antes = teste::ArquivosDaPasta(dados);
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
    if (!MostrouTitulos(t, {"Arquivo corrompido ou com defeitos"})) return;
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "Arquivo de banco de dados dezavaza.mdb corrompido: a definição da tabela Ferragem não pôde ser lida; "
              "nada foi alterado.\rSolicite ajuda do Adm. de Sistema");
}
