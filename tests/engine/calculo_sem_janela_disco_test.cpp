// The calculation run without a window and the disk: when its writes reach the disk, and the result
// files its commit vouches for, each the file the run wrote and read back, or the run fails naming it.
#include "support/sem_janela.h"
#include "support/falha_sistema.h"

namespace vendrix {
namespace {

// A run waits for the disk at its start, where it withdraws the old results' validity, once for its
// result files and their folder, and at its end, where the stored state and the mark of good order
// share one commit (a commit waits for four flushes: the journal, its folder, the journal's header,
// the database). Each result file goes to the disk once.
TEST_F(SemJanela, ARunWaitsForTheDiskAtItsStartAndItsEnd) {
    auto limpo = [&] { return db::Database::Open(f.Arquivo("Dezavaza.mdb"))->OpenedClean(); };
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro); // the stored results now count as valid
    ASSERT_TRUE(limpo());
    std::map<std::string, int> resultados;
    for (const auto& nome : ArquivosResultado()) resultados[fs::weakly_canonical(f.Arquivo(nome)).string()] = 0;
    int outras = 0;
    teste::AoDescarregar([&](const std::string& alvo) {
        if (const auto it = resultados.find(alvo); it != resultados.end()) ++it->second;
        else ++outras;
    });
    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    teste::AoDescarregar({});
    for (const auto& [arquivo, vezes] : resultados) EXPECT_EQ(vezes, 1) << arquivo;
    EXPECT_GT(outras, 4); // more than one commit's
    EXPECT_LE(outras, 9); // two commits and the result files' folder
    EXPECT_TRUE(limpo());
}

// What a power cut would leave of the last commit: when the database file goes to the disk vouching
// for the result files (as this calculation's, with each file's length and sum), every one of them
// has been on the disk before it, and their folder after the last of them. Each length and sum it
// records are those of the file there.
TEST_F(SemJanela, TheResultFilesReachTheDiskBeforeTheCommitThatVouchesForThem) {
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto banco = fs::canonical(f.Arquivo("Dezavaza.mdb"));
    const auto dados = fs::canonical(f.pasta / "Dados");
    std::set<std::string> nomes(ArquivosResultado().begin(), ArquivosResultado().end());
    std::set<std::string> noDisco;
    bool pastaDepois = false;
    struct Descarga {
        bool vouched;            // the file names the run's files as calculation "1"'s
        std::size_t arquivos;    // result files on the disk by then
        bool pasta;              // their folder on the disk after the last of them
    };
    std::vector<Descarga> descargas;
    const long long codigo = cat.Calculos.at("1");
    teste::AoDescarregar([&](const std::string& descarregado) {
        const fs::path alvo = descarregado;
        if (nomes.count(alvo.filename().string()) && alvo.parent_path() == dados) {
            noDisco.insert(alvo.filename().string());
            pastaDepois = false;
            return;
        }
        if (alvo == dados) pastaDepois = !noDisco.empty();
        if (alvo != banco) return;
        sqlite3* h = nullptr;
        const auto uri = "file:" + banco.string() + "?immutable=1";
        long long linhas = 0;
        if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "SELECT count(*) FROM ResultadosCalculo WHERE CodigoCalculo = ? AND Tamanho IS NOT NULL",
                                   -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(st, 1, codigo);
                if (sqlite3_step(st) == SQLITE_ROW) linhas = sqlite3_column_int64(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(h);
        descargas.push_back({linhas == static_cast<long long>(nomes.size()), noDisco.size(), pastaDepois});
    });
    const auto r = Executa(Argumentos("1"));
    teste::AoDescarregar({});
    ASSERT_EQ(r.codigo, SaidaSemErro);
    ASSERT_FALSE(descargas.empty());
    EXPECT_FALSE(descargas.front().vouched);
    EXPECT_TRUE(descargas.back().vouched);
    for (const auto& d : descargas)
        if (d.vouched) {
            EXPECT_EQ(d.arquivos, nomes.size());
            EXPECT_TRUE(d.pasta);
        }
    auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    const auto gravados = LeResultadosGravados(*b);
    ASSERT_TRUE(gravados);
    EXPECT_EQ(gravados->CodigoCalculo, codigo);
    ASSERT_EQ(gravados->Arquivos.size(), nomes.size());
    for (const auto& [nome, assinatura] : gravados->Arquivos) EXPECT_EQ(assinatura, AssinaArquivo(f.Arquivo(nome))) << nome;
}

// What a power cut would leave: each time the database file goes to the disk, what it then says of
// the results is read from the file itself, beside whether the old run's result files are still
// all there untouched. The database must have stopped calling them valid, on the disk, before the
// first of them is deleted or replaced.
TEST_F(SemJanela, TheOldResultsAreWithdrawnOnTheDiskBeforeAnyResultFileChanges) {
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto banco = fs::canonical(f.Arquivo("Dezavaza.mdb"));
    std::vector<std::pair<fs::path, fs::file_time_type>> antigos;
    for (const auto& nome : ArquivosResultado())
        if (fs::exists(f.Arquivo(nome))) antigos.emplace_back(f.Arquivo(nome), fs::last_write_time(f.Arquivo(nome)));
    ASSERT_FALSE(antigos.empty());

    struct Descarga {
        long long valido;
        bool antigosIntactos;
    };
    std::vector<Descarga> descargas;
    teste::AoDescarregar([&](const std::string& descarregado) {
        if (fs::path(descarregado) != banco) return;
        std::error_code ec;
        // Read past every lock and journal: the file's bytes as a restart after a power cut would find them.
        sqlite3* h = nullptr;
        const auto uri = "file:" + banco.string() + "?immutable=1";
        long long valido = -1;
        if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "SELECT CalculoEfetuado FROM Padrao", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                valido = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(h);
        bool intactos = true;
        for (const auto& [arquivo, hora] : antigos)
            intactos = intactos && fs::exists(arquivo, ec) && fs::last_write_time(arquivo, ec) == hora;
        descargas.push_back({valido, intactos});
    });
    const auto r = Executa(Argumentos("1"));
    teste::AoDescarregar({});
    EXPECT_EQ(r.codigo, SaidaSemErro);

    ASSERT_GE(descargas.size(), 2u);
    EXPECT_EQ(descargas.front().valido, 0);
    EXPECT_TRUE(descargas.front().antigosIntactos);
    EXPECT_NE(descargas.back().valido, 0);
    EXPECT_FALSE(descargas.back().antigosIntactos);
}

// The tie rod fails its check on a database made before the results were vouched for: the run still
// wrote its fourteen files whole, and its commit vouches for them as the calculation's (making the
// table), while Padrao says the calculation did not pass.
TEST_F(SemJanela, AFailedCheckStillVouchesForTheFilesItsRunWrote) {
    Altera("DROP TABLE ResultadosCalculo");
    Altera("UPDATE Calculos SET TiranteBitola = 5 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("0")));
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_TRUE(Contem(r.saida, "Resultado: erro 2 (tirante insuficiente)")) << r.saida;
    auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    EXPECT_FALSE(b->OpenTable("Padrao")->Bool("CalculoEfetuado"));
    const auto gravados = LeResultadosGravados(*b);
    ASSERT_TRUE(gravados);
    EXPECT_EQ(gravados->CodigoCalculo, cat.Calculos.at("0"));
    ASSERT_EQ(gravados->Arquivos.size(), ArquivosResultado().size());
    for (const auto& [nome, assinatura] : gravados->Arquivos) {
        ASSERT_TRUE(assinatura) << nome;
        EXPECT_EQ(assinatura, AssinaArquivo(f.Arquivo(nome))) << nome;
    }
}

// A file the design or the bar layout reads that is not there is missing, said as such: the design
// failed, and it names the file.
TEST_F(SemJanela, AFileMissingAtTheDesignIsAFailedDesignThatNamesIt) {
    struct Caso {
        const char* arquivo;
        bool noDetalhamento; // removed before the bar layout, else before the design
        const char* mensagem;
    };
    const Caso casos[] = {
        {ArquivoResumo, false, "[Vendrix] Deu erro arquivo gal_resumo.dad não encontrado\n"},
        {ArquivoEsforcos, false, "[Vendrix] Deu erro arquivo gal_esforcos.dad não encontrado\n"},
        {ArquivoCalculo, true, "[Vendrix] Erro no detalhamento da armadura: arquivo gal_calculo.dad não encontrado\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        EtapasProjeto etapas = EtapasDoProjeto();
        const auto remove = [&](Programa& ctx) { fs::remove(ctx.PastaDados() + c.arquivo); };
        etapas.Dimensionar = [&, proprio = etapas.Dimensionar](Programa& ctx) {
            if (!c.noDetalhamento) remove(ctx);
            return proprio(ctx);
        };
        etapas.Detalhar = [&, proprio = etapas.Detalhar](Programa& ctx) {
            if (c.noDetalhamento) remove(ctx);
            return proprio(ctx);
        };
        const auto r = Executa(Argumentos("1"), "/nao/existe", etapas);
        EXPECT_EQ(r.codigo, SaidaErroCalculo);
        EXPECT_TRUE(r.erros.empty()) << r.erros;
        EXPECT_TRUE(Contem(r.saida, c.mensagem)) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Resultado: erro 4 (falha no dimensionamento)\n")) << r.saida;
    }
}

// A value the design or the bar layout would write outside what a run writes stops the whole run
// before that file is written: the failed step's box names the file and where the value fell, the run
// ends failed and vouches for nothing, and the file holds nothing outside the statement. Driven by
// what the step is given: the design the gauges as if gone from the catalogue after the check (the
// column's stirrup spacing comes out 0), the layout a cover below 0 (the column's bars start below
// its foot).
TEST_F(SemJanela, AValueOutsideWhatARunWritesStopsTheRunBeforeItsFileIsWritten) {
    struct Caso {
        const char* nome;
        std::function<void(EtapasProjeto&)> prepara;
        const char* inicio; // the box's words
        const char* fim;
        std::function<bool(const std::string&)> arquivoDentro;
    };
    const Caso casos[] = {
        {"design",
         [](EtapasProjeto& e) {
             e.Dimensionar = [proprio = e.Dimensionar](Programa& ctx) {
                 auto& c = ctx.CalculoAtual;
                 const double ferro1 = std::exchange(c.Ferro1, 0.0), ferro2 = std::exchange(c.Ferro2, 0.0);
                 const bool ok = proprio(ctx);
                 c.Ferro1 = ferro1;
                 c.Ferro2 = ferro2;
                 return ok;
             };
             // The layout reads the materials again, with the calculation's gauges.
             e.Detalhar = [](Programa& ctx) { return DetalharArmadura(ctx); };
         },
         "[Vendrix] Deu erro Cálculo interrompido: o dimensionamento da estação 0 (gal_calculo.dad) não resultou em "
         "valores dentro do alcance do programa.\n",
         "",
         [](const std::string& arquivo) {
             const auto estacoes = LeArquivo<RegistroCalculo>(arquivo + ArquivoCalculo);
             return std::all_of(estacoes.begin(), estacoes.end(), [](const RegistroCalculo& r) { return Utilizavel(r); });
         }},
        {"bar layout",
         [](EtapasProjeto& e) {
             e.Detalhar = [proprio = e.Detalhar](Programa& ctx) {
                 const double cobrimento = std::exchange(ctx.CalculoAtual.Cobrimento, -30.0);
                 const bool ok = proprio(ctx);
                 ctx.CalculoAtual.Cobrimento = cobrimento;
                 return ok;
             };
         },
         "[Vendrix] Erro no detalhamento da armadura: o trecho de barras do pilar na linha ",
         " cm, está fora do alcance do programa (gal_armadura.dad).\n",
         [](const std::string& arquivo) { return !fs::exists(arquivo + ArquivoArmadura); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EtapasProjeto etapas = EtapasDoProjeto();
        c.prepara(etapas);
        const auto r = Executa(Argumentos("1"), "/nao/existe", etapas);
        EXPECT_EQ(r.codigo, SaidaErroCalculo);
        EXPECT_TRUE(r.erros.empty()) << r.erros;
        const auto inicio = r.saida.find(c.inicio);
        EXPECT_NE(inicio, std::string::npos) << r.saida;
        if (inicio != std::string::npos) {
            EXPECT_NE(r.saida.find(c.fim, inicio), std::string::npos) << r.saida;
        }
        EXPECT_TRUE(Contem(r.saida, "Resultado: erro 4 (falha no dimensionamento)\n")) << r.saida;
        EXPECT_TRUE(c.arquivoDentro(f.Arquivo("")));
        auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
        EXPECT_FALSE(b->OpenTable("Padrao")->Bool("CalculoEfetuado"));
        EXPECT_FALSE(LeResultadosGravados(*b));
    }
}

// A run writes every result file, the design's and the bar layout's as well as the analysis's: one
// gone when the run reads them back to vouch for them, or something else in its place, was taken by
// someone else. The run failed and names it; nothing of it is vouched for.
TEST_F(SemJanela, AResultFileGoneBeforeItIsVouchedForFailsTheRunAndIsNamed) {
    for (const std::string& nome : ArquivosResultado())
        for (const bool pasta : {false, true}) {
            SCOPED_TRACE(nome + (pasta ? ", a folder in its place" : ", removed"));
            EtapasProjeto etapas = EtapasDoProjeto();
            etapas.Detalhar = [&, proprio = etapas.Detalhar](Programa& ctx) {
                const bool ok = proprio(ctx);
                fs::remove(ctx.PastaDados() + nome);
                if (pasta) fs::create_directory(ctx.PastaDados() + nome);
                return ok;
            };
            const auto r = Executa(Argumentos("1"), "/nao/existe", etapas);
            EsperaFalhaNomeando(r, nome);
            fs::remove(f.Arquivo(nome));
        }
}

// What the commit vouches for is the file the run read: gal_mom.dad removed, or a folder or another
// file of the same length put in its place, once every file was summed and before the commit, fails
// the run naming it, and nothing is vouched for.
TEST_F(SemJanela, AResultFileReplacedAfterItWasSummedFailsTheRunAndIsNamed) {
    const std::string nome = ArquivoMomentos;
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> troca;
    };
    const Caso casos[] = {
        {"a folder in its place",
         [](const fs::path& c) {
             fs::remove(c);
             fs::create_directory(c);
         }},
        {"removed", [](const fs::path& c) { fs::remove(c); }},
        {"another file of the same length in its place",
         [](const fs::path& c) {
             const fs::path outro = c.string() + ".outro";
             std::ofstream(outro, std::ios::binary) << std::string(fs::file_size(c), '\0');
             fs::rename(outro, c);
         }},
    };
    const auto dados = fs::canonical(f.pasta / "Dados");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
        bool trocado = false;
        // The files are summed, then brought to the disk: the first flush of this one comes after
        // every sum.
        teste::AoDescarregar([&](const std::string& descarregado) {
            const fs::path alvo = descarregado;
            if (trocado || alvo != dados / nome) return;
            trocado = true;
            c.troca(alvo);
        });
        const auto r = Executa(Argumentos("1"));
        teste::AoDescarregar({});
        EXPECT_TRUE(trocado);
        EsperaFalhaNomeando(r, nome);
        fs::remove_all(f.Arquivo(nome));
    }
}

// A file replaced while the commit that vouches for it runs, once its check has passed (while the
// journal or the database file is brought to the disk): the look after the commit finds it, the record
// is withdrawn, and the run fails naming it.
TEST_F(SemJanela, AResultFileReplacedWhileItsCommitRunsFailsTheRunAndIsNamed) {
    const std::string nome = ArquivoMomentos;
    const auto dados = fs::canonical(f.pasta / "Dados");
    for (const std::string lado : {"-journal", ""}) {
        for (const bool pasta : {false, true}) {
            SCOPED_TRACE("at the flush of Dezavaza.mdb" + lado + (pasta ? ", a folder in its place" : ", removed"));
            ASSERT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
            bool assinado = false, trocado = false;
            teste::AoDescarregar([&](const std::string& descarregado) {
                const fs::path alvo = descarregado;
                // The signing brings the file to the disk; the commit that vouches for it comes next.
                if (alvo == dados / nome) assinado = true;
                if (!assinado || trocado || alvo != dados / ("Dezavaza.mdb" + lado)) return;
                trocado = true;
                fs::remove(dados / nome);
                if (pasta) fs::create_directory(dados / nome);
            });
            const auto r = Executa(Argumentos("1"));
            teste::AoDescarregar({});
            EXPECT_TRUE(trocado);
            EsperaFalhaNomeando(r, nome);
            fs::remove_all(f.Arquivo(nome));
        }
    }
}

// A run of the analysis alone writes no design and no bar layout: it vouches for its own files, and
// for those two as not written.
TEST_F(SemJanela, ARunOfTheAnalysisAloneVouchesForTheDesignFilesAsNotWritten) {
    const auto r = Executa(Argumentos("1"), "/nao/existe", EtapasProjeto{});
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
    auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    const auto gravados = LeResultadosGravados(*b);
    ASSERT_TRUE(gravados);
    ASSERT_EQ(gravados->Arquivos.size(), ArquivosResultado().size());
    for (const auto& [nome, assinatura] : gravados->Arquivos)
        EXPECT_EQ(assinatura.has_value(), nome != ArquivoCalculo && nome != ArquivoArmadura) << nome;
}

// The new result files an earlier run left when it was killed half way go with the next run,
// whichever of them that run writes.
TEST_F(SemJanela, ARunRemovesTheNewResultFilesAKilledRunLeft) {
    std::vector<fs::path> deixados;
    for (const auto& nome : ArquivosResultado()) {
        teste::SalvamentoOutroProcesso salvamento(f.Arquivo(nome));
        salvamento.Mata();
        ASSERT_TRUE(fs::exists(salvamento.Caminho())) << nome;
        deixados.push_back(salvamento.Caminho());
    }
    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    for (const auto& p : deixados) EXPECT_FALSE(fs::exists(p)) << p;
}

} // namespace
} // namespace vendrix
