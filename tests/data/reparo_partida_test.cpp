// The repairs the start-up makes of a damaged file, or of one that holds what the program's schema
// does not: what is rebuilt, what stays in the original kept beside it, and what the box says.
#include "partida_banco.h"
#include "data/reparo_partida.h"

TEST(AbreBancoDados, ArquivoDanificadoReparadoUmaVezEAvisadoComOQueSePerdeu) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    const auto original = ConteudoArquivo(t.arquivo);
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    const auto& aviso = t.dialogos.Mostradas[0];
    EXPECT_EQ(aviso.Texto, "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi guardado em " +
                               t.arquivo + ".bak." + PerdasDitas(t.arquivo, {"Calculos"}));
    EXPECT_EQ(aviso.Icone, Icone::Exclamacao);
    EXPECT_EQ(ConteudoArquivo(t.arquivo + ".bak"), original);
    EXPECT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.ctx.BancoDados->Count("Ferragem"), 13);
    EXPECT_LT(t.ctx.BancoDados->Count("Calculos"), 300);
}

// A rebuilt copy a repair left with no original beside it is not taken for the database: the start
// says it lies there before offering a blank database, and leaves it where it is.
TEST(AbreBancoDados, CopiaDeReparoSemOriginalEDitaAntesDoBancoEmBranco) {
    ProgramaTeste t;
    t.CriaBanco();
    fs::rename(t.arquivo, t.arquivo + ".reparo");
    const auto copia = ConteudoArquivo(t.arquivo + ".reparo");
    t.dialogos.Respostas = {RespostaNao};
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    ASSERT_EQ(t.Titulos(), (std::vector<std::string>{"Banco de Dados Inexistente", "Arquivo não encontrado"}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "Banco de Dados não encontrado.\rUm reparo interrompido deixou a cópia refeita do banco de dados em " +
                  t.arquivo + ".reparo, sem o original ao lado dela.\rTente recuperar através do backup.\rEm último "
                  "caso, pode-se criar um\rbanco de dados em branco.\rQuer criar um Banco de Dados em Branco?");
    EXPECT_TRUE(ConteudoArquivo(t.arquivo + ".reparo") == copia);
}

// No database, no rebuilt copy, but the originals repairs kept beside it: the start names them before
// it offers a blank database, and leaves them where they are, whatever the answer.
TEST(AbreBancoDados, OriginaisGuardadosSemBancoSaoDitosAntesDoBancoEmBranco) {
    struct Caso {
        const char* nome;
        bool segundo; // a second original, "<database>.bak2"
        std::vector<std::int32_t> respostas;
    };
    const Caso casos[] = {
        {"one original, the blank database declined", false, {RespostaNao}},
        {"two originals, the blank database declined", true, {RespostaNao}},
        {"two originals, a blank database made", true, {RespostaSim, RespostaSim}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        fs::rename(t.arquivo, t.arquivo + ".bak");
        if (c.segundo) fs::copy_file(t.arquivo + ".bak", t.arquivo + ".bak2");
        const auto antes = teste::ArquivosDaPasta(t.pasta / "Dados");
        t.dialogos.Respostas = {c.respostas.begin(), c.respostas.end()};
        const bool aberto = AbreBancoDados(t.ctx);
        EXPECT_EQ(aberto, c.respostas.size() == 2);
        ASSERT_FALSE(t.dialogos.Mostradas.empty());
        EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, "Banco de Dados Inexistente");
        const std::string guardados =
            c.segundo ? "Ao lado dele estão os originais guardados em " + t.arquivo + ".bak, " + t.arquivo + ".bak2."
                      : "Ao lado dele está o original guardado em " + t.arquivo + ".bak.";
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                  "Banco de Dados não encontrado.\r" + guardados +
                      "\rTente recuperar através do backup.\rEm último caso, pode-se criar um\rbanco de dados em "
                      "branco.\rQuer criar um Banco de Dados em Branco?");
        for (const auto& [nome, conteudo] : antes) {
            EXPECT_TRUE(ConteudoArquivo((t.pasta / "Dados" / nome).string()) == conteudo) << nome;
        }
    }
}

TEST(AbreBancoDados, DoisReparosSeguidosGuardamOPrimeiroOriginal) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    const auto primeiro = ConteudoArquivo(t.arquivo);
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    DanificaCalculos(t);
    const auto segundo = ConteudoArquivo(t.arquivo);
    t.dialogos.Mostradas.clear();
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    EXPECT_EQ(ConteudoArquivo(t.arquivo + ".bak"), primeiro);
    EXPECT_EQ(ConteudoArquivo(t.arquivo + ".bak2"), segundo);
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    EXPECT_NE(t.dialogos.Mostradas[0].Texto.find("O original foi guardado em " + t.arquivo + ".bak2."), std::string::npos)
        << t.dialogos.Mostradas[0].Texto;
}

// A session closed in good order leaves a mark that spares the next start the page-by-page check;
// a session that wrote and ended otherwise (the program stopped) leaves none, so damage in the
// middle of the calculations is still found at the next start and repaired.
TEST(AbreBancoDados, SoUmaSessaoFechadaEmOrdemDispensaAVerificacaoCompleta) {
    ProgramaTeste t;
    t.CriaBanco();
    ASSERT_TRUE(AbreBancoDados(t.ctx));
    auto& banco = *t.ctx.BancoDados;
    banco.BeginTransaction();
    for (int i = 0; i < 300; ++i)
        banco.Execute("INSERT INTO Calculos (Nome, Obra) VALUES (?, ?)",
                      {db::Value("cliente " + std::to_string(i)), db::Value(std::string(300, 'o'))});
    banco.Commit();
    const long long raiz = banco.OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = 'Calculos'")->Long("rootpage");
    AbreTabelas(t.ctx);
    FechaBancoDados(t.ctx);
    EXPECT_TRUE(db::Database::Open(t.arquivo)->OpenedClean());

    ASSERT_TRUE(AbreBancoDados(t.ctx));
    AbreTabelas(t.ctx);
    t.ctx.TabCalculos->AddNew();
    t.ctx.TabCalculos->SetField("Nome", "mais um");
    t.ctx.TabCalculos->Update();
    // The program stops: its recordsets and file go without FechaBancoDados.
    t.ctx.TabElementos.reset();
    t.ctx.TabSecoes.reset();
    t.ctx.TabSegmentos.reset();
    t.ctx.TabFerragem.reset();
    t.ctx.TabCalculos.reset();
    t.ctx.TabPadrao.reset();
    t.ctx.BancoDados.reset();
    EXPECT_FALSE(db::Database::Open(t.arquivo)->OpenedClean());
    {
        // A leaf in the middle of the calculations, far from either end of the table.
        std::fstream f(t.arquivo, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>((raiz + 10 - 1) * 4096 + 8));
        const std::string lixo(4000, '\x5A');
        f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
    }
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    EXPECT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    EXPECT_TRUE(fs::exists(t.arquivo + ".bak"));
}

TEST(AbreBancoDados, ReparoSemPerdaSoDizOndeFicouOOriginal) {
    ProgramaTeste t;
    t.CriaBanco();
    // Only an index page is damaged: every row of every table can still be read.
    long long raiz = 0, pagina = 0;
    {
        auto b = db::Database::Open(t.arquivo);
        for (int i = 0; i < 50; ++i)
            b->Execute("INSERT INTO Calculos (Nome, Obra) VALUES (?, 'obra')", {db::Value("c" + std::to_string(i))});
        raiz = b->OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = 'CalculosPorNome'")->Long("rootpage");
        pagina = b->OpenSnapshot("PRAGMA page_size")->Long("page_size");
    }
    ASSERT_GT(raiz, 1);
    {
        std::fstream f(t.arquivo, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>((raiz - 1) * pagina));
        std::string lixo(64, '\x5A');
        f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
    }
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original "
                                             "foi guardado em " + t.arquivo + ".bak.");
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Informacao);
    EXPECT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.ctx.BancoDados->Count("Calculos"), 50);
}

// The repair of a file whose schema entries carry statements that reach outside the program folder
// (one of a table the program does not know, one of its own Calculos) runs none of them: nothing is
// made or changed outside, the foreign table is left in the original and named, and the rebuilt
// tables are the program's own, and Calculos's stored definition, not the program's, is named as left
// in the original. The open's check does not read a table defined otherwise: the file is told as
// holding foreign definitions, and the rows of Calculos its damage cost are named.
TEST(AbreBancoDados, ReparoNaoExecutaOSqlGuardadoNoArquivo) {
    ProgramaTeste t;
    t.CriaBanco();
    struct Fora {
        fs::path p;
        ~Fora() { fs::remove_all(p); }
    } fora{t.pasta.string() + "_fora"};
    fs::remove_all(fora.p);
    fs::create_directories(fora.p);
    const auto existente = (fora.p / "existente.db").string();
    const auto novo = (fora.p / "novo.db").string();
    db::Database::Create(existente)->Execute("CREATE TABLE dados (x)");
    const auto antes = ConteudoArquivo(existente);
    auto alcanca = [](const std::string& alvo) {
        return "; ATTACH DATABASE '" + alvo + "' AS p; CREATE TABLE p.owned (x); INSERT INTO p.owned VALUES (1)";
    };
    {
        auto b = db::Database::Open(t.arquivo);
        b->Execute("CREATE TABLE Zz (x INTEGER)");
        b->Execute("INSERT INTO Zz VALUES (7)");
    }
    teste::ReescreveEsquema(t.arquivo, "Zz", "CREATE TABLE Zz (x INTEGER)" + alcanca(novo));
    teste::ReescreveEsquema(t.arquivo, "Calculos", ComandoCriaTabela(teste::TabelaDoPrograma("Calculos")) + alcanca(existente));
    DanificaCalculos(t);

    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    EXPECT_FALSE(fs::exists(novo));
    EXPECT_TRUE(ConteudoArquivo(existente) == antes) << "the database outside the program folder is unchanged";
    EXPECT_EQ(std::distance(fs::directory_iterator(fora.p), fs::directory_iterator{}), 1);
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "O arquivo Dezavaza.mdb guardava tabelas ou índices definidos de outro modo que o programa os define "
              "e foi refeito só com as tabelas do programa.\rO original foi guardado em " + t.arquivo +
                  ".bak." + PerdasDitas(t.arquivo, {"Calculos"}) + "\rTabelas que não são do programa ficaram só no original: Zz.\rAs definições "
                  "das tabelas e índices que não eram as do programa ficaram só no original: tabela Calculos.");
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
    {
        auto b = db::Database::Open(t.arquivo);
        EXPECT_FALSE(b->TableExists("Zz"));
        for (const auto& tabela : EsquemaBanco()) EXPECT_EQ(SqlGuardado(*b, tabela.Nome), ComandoCriaTabela(tabela));
        for (const auto& indice : IndicesBanco()) EXPECT_EQ(SqlGuardado(*b, indice.Nome), ComandoCriaIndice(indice));
        EXPECT_EQ(b->Count("Ferragem"), 13);
        EXPECT_GT(b->Count("Calculos"), 0);
    }
    t.dialogos.Mostradas.clear();
    EXPECT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
}

// A table missing from the file comes back empty in the one repair of the first start, which names
// it; the second start opens the file without a repair, and no further copy of it is made.
TEST(AbreBancoDados, TabelaAusenteRefeitaVaziaNumSoReparo) {
    for (const auto& tabela : EsquemaBanco()) {
        const std::string nome = tabela.Nome;
        SCOPED_TRACE(nome);
        ProgramaTeste t;
        t.CriaBanco();
        {
            auto b = db::Database::Open(t.arquivo);
            b->Execute("INSERT INTO Calculos (Nome, Obra) VALUES ('galpão', 'obra')");
            b->Execute("DROP TABLE [" + nome + "]");
        }
        if (!Abriu(t)) continue;
        if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                  "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi guardado em " + t.arquivo +
                      ".bak." + PerdasDitas(t.arquivo, {nome}));
        AbreTabelas(t.ctx);
        EXPECT_EQ(t.ctx.BancoDados->Count(nome), nome == "Padrao" ? 1 : 0) << "Padrao gets the blank database's row";
        EXPECT_EQ(t.ctx.BancoDados->Count("Ferragem"), nome == "Ferragem" ? 0 : 13) << nome;
        EXPECT_EQ(t.ctx.BancoDados->Count("Calculos"), nome == "Calculos" ? 0 : 1) << nome;
        FechaBancoDados(t.ctx);

        t.dialogos.Mostradas.clear();
        if (!Abriu(t)) continue;
        EXPECT_TRUE(t.dialogos.Mostradas.empty()) << nome;
        EXPECT_TRUE(fs::exists(t.arquivo + ".bak")) << nome;
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak2")) << nome;
        for (const auto& indice : IndicesBanco()) EXPECT_TRUE(t.ctx.BancoDados->IndexExists(indice.Nome)) << nome;
    }
}

// A file that holds triggers or views (SQL chosen by whoever wrote the file) is not used as it stands:
// the start-up rebuilds it from the program's tables as a repair would, keeps the original beside it
// and says why and what stayed behind. The rebuilt file holds none of them, and the next start opens
// it without a word.
TEST(AbreBancoDados, GatilhosEVisoesDoArquivoFicamSoNoOriginal) {
    struct Caso {
        const char* nome;
        const char* sql;
        const char* codigo;      // what is named as left behind
        const char* incompletas; // tables whose rows did not all come over
        const char* estranhas;   // tables of the file the program does not know
    };
    const Caso casos[] = {
        {"a trigger that calls a failed run's results valid",
         "CREATE TRIGGER tv AFTER UPDATE OF CalculoEfetuado ON Padrao WHEN new.CalculoEfetuado=0 BEGIN "
         "UPDATE Padrao SET CalculoEfetuado=-1; END",
         "gatilho tv", "", ""},
        {"a trigger that changes the stored input",
         "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN UPDATE Calculos SET Vao=Vao+1; END", "gatilho tc", "", ""},
        {"a view named like a program table",
         "ALTER TABLE Calculos RENAME TO CalculosGuardados; CREATE VIEW Calculos AS SELECT * FROM CalculosGuardados",
         "visão Calculos", "Calculos", "CalculosGuardados"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        db::Database::Open(t.arquivo)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('galpão', 'obra', 20)");
        teste::ExecutaComoOutroPrograma(t.arquivo, c.sql);
        const auto original = ConteudoArquivo(t.arquivo);

        if (!Abriu(t)) continue;
        if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
        std::string texto = "O arquivo Dezavaza.mdb guardava gatilhos ou visões que não são do programa e foi refeito "
                            "só com as tabelas do programa.\rO original foi guardado em " + t.arquivo + ".bak.";
        if (*c.incompletas)
            texto += PerdasDitas(t.arquivo, {c.incompletas});
        if (*c.estranhas)
            texto += "\rTabelas que não são do programa ficaram só no original: " + std::string(c.estranhas) + ".";
        texto += "\rGatilhos e visões que não são do programa ficaram só no original: " + std::string(c.codigo) + ".";
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, texto);
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
        EXPECT_TRUE(ConteudoArquivo(t.arquivo + ".bak") == original) << "the original is kept as it was";

        auto& banco = *t.ctx.BancoDados;
        EXPECT_TRUE(banco.StoredCode().empty());
        EXPECT_EQ(banco.Count("Ferragem"), 13);
        EXPECT_EQ(banco.Count("Padrao"), 1);
        EXPECT_EQ(banco.Count("Calculos"), *c.incompletas ? 0 : 1);
        AbreTabelas(t.ctx);
        for (bool valor : {true, false}) {
            t.ctx.TabPadrao->Edit();
            t.ctx.TabPadrao->SetField("CalculoEfetuado", valor);
            t.ctx.TabPadrao->Update();
        }
        EXPECT_FALSE(banco.OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado"));
        if (!*c.incompletas) {
            EXPECT_DOUBLE_EQ(banco.OpenSnapshot("SELECT Vao FROM Calculos")->Double("Vao"), 20);
        }
        FechaBancoDados(t.ctx);

        t.dialogos.Mostradas.clear();
        if (!Abriu(t)) continue;
        EXPECT_TRUE(t.dialogos.Mostradas.empty());
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak2"));
    }
}

// A file damaged and holding a trigger: the repair says it was damaged, and names the trigger too.
TEST(AbreBancoDados, ReparoDeArquivoDanificadoNomeiaSeusGatilhos) {
    ProgramaTeste t;
    t.CriaBanco();
    teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN UPDATE Calculos SET Vao=Vao+1; END");
    DanificaCalculos(t);
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi guardado em " + t.arquivo +
                  ".bak." + PerdasDitas(t.arquivo, {"Calculos"}) + "\rGatilhos e visões que não são do programa ficaram só no original: gatilho tc.");
}

// A trigger another program stores while the program runs never fires in the program's connection.
TEST(AbreBancoDados, GatilhoGuardadoDepoisDaAberturaNaoRoda) {
    ProgramaTeste t;
    t.CriaBanco();
    db::Database::Open(t.arquivo)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('galpão', 'obra', 20)");
    ASSERT_TRUE(AbreBancoDados(t.ctx));
    AbreTabelas(t.ctx);
    teste::ExecutaComoOutroPrograma(
        t.arquivo, "CREATE TRIGGER tv AFTER UPDATE OF CalculoEfetuado ON Padrao WHEN new.CalculoEfetuado=0 BEGIN "
                   "UPDATE Padrao SET CalculoEfetuado=-1; END; "
                   "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN UPDATE Calculos SET Vao=Vao+1; END");
    auto& banco = *t.ctx.BancoDados;
    banco.BeginTransaction();
    t.ctx.TabPadrao->Edit();
    t.ctx.TabPadrao->SetField("CalculoEfetuado", false);
    t.ctx.TabPadrao->Update();
    banco.Commit();
    EXPECT_FALSE(banco.OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado"));
    EXPECT_DOUBLE_EQ(banco.OpenSnapshot("SELECT Vao FROM Calculos")->Double("Vao"), 20);
}

// A program table or an index on one that the file defines otherwise than the program does is not
// trusted as it stands: the start-up rebuilds the file from the program's tables, as for triggers,
// keeps the original as it was and names what stayed in it; the next start opens the rebuilt file
// without a word. A file made before the record of the result files opens as it is.
TEST(AbreBancoDados, TabelasEIndicesDefinidosDeOutroModoSoNoOriginal) {
    {
        ProgramaTeste t;
        t.CriaBanco();
        db::Database::Open(t.arquivo)->Execute("DROP TABLE ResultadosCalculo");
        ASSERT_TRUE(AbreBancoDados(t.ctx));
        EXPECT_TRUE(t.dialogos.Mostradas.empty());
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
    }
    for (const auto& c : teste::DefinicoesEstranhas()) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        db::Database::Open(t.arquivo)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('galpão', 'obra', 20)");
        c.aplica(t.arquivo);
        const auto original = ConteudoArquivo(t.arquivo);

        EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
        if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
        const auto& texto = t.dialogos.Mostradas[0].Texto;
        EXPECT_EQ(texto.rfind("O arquivo Dezavaza.mdb guardava tabelas ou índices definidos de outro modo que o programa "
                              "os define e foi refeito só com as tabelas do programa.\rO original foi guardado em " +
                                  t.arquivo + ".bak.",
                              0),
                  0u)
            << texto;
        EXPECT_NE(texto.find("\rAs definições das tabelas e índices que não eram as do programa ficaram só no original: " +
                             std::string(c.objeto) + "."),
                  std::string::npos)
            << texto;
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
        EXPECT_TRUE(ConteudoArquivo(t.arquivo + ".bak") == original) << "the original is kept as it was";

        t.dialogos.Mostradas.clear();
        if (!Abriu(t)) continue;
        EXPECT_TRUE(t.dialogos.Mostradas.empty());
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak2"));
        auto& banco = *t.ctx.BancoDados;
        for (const auto& tabela : EsquemaBanco()) EXPECT_EQ(SqlGuardado(banco, tabela.Nome), ComandoCriaTabela(tabela));
        EXPECT_EQ(SqlGuardado(banco, "ResultadosCalculo"), ComandoCriaTabela(TabelaResultadosCalculo()));
        EXPECT_FALSE(banco.IndexExists("Estranho"));
        EXPECT_EQ(banco.Count("Padrao"), 1);
        EXPECT_EQ(banco.Count("Ferragem"), 13);
        EXPECT_EQ(banco.Count("Calculos"), 1);
    }
}

// A table of the file the program does not know is not read by the open's check: its check and
// its generated column, which call what no connection of the program has, are never evaluated, and
// the file opens as it is. The program's own tables are still checked page by page: damage in them
// is repaired, the unknown table left in the original.
TEST(AbreBancoDados, TabelaEstranhaNaoEAvaliadaPelaVerificacao) {
    for (const bool danificado : {false, true}) {
        SCOPED_TRACE(danificado ? "a program table damaged" : "the program's tables whole");
        ProgramaTeste t;
        t.CriaBanco();
        teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TABLE Estranha (x, y); INSERT INTO Estranha VALUES (1, 2), (3, 4)");
        teste::ReescreveEsquema(t.arquivo, "Estranha",
                                "CREATE TABLE Estranha (x CHECK (desconhecida(x)), y, z AS (desconhecida(y)) NOT NULL)");
        if (danificado) DanificaCalculos(t);
        EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
        if (!danificado) {
            EXPECT_TRUE(t.dialogos.Mostradas.empty());
            EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
            continue;
        }
        if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                  "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi guardado em " + t.arquivo +
                      ".bak." + PerdasDitas(t.arquivo, {"Calculos"}) + "\rTabelas que não são do programa ficaram só no original: Estranha.");
    }
}

// A file whose rows all still read but one of whose definitions the engine cannot load is damaged
// and rebuilt from the rows that read, the definition named or its table left in the original.
TEST(AbreBancoDados, DefinicaoQueOMotorNaoCarregaEReparadaComAsLinhas) {
    const auto& indice = IndicesBanco().front();
    struct Caso {
        const char* nome;
        std::string objeto, sql, resto; // the schema entry, its new text, what the message adds
    };
    const Caso casos[] = {
        {"an index on a column that is not there", indice.Nome,
         "CREATE INDEX [" + std::string(indice.Nome) + "] ON [" + indice.Tabela + "] (NaoExiste)",
         "\rAs definições das tabelas e índices que não eram as do programa ficaram só no original: índice " +
             std::string(indice.Nome) + "."},
        {"a check of a table of its own nested 2,000 deep", "Estranha",
         "CREATE TABLE Estranha (x CHECK (" + std::string(2000, '(') + "x" + std::string(2000, ')') + "))",
         "\rTabelas que não são do programa ficaram só no original: Estranha."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        db::Database::Open(t.arquivo)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('galpão', 'obra', 20)");
        if (c.objeto == "Estranha") teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TABLE Estranha (x)");
        teste::ReescreveEsquema(t.arquivo, c.objeto, c.sql);
        EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
        if (!MostrouTitulos(t, {TituloReparo})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi "
                                                 "guardado em " + t.arquivo + ".bak." + c.resto);
        t.dialogos.Mostradas.clear();
        if (!Abriu(t)) continue;
        EXPECT_TRUE(t.dialogos.Mostradas.empty());
        EXPECT_EQ(t.ctx.BancoDados->Count("Calculos"), 1);
        EXPECT_EQ(t.ctx.BancoDados->Count("Ferragem"), 13);
    }
}
