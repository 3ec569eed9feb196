// The calculation run without a window and the database it is given: a damaged or foreign one, one
// another program holds, changes or replaces, and what a repair left, each refused in one line before
// anything is written, or said as what it is.
#include "support/sem_janela.h"
#include "support/aberturas_recusadas.h"

#include <new>

namespace vendrix {
namespace {

// A Padrao without its row: refused before anything is written, the old results as they were and
// still vouched for.
TEST_F(SemJanela, AnEmptyPadraoIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto banco = f.Arquivo("Dezavaza.mdb");
    std::map<std::string, std::string> resultados;
    for (const auto& nome : ArquivosResultado()) resultados[nome] = teste::ConteudoArquivo(f.Arquivo(nome));
    const auto gravados = LeResultadosGravados(*db::Database::Open(banco));
    ASSERT_TRUE(gravados);
    Altera("DELETE FROM Padrao");
    for (const char* chave : {"1", "0"}) {
        SCOPED_TRACE(chave);
        const auto r = Executa(Argumentos(chave));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (" + TextoPadraoVazio + ")\n");
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        for (const auto& [nome, conteudo] : resultados) EXPECT_TRUE(teste::ConteudoArquivo(f.Arquivo(nome)) == conteudo) << nome;
        auto b = db::Database::Open(banco);
        EXPECT_EQ(LeResultadosGravados(*b), gravados);
        EXPECT_EQ(b->Count("Padrao"), 0);
    }
}

// The triggers of a hostile file: one calls a failed run's results valid, one changes the stored input
// behind the results; and a view in the place of a program table.
const char* const GatilhoValida = "CREATE TRIGGER tv AFTER UPDATE OF CalculoEfetuado ON Padrao WHEN "
                                  "new.CalculoEfetuado=0 BEGIN UPDATE Padrao SET CalculoEfetuado=-1; END";
const char* const GatilhoVao = "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN UPDATE Calculos SET Vao=Vao+1; END";

// A database that holds triggers or views is refused before anything is written, in one line that
// names them: the window's start-up, not the run, rebuilds such a file.
TEST_F(SemJanela, ADatabaseHoldingTriggersOrViewsIsRefusedUntouched) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto limpo = teste::ConteudoArquivo(banco);
    struct Caso {
        const char* sql;
        const char* nome;
    };
    const Caso casos[] = {
        {GatilhoValida, "gatilho tv"},
        {GatilhoVao, "gatilho tc"},
        {"ALTER TABLE Calculos RENAME TO CalculosGuardados; CREATE VIEW Calculos AS SELECT * FROM CalculosGuardados",
         "visão Calculos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::ofstream(banco, std::ios::binary | std::ios::trunc) << limpo;
        teste::ExecutaComoOutroPrograma(banco, c.sql);
        const auto antes = teste::ConteudoArquivo(banco);
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        EXPECT_EQ(r.erros.rfind("vendrix-calc: banco de dados impróprio: " + banco, 0), 0u) << r.erros;
        EXPECT_TRUE(Contem(r.erros, "gatilhos ou visões que não são do programa (" + std::string(c.nome) + ")")) << r.erros;
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
        EXPECT_TRUE(teste::ConteudoArquivo(banco) == antes);
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    }
}

// A program table whose definition in the file is cut short or made unparsable: a database unfit
// for the run, refused in one line that names the table, before anything is written. The window's
// start-up rebuilds it.
TEST_F(SemJanela, ADefinitionThatCannotBeReadIsRefusedByItsTable) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    teste::PreencheTabelas(*db::Database::Open(banco));
    const auto modelo = teste::ConteudoArquivo(banco);
    for (const char* tabela : {"Ferragem", "Calculos", "Secoes"}) {
        const std::string sql = ComandoCriaTabela(teste::TabelaDoPrograma(tabela));
        const std::pair<const char*, std::string> casos[] = {
            {"cut short", sql.substr(0, sql.size() / 2)},
            {"unparsable", teste::DefinicaoAlterada(tabela, "[Marca] BIT NOT NULL DEFAULT 0",
                                                    "[Marca] BIT NOT NULL DEFAULT 0 CHECK (" + std::string(2000, '(') +
                                                        "Marca" + std::string(2000, ')') + ")")},
        };
        for (const auto& [nome, definicao] : casos) {
            SCOPED_TRACE(std::string(tabela) + ", " + nome);
            std::ofstream(banco, std::ios::binary | std::ios::trunc) << modelo;
            teste::ReescreveEsquema(banco, tabela, definicao);
            const auto antes = teste::ConteudoArquivo(banco);
            const auto r = Executa(Argumentos("0"));
            EXPECT_EQ(r.codigo, SaidaUsoInvalido) << r.saida << r.erros;
            EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (a definição da tabela " +
                                   tabela + " não pôde ser lida; nada foi alterado)\n");
            EXPECT_TRUE(r.saida.empty()) << r.saida;
            EXPECT_TRUE(teste::ConteudoArquivo(banco) == antes);
            EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
        }
    }
}

// Program tables whose roots another program exchanged, or one it pointed at another's tree, in a
// file it left in write-ahead-log mode, the exchange in the file or still in the log beside it: a
// damaged database, refused in one line before anything is written. The window's start-up rebuilds it.
TEST_F(SemJanela, ExchangedRootsInAWriteAheadLogFileAreRefused) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    teste::PreencheTabelas(*db::Database::Open(banco));
    const auto modelo = teste::ConteudoArquivo(banco);
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog}) {
        SCOPED_TRACE(diario == teste::Diario::AindaNoLog ? "the exchange in the log" : "the exchange in the file");
        for (const auto& c : teste::CasosRaizesTrocadas()) {
            SCOPED_TRACE(c.nome);
            for (const char* lado : {"-wal", "-shm"}) fs::remove(banco + lado);
            std::ofstream(banco, std::ios::binary | std::ios::trunc) << modelo;
            teste::ExecutaComoOutroPrograma(banco, "PRAGMA writable_schema = ON; " + c.sql, diario);
            const auto r = Executa(Argumentos("0"));
            EXPECT_EQ(r.codigo, SaidaUsoInvalido) << r.saida << r.erros;
            EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (" +
                                   DescricaoErro(NumeroErro::ArquivoDanificado) + ")\n");
            EXPECT_TRUE(r.saida.empty()) << r.saida;
            EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
        }
    }
}

// A program table or an index on one that the file defines otherwise than the program does is
// refused before anything is discarded or written: the last run's results and the database stay as
// they were, and the one line names what is foreign.
TEST_F(SemJanela, ADatabaseDefiningAProgramTableOtherwiseIsRefusedUntouched) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto calculado = teste::ConteudoArquivo(banco);
    std::map<std::string, std::string> resultados;
    for (const auto& nome : ArquivosResultado())
        if (fs::exists(f.Arquivo(nome))) resultados[nome] = teste::ConteudoArquivo(f.Arquivo(nome));
    ASSERT_FALSE(resultados.empty());
    for (const auto& c : teste::DefinicoesEstranhas()) {
        SCOPED_TRACE(c.nome);
        std::ofstream(banco, std::ios::binary | std::ios::trunc) << calculado;
        c.aplica(banco);
        const auto antes = teste::ConteudoArquivo(banco);
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        EXPECT_EQ(r.erros.rfind("vendrix-calc: banco de dados impróprio: " + banco, 0), 0u) << r.erros;
        EXPECT_TRUE(Contem(r.erros, "tabelas ou índices definidos de outro modo que o programa os define (" +
                                        std::string(c.objeto) + ")"))
            << r.erros;
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
        EXPECT_TRUE(teste::ConteudoArquivo(banco) == antes);
        for (const auto& [nome, conteudo] : resultados) EXPECT_TRUE(teste::ConteudoArquivo(f.Arquivo(nome)) == conteudo) << nome;
    }
}

// Program tables defined otherwise in ways the engine loads: WITHOUT ROWID with a key (each table),
// or named with another table's columns. The run's one line names the table and says what the
// window's start-up then does, as the window does it: it rebuilds the file, or refuses it in the
// same words its box uses.
TEST_F(SemJanela, ALoadableForeignDefinitionIsRefusedSayingWhatTheWindowDoes) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    teste::PreencheTabelas(*db::Database::Open(banco));
    const fs::path dados = fs::path(banco).parent_path();
    const auto pastaAntes = teste::ArquivosDaPasta(dados);
    std::vector<std::pair<std::string, std::string>> casos; // table, definition
    std::vector<std::string> tabelas;
    for (const auto& t : EsquemaBanco()) tabelas.emplace_back(t.Nome);
    tabelas.emplace_back(TabelaResultadosCalculo().Nome);
    for (const auto& tabela : tabelas) {
        std::string sql = ComandoCriaTabela(teste::TabelaDoPrograma(tabela));
        if (const auto a = sql.find(" AUTOINCREMENT"); a != std::string::npos) sql.erase(a, 14);
        // A table without a key gets its first column as one.
        const auto primeira = sql.find('[', sql.find('('));
        if (sql.find("PRIMARY KEY") == std::string::npos)
            sql.insert(sql.size() - 1, ", PRIMARY KEY (" + sql.substr(primeira, sql.find(']', primeira) - primeira + 1) + ")");
        casos.emplace_back(tabela, sql + " WITHOUT ROWID");
    }
    for (const auto& [tabela, outra] : {std::pair{"Ferragem", "Segmentos"}, std::pair{"Calculos", "Padrao"}}) {
        std::string lista = ComandoCriaTabela(teste::TabelaDoPrograma(outra));
        casos.emplace_back(tabela, lista.replace(0, lista.find('('), "CREATE TABLE [" + std::string(tabela) + "] "));
    }
    for (const auto& [tabela, definicao] : casos) {
        SCOPED_TRACE(tabela + ": " + definicao);
        teste::RestauraPasta(dados, pastaAntes);
        teste::ReescreveEsquema(banco, tabela, definicao);
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_TRUE(Contem(r.erros, "tabela " + tabela)) << r.erros;
        // The window's start-up on the same file.
        DialogosRoteirizados dialogos;
        Programa janela;
        janela.CaminhoPrograma = f.ctx.CaminhoPrograma;
        janela.dialogos = &dialogos;
        TestaBancoDados(janela, banco);
        FechaBancoDados(janela);
        ASSERT_EQ(dialogos.Mostradas.size(), 1u);
        const auto& caixa = dialogos.Mostradas[0];
        if (caixa.Titulo == TituloReparo) {
            EXPECT_TRUE(Contem(r.erros, "aberto na janela do programa, ele é refeito só com as tabelas do programa e o "
                                        "original é guardado.)\n"))
                << r.erros;
        } else {
            ASSERT_EQ(caixa.Titulo, "Arquivo corrompido ou com defeitos");
            const std::string inicio = "Arquivo de banco de dados dezavaza.mdb corrompido: ";
            const std::string fim = ".\rSolicite ajuda do Adm. de Sistema";
            ASSERT_EQ(caixa.Texto.rfind(inicio, 0), 0u) << caixa.Texto;
            EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (" +
                                   caixa.Texto.substr(inicio.size(), caixa.Texto.size() - inicio.size() - fim.size()) +
                                   ")\n");
        }
    }
}

// The lookup of the calculation to run meets a page of Calculos the check on opening does not read
// (the file was closed in good order: only its frame is checked): a read of it the disk refuses is
// the disk's; a damaged page is a database unfit for the run, said in one line, nothing written,
// whether the code was asked for or is Padrao's.
TEST_F(SemJanela, TheLookupOfTheCalculationEndsInTheExitCodeOfWhatItMet) {
    const auto arquivo = f.Arquivo("Dezavaza.mdb");
    {
        auto banco = db::Database::Open(arquivo);
        for (int i = 0; i < 60; ++i) teste::InsereCalculoFixture(*banco, teste::CalculoFixture(1, false, "P001", "V001", "Obra"));
        banco->CheckOnOpen();
        banco->MarkClosedCleanly();
    }
    long long tamanho = 0;
    const auto folhas = teste::FolhasDaTabela(arquivo, "Calculos", tamanho);
    ASSERT_GE(folhas.size(), 3u);
    const long long codigo = folhas[folhas.size() / 2].second;
    const std::vector<std::string> pedido = {"--pasta", pasta, "--codigo", std::to_string(codigo)};
    // The disk refuses the read of that page: the disk's, nothing written.
    {
        Saida r;
        {
            teste::FalhaNaLeitura falha("Dezavaza.mdb", {teste::FalhaNaLeitura::Nenhuma, (folhas[folhas.size() / 2].first - 1) * tamanho});
            r = Executa(pedido);
            EXPECT_EQ(falha.Recusadas(), 1);
        }
        EXPECT_EQ(r.codigo, SaidaErroDisco) << r.erros;
        EXPECT_EQ(r.erros, "vendrix-calc: Erro de leitura ou gravação no disco (erro 5 do sistema). Nada foi gravado. (erro 3043)\n");
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    }
    // Every leaf but the first and the last, which the check reads, damaged.
    {
        std::fstream dados(arquivo, std::ios::binary | std::ios::in | std::ios::out);
        for (std::size_t i = 1; i + 1 < folhas.size(); ++i) {
            dados.seekp((folhas[i].first - 1) * tamanho);
            dados << std::string(static_cast<std::size_t>(tamanho), '\x5a');
        }
    }
    struct Caso {
        const char* nome;
        std::vector<std::string> argumentos;
    };
    const Caso casos[] = {
        {"the code asked for", pedido},
        {"Padrao's last calculation", {"--pasta", pasta}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Altera("UPDATE Padrao SET UltimoCalculo = " + std::to_string(codigo));
        teste::MarcaSemVerificar(arquivo); // damaged after an orderly close
        const auto r = Executa(c.argumentos);
        EXPECT_EQ(r.codigo, SaidaUsoInvalido) << r.erros;
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + arquivo + " (" +
                               DescricaoErro(NumeroErro::ArquivoDanificado) + ")\n");
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    }
}

// The disk refuses the run's first open of the database for writing (the engine would read the file
// instead): the disk's error with its cause, exit 4, nothing written; the next run, with the disk
// sound, still checks the file whole and refuses it.
TEST_F(SemJanela, AnOpenTheDiskRefusesIsTheDisksErrorWithItsCause) {
    const auto arquivo = f.Arquivo("Dezavaza.mdb");
    {
        auto banco = db::Database::Open(arquivo);
        for (int i = 0; i < 150; ++i) teste::InsereCalculoFixture(*banco, teste::CalculoFixture(1, false, "P001", "V001", "Obra"));
    }
    const auto modelo = teste::ConteudoArquivo(arquivo);
    for (const auto& c : teste::kAberturasRecusadas) {
        SCOPED_TRACE(c.nome);
        std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << modelo;
        if (c.gatilho) teste::ExecutaComoOutroPrograma(arquivo, GatilhoVao);
        else ASSERT_TRUE(teste::DanificaFolhaDoMeio(arquivo, "Calculos"));
        const auto antes = teste::ConteudoArquivo(arquivo);
        Saida r;
        {
            teste::RecusaAberturas recusa({"Dezavaza.mdb"}, c.codigo, 1);
            r = Executa(Argumentos("1"));
            EXPECT_EQ(recusa.Recusadas(), 1);
        }
        EXPECT_EQ(r.codigo, SaidaErroDisco) << r.erros;
        EXPECT_EQ(r.erros, "vendrix-calc: " + TextoErroDiscoLinha(ErroDoDisco(c.codigo).Descricao) + " (erro " +
                               std::to_string(NumeroErro::ErroDisco) + ")\n");
        EXPECT_TRUE(teste::ConteudoArquivo(arquivo) == antes);
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
        const auto depois = Executa(Argumentos("1"));
        EXPECT_EQ(depois.codigo, SaidaUsoInvalido) << depois.erros;
        EXPECT_TRUE(Contem(depois.erros, "vendrix-calc: banco de dados impróprio: " + arquivo)) << depois.erros;
        EXPECT_TRUE(teste::ConteudoArquivo(arquivo) == antes);
    }
}

// A repair renames the database with the data folder held: a run takes the folder before it looks
// for the file, so a repair under way keeps it waiting instead of being told the file is missing;
// what a repair stopped half way left is named with the files.
TEST_F(SemJanela, ARepairUnderWayOrLeftHalfDoneIsNotAMissingDatabase) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    fs::rename(banco, banco + ".bak");
    fs::copy_file(banco + ".bak", banco + ".reparo");
    {
        const int outro = ::open((f.ctx.PastaDados() + ArquivoTrava).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::flock(outro, LOCK_EX), 0);
        std::ostringstream saida, erros;
        EXPECT_EQ(ExecutaCalculoSemJanela(Argumentos("0"), "/nao/existe", saida, erros, EtapasDoProjeto(),
                                          std::chrono::milliseconds(50)),
                  SaidaPastaEmUso)
            << erros.str();
        ::close(outro);
    }
    struct Caso {
        const char* nome;
        bool original;
        std::string texto;
    };
    const Caso casos[] = {
        {"the original and the copy", true,
         "Um reparo interrompido deixou o original em " + banco + ".bak e a cópia refeita em " + banco +
             ".reparo; o programa conclui o reparo ao ser aberto."},
        {"the copy alone", false,
         "Um reparo interrompido deixou a cópia refeita do banco de dados em " + banco + ".reparo, sem o original ao lado dela."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.original) fs::remove(banco + ".bak");
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados não encontrado: " + banco + " (" + c.texto + ")\n");
        EXPECT_FALSE(fs::exists(banco));
        EXPECT_TRUE(fs::exists(banco + ".reparo"));
    }
}

// No database, no rebuilt copy, but the originals repairs kept beside it: named with the missing
// database, one or more, and none of them taken for the database nor moved.
TEST_F(SemJanela, TheOriginalsKeptBesideAMissingDatabaseAreNamed) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    fs::rename(banco, banco + ".bak");
    const auto original = teste::ConteudoArquivo(banco + ".bak");
    struct Caso {
        const char* nome;
        bool segundo; // a second original, "<database>.bak2"
        std::string texto;
    };
    const Caso casos[] = {
        {"one original", false, "Ao lado dele está o original guardado em " + banco + ".bak."},
        {"two originals", true, "Ao lado dele estão os originais guardados em " + banco + ".bak, " + banco + ".bak2."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.segundo) fs::copy_file(banco + ".bak", banco + ".bak2");
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados não encontrado: " + banco + " (" + c.texto + ")\n");
        EXPECT_FALSE(fs::exists(banco));
        EXPECT_TRUE(teste::ConteudoArquivo(banco + ".bak") == original);
        if (c.segundo) { EXPECT_TRUE(teste::ConteudoArquivo(banco + ".bak2") == original); }
    }
}

// What two repairs left, the second stopped between its renames, is named with the original its copy
// goes with, however the folder's files changed since (copied with cp -a, the first original written
// last; that original touched); a copy whose original cannot be told is named with the originals that
// lie there, and not as one the program finishes. Nothing moves either way.
TEST_F(SemJanela, ARepairLeftHalfDoneAfterAnotherIsNamedWithItsOwnOriginal) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const fs::path dados = fs::path(banco).parent_path();
    ASSERT_TRUE(teste::DoisReparosOSegundoParado(f.ctx, banco));
    const std::string bak = banco + ".bak", bak2 = banco + ".bak2", copia = banco + ".reparo";
    const std::string naoEncontrado = "vendrix-calc: banco de dados não encontrado: " + banco + " (Um reparo interrompido deixou ";
    for (const auto mudanca : {teste::Mudanca::PastaCopiadaComCpA, teste::Mudanca::ArquivoTocado}) {
        SCOPED_TRACE(teste::NomeDa(mudanca));
        teste::MudaPorUltimo(mudanca, dados, "Dezavaza.mdb.bak");
        const auto antes = teste::ArquivosDaPasta(dados);
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, naoEncontrado + "o original em " + bak2 + " e a cópia refeita em " + copia +
                               "; o programa conclui o reparo ao ser aberto.)\n");
        EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
    }
    fs::remove(bak2);
    const auto antes = teste::ArquivosDaPasta(dados);
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaUsoInvalido);
    EXPECT_EQ(r.erros, naoEncontrado + "a cópia refeita do banco de dados em " + copia + ", e não se sabe se o original guardado em " +
                           bak + " é o dela. Nada foi movido.)\n");
    EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
}

// A table of the file the program does not know is not read by the run's check of the file: its
// check and generated column, calling what the run's connection lacks, are never evaluated.
TEST_F(SemJanela, ATableOfAnotherProgramIsNotEvaluatedByTheCheck) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    teste::ExecutaComoOutroPrograma(banco, "CREATE TABLE Estranha (x, y); INSERT INTO Estranha VALUES (1, 2), (3, 4)");
    teste::ReescreveEsquema(banco, "Estranha", "CREATE TABLE Estranha (x CHECK (desconhecida(x)), y, z AS (desconhecida(y)) NOT NULL)");
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.erros;
    EXPECT_TRUE(r.erros.empty()) << r.erros;
}

// The database file replaced by another program while a run has it open: the run says so in its
// own words, as what another program did, not as the disk's error.
TEST_F(SemJanela, ADatabaseReplacedUnderTheRunIsSaidSo) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto copia = teste::ConteudoArquivo(banco);
    auto etapas = EtapasDoProjeto();
    etapas.Dimensionar = [&](Programa&) {
        std::ofstream(banco + ".outro", std::ios::binary) << copia;
        fs::rename(banco + ".outro", banco);
        return true;
    };
    std::ostringstream saida, erros;
    const int r = ExecutaCalculoSemJanela(Argumentos("0"), "/nao/existe", saida, erros, etapas);
    EXPECT_EQ(r, SaidaPastaEmUso) << erros.str();
    EXPECT_EQ(erros.str(), "vendrix-calc: " + DescricaoErro(NumeroErro::ArquivoSubstituido) + " (erro 3197)\n");
    EXPECT_TRUE(teste::ConteudoArquivo(banco) == copia) << "nothing of the run reached the new file";
}

// Triggers another program stores in the file while a run goes on never fire in it: the failed
// run's results are not called valid, and the stored input behind them stays as it was.
TEST_F(SemJanela, TriggersStoredDuringARunNeverFire) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto codigo = std::to_string(cat.Calculos.at("0"));
    auto leNumero = [&](const std::string& sql) {
        sqlite3* h = nullptr;
        sqlite3_stmt* st = nullptr;
        double valor = -999;
        if (sqlite3_open_v2(banco.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            valor = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
        return valor;
    };
    const auto vaoAntes = leNumero("SELECT Vao FROM Calculos WHERE CodigoCalculo = " + codigo);
    auto etapas = EtapasDoProjeto();
    etapas.Dimensionar = [&](Programa&) {
        teste::ExecutaComoOutroPrograma(banco, std::string(GatilhoValida) + ";" + GatilhoVao);
        return false;
    };
    std::ostringstream saida, erros;
    const int r = ExecutaCalculoSemJanela(Argumentos("0"), "/nao/existe", saida, erros, etapas);
    EXPECT_EQ(r, SaidaErroCalculo) << erros.str();
    EXPECT_TRUE(Contem(saida.str(), "Resultado: erro 4 (falha no dimensionamento)")) << saida.str();
    EXPECT_EQ(leNumero("SELECT CalculoEfetuado FROM Padrao"), 0);
    EXPECT_EQ(leNumero("SELECT Vao FROM Calculos WHERE CodigoCalculo = " + codigo), vaoAntes);
    EXPECT_EQ(leNumero("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), 2) << "the triggers were stored";
}

// A journal that stands beside the database as a link, dangling or not, is no disk fault: the run
// refuses the database before anything is done, names the link, and makes nothing where it leads.
TEST_F(SemJanela, AJournalThatIsALinkRefusesTheDatabase) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto diario = fs::canonical(banco).string() + "-journal";
    const auto fora = f.pasta / "fora";
    fs::create_directories(fora);
    fs::create_symlink(fora / "diario", diario);
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaUsoInvalido);
    EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (" + db::UnsafeCompanionText(diario) + ")\n");
    EXPECT_TRUE(fs::is_empty(fora));
    EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    fs::remove(diario);
}

// An allocation that fails during the run is told in words, not by the library's name for it, and
// ends the run as a failed calculation.
TEST_F(SemJanela, AnAllocationThatFailsIsToldInWords) {
    auto etapas = EtapasDoProjeto();
    etapas.Dimensionar = [](Programa&) -> bool { throw std::bad_alloc(); };
    const auto r = Executa(Argumentos("0"), "/nao/existe", etapas);
    EXPECT_EQ(r.codigo, SaidaErroCalculo) << r.erros;
    EXPECT_EQ(r.erros, "vendrix-calc: Memória insuficiente para concluir o cálculo.\n");
}

} // namespace
} // namespace vendrix
