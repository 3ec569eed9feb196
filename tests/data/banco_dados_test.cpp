// The blank database (schema and default rows) and the start-up's plain paths of opening the
// database: a file missing, sound, in use, unfit, or a disk that refuses it.
#include "partida_banco.h"
#include "support/dialogos_pasta.h"
#include "partidas_simultaneas.h"

#include <utility>

TEST(BancoEmBranco, EsquemaEValoresPadrao) {
    ProgramaTeste t;
    ASSERT_TRUE(CriaBancoDados(t.ctx, t.arquivo));
    EXPECT_EQ(t.Titulos(), (std::vector<std::string>{"Banco de Dados criado"}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Banco de Dados 'Dezavaza.mdb' criado com sucesso!");
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Informacao);
    EXPECT_EQ(t.dialogos.Mostradas[0].Botoes, Botoes::Ok);
    auto banco = db::Database::Open(t.arquivo);
    for (const auto& tabela : EsquemaBanco()) {
        const auto& cols = banco->Columns(tabela.Nome);
        EXPECT_EQ(cols.size(), tabela.Colunas.size()) << tabela.Nome;
        EXPECT_EQ(cols.back(), "Marca");
    }
    EXPECT_EQ(banco->Columns("Elementos").size(), 36u);
    EXPECT_EQ(banco->Columns("Calculos").size(), 47u);
    EXPECT_EQ(banco->Columns("Padrao").size(), 33u);
    for (auto t : {"Elementos", "Secoes", "Segmentos", "Calculos"}) EXPECT_EQ(banco->Count(t), 0) << t;

    auto ferro = banco->OpenDynaset("Ferragem", {}, {{"Bitola"}});
    ASSERT_EQ(ferro->RecordCount(), 13);
    EXPECT_DOUBLE_EQ(ferro->Double("Bitola"), 3.4);
    EXPECT_EQ(ferro->Long("CodigoFerro"), 1);
    ferro->MoveLast();
    EXPECT_DOUBLE_EQ(ferro->Double("Bitola"), 32);
    EXPECT_DOUBLE_EQ(ferro->Double("Area"), 8.042);
    EXPECT_DOUBLE_EQ(ferro->Double("Peso"), 6.313);
    EXPECT_EQ(ferro->Long("CodigoFerro"), 13);

    auto padrao = banco->OpenTable("Padrao");
    ASSERT_EQ(padrao->RecordCount(), 1);
    struct { const char* coluna; double valor; } numeros[] = {
        {"Estrutura", 0},  {"Fck", 25},          {"Ferro1", 10},        {"Ferro2", 12.5},     {"Estribo", 4.2},
        {"TiranteTensao", 250}, {"TiranteQde", 2}, {"TiranteBitola", 12.5}, {"EspacoTerca", 1.67},
        {"PesoTerca", 7},  {"PesoCobertura", 18}, {"CargaAcidental", 15}, {"PressaoVento", 48},
        {"CoefParEsq", 0.7}, {"CoefTa", 1.2},     {"CoefTb", 0.4},       {"CoefParDir", 0.5},
        {"ModuloEc", 25000}, {"ModuloEs", 210000}, {"GamaE", 1.4},       {"GamaC", 1.4},
        {"GamaS", 1.15},   {"GamaF", 2},          {"Flecha", 250},       {"Cobrimento", 2},
        {"UltimoCalculo", 0}};
    for (auto n : numeros) EXPECT_DOUBLE_EQ(padrao->Double(n.coluna), n.valor) << n.coluna;
    EXPECT_EQ(padrao->Text("Aco"), "CA50A");
    struct { const char* coluna; bool valor; } bits[] = {{"Rotulada", false}, {"Beiral", true}, {"OpcaoParedes", true},
                                                       {"OpcaoFck", false}, {"CalculoEfetuado", false}, {"Marca", false}};
    for (auto b : bits) EXPECT_EQ(padrao->Bool(b.coluna), b.valor) << b.coluna;

    // Columns answer to any letter case; the first rows added get code 1.
    auto sec = banco->OpenTable("Secoes");
    sec->AddNew();
    sec->SetField("Bw", 10.0);
    sec->SetField("hi1", 5.0);
    sec->CancelUpdate();
    auto el = banco->OpenTable("Elementos");
    el->AddNew();
    EXPECT_EQ(el->Long("CodigoPeca"), 1);
    el->SetField("d1", 2.0);
    auto calc = banco->OpenTable("Calculos");
    calc->AddNew();
    EXPECT_EQ(calc->Long("CodigoCalculo"), 1);
}

TEST(BancoEmBranco, ArquivoExistenteNaoEApagadoSemSim) {
    ProgramaTeste t;
    t.CriaBanco();
    {
        auto b = db::Database::Open(t.arquivo);
        b->Execute("INSERT INTO Calculos (Nome) VALUES ('guardado')");
    }
    t.dialogos.Respostas = {RespostaNao};
    EXPECT_FALSE(CriaBancoDados(t.ctx, t.arquivo));
    ASSERT_EQ(t.Titulos(), (std::vector<std::string>{"Apaga Arquivo"}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Existe um Arquivo 'dezavaza.mdb'!\rApaga arquivo existente?");
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Pergunta);
    EXPECT_EQ(t.dialogos.Mostradas[0].Botoes, Botoes::SimNao);
    EXPECT_EQ(t.dialogos.Mostradas[0].BotaoPadrao, 1);
    EXPECT_EQ(db::Database::Open(t.arquivo)->Count("Calculos"), 1);

    t.dialogos.Mostradas.clear();
    t.dialogos.Respostas = {RespostaSim};
    EXPECT_TRUE(CriaBancoDados(t.ctx, t.arquivo));
    EXPECT_EQ(db::Database::Open(t.arquivo)->Count("Calculos"), 0);
}

// The question about a file standing at the path waits for a person: it is asked with the data
// folder let go, and a yes holds only for the file asked about. One put there in its place while the
// question was open is asked about again, and kept on a no.
TEST(BancoEmBranco, PerguntaSobreArquivoExistenteComAPastaSolta) {
    struct Dialogos : teste::DialogosComPasta {
        using DialogosComPasta::DialogosComPasta;
        std::int32_t Mostra(const Mensagem& m) override {
            const auto r = DialogosComPasta::Mostra(m);
            if (m.Titulo == "Apaga Arquivo" && AoPerguntar) std::exchange(AoPerguntar, nullptr)();
            return r;
        }
        std::function<void()> AoPerguntar;
    };
    for (const bool trocado : {false, true}) {
        SCOPED_TRACE(trocado ? "file replaced while asked" : "file as asked");
        ProgramaTeste t;
        t.CriaBanco();
        db::Database::Open(t.arquivo)->Execute("INSERT INTO Calculos (Nome) VALUES ('perguntado')");
        Dialogos dialogos((t.pasta / "Dados").string() + "/");
        t.ctx.dialogos = &dialogos;
        if (trocado)
            dialogos.AoPerguntar = [&] {
                const std::string outro = t.arquivo + ".outro";
                fs::copy_file(t.arquivo, outro);
                db::Database::Open(outro)->Execute("INSERT INTO Calculos (Nome) VALUES ('posto depois')");
                fs::rename(outro, t.arquivo);
            };
        dialogos.Respostas = {RespostaSim, RespostaNao};
        EXPECT_EQ(CriaBancoDados(t.ctx, t.arquivo), !trocado);
        std::vector<std::string> titulos;
        for (const auto& m : dialogos.Mostradas) titulos.push_back(m.Titulo);
        const std::vector<std::string> esperados{"Apaga Arquivo", trocado ? "Apaga Arquivo" : "Banco de Dados criado"};
        EXPECT_EQ(titulos, esperados);
        EXPECT_EQ(dialogos.PastaLivre, std::vector<bool>(titulos.size(), true));
        EXPECT_EQ(db::Database::Open(t.arquivo)->Count("Calculos"), trocado ? 2 : 0);
    }
}

// The offer of a blank database waits for a person: while it is asked, another process's calculation
// takes the data folder and its start-up decides on the path without waiting for either, and each box
// of the offer and of the creation comes up with the folder free.
TEST(BancoEmBranco, AOfertaQueEsperaARespostaNaoSeguraAPasta) {
    struct Dialogos : teste::DialogosComPasta {
        using DialogosComPasta::DialogosComPasta;
        std::int32_t Mostra(const Mensagem& m) override {
            if (m.Titulo == "Banco de Dados Inexistente" && AoOferecer) std::exchange(AoOferecer, nullptr)();
            return DialogosComPasta::Mostra(m);
        }
        std::function<void()> AoOferecer;
    };
    for (const auto& respostas : {std::vector<std::int32_t>{RespostaNao}, std::vector<std::int32_t>{RespostaSim, RespostaSim}}) {
        SCOPED_TRACE(respostas.size() == 1 ? "declined" : "a blank database made");
        ProgramaTeste t;
        const std::string pasta = (t.pasta / "Dados").string() + "/";
        const std::string feito = (t.pasta / "outro").string();
        teste::Sinal oferta, pronta;
        // The other process: a calculation, then a start-up, once the offer is up; it tells the first
        // at its first wait, or when it is through.
        const pid_t outro = ::fork();
        ASSERT_GE(outro, 0);
        if (outro == 0) {
            oferta.SoRecebe();
            pronta.SoEnvia();
            if (!oferta.Recebe()) std::_Exit(2);
            teste::SoltaNaEspera espera(pronta);
            t.ctx.progresso = &espera;
            t.ctx.Calculo.EsperaTrava = std::chrono::minutes(10);
            t.dialogos.Respostas = {RespostaNao};
            { TravaDados calculo(pasta, ModoTrava::Exclusiva, AvisoDoContexto(t.ctx, t.ctx.Calculo.EsperaTrava)); }
            AbreBancoDados(t.ctx);
            auto caixas = t.dialogos.Mostradas;
            caixas.push_back({"esperas", "esperas: " + std::to_string(espera.Esperas.size())});
            teste::GravaCaixas(feito, caixas);
            pronta.Envia();
            std::_Exit(0);
        }
        oferta.SoEnvia();
        pronta.SoRecebe();
        Dialogos dialogos(pasta);
        dialogos.AoOferecer = [&] {
            oferta.Envia();
            pronta.Recebe();
        };
        dialogos.Respostas = {respostas.begin(), respostas.end()};
        t.ctx.dialogos = &dialogos;
        t.ctx.Calculo.EsperaTrava = std::chrono::minutes(10);
        EXPECT_EQ(AbreBancoDados(t.ctx), respostas.size() == 2);
        oferta.Fecha();
        int estado = 0;
        ::waitpid(outro, &estado, 0);
        fs::current_path(fs::temp_directory_path());
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        const auto textos = teste::TextosDasCaixas(feito);
        ASSERT_FALSE(textos.empty());
        EXPECT_EQ(textos[0].rfind("Banco de Dados não encontrado.", 0), 0u) << textos[0];
        EXPECT_EQ(textos.back(), "esperas: 0") << "the other process waited on the folder";
        EXPECT_EQ(dialogos.PastaLivre, std::vector<bool>(dialogos.Mostradas.size(), true));
    }
}

TEST(BancoEmBranco, FalhaNaoDeixaArquivoParcial) {
    ProgramaTeste t;
    fs::remove_all(t.pasta / "Dados");
    struct SonsTeste : Sons {
        int n = 0;
        void TocaSom(int s) override { n = s; }
    } sons;
    t.ctx.sons = &sons;
    EXPECT_FALSE(CriaBancoDados(t.ctx, t.arquivo));
    EXPECT_EQ(t.Titulos(), (std::vector<std::string>{"Operação mal sucedida"}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Não foi possível criar banco de dados 'Dezavaza.mdb'.\rNão foi possível "
                                             "criar " + (t.pasta / "Dados" / ArquivoTrava).string() +
                                             ": Erro de leitura ou gravação no disco (erro 2 do sistema).");
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Informacao);
    EXPECT_EQ(t.dialogos.Mostradas[0].Botoes, Botoes::Ok);
    EXPECT_EQ(sons.n, 1);
    fs::create_directories(t.pasta / "Dados");
    EXPECT_TRUE(fs::is_empty(t.pasta / "Dados"));
}

// Start-up paths: what the user is asked and told, and whether a usable database results.
TEST(AbreBancoDados, ArquivoAusenteConformeAsRespostas) {
    struct Caso {
        std::vector<std::int32_t> respostas;
        bool abre;
        std::vector<std::string> titulos;
    } casos[] = {
        {{RespostaNao}, false, {"Banco de Dados Inexistente", "Arquivo não encontrado"}},
        {{RespostaSim, RespostaNao}, false,
         {"Banco de Dados Inexistente", "Criar um novo Banco de Dados", "Arquivo não encontrado"}},
        {{RespostaSim, RespostaSim}, true,
         {"Banco de Dados Inexistente", "Criar um novo Banco de Dados", "Banco de Dados criado"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << "answers " << c.respostas.size());
        ProgramaTeste t;
        t.dialogos.Respostas.assign(c.respostas.begin(), c.respostas.end());
        EXPECT_EQ(AbreBancoDados(t.ctx), c.abre);
        const bool titulos = MostrouTitulos(t, c.titulos);
        EXPECT_EQ(fs::exists(t.arquivo), c.abre);
        EXPECT_EQ(t.ctx.BancoDados != nullptr, c.abre);
        EXPECT_EQ(fs::current_path(), fs::canonical(t.pasta / "Dados"));
        if (c.abre) {
            EXPECT_EQ(t.ctx.BancoDados->Count("Ferragem"), 13);
        }
        if (!titulos) continue;
        const auto& primeira = t.dialogos.Mostradas[0];
        EXPECT_EQ(primeira.Icone, Icone::Exclamacao);
        EXPECT_EQ(primeira.BotaoPadrao, 2);
        EXPECT_EQ(primeira.Texto, "Banco de Dados não encontrado.\rTente recuperar através do backup.\rEm último caso, "
                                  "pode-se criar um\rbanco de dados em branco.\rQuer criar um Banco de Dados em Branco?");
        if (c.respostas.size() > 1) {
            const auto& segunda = t.dialogos.Mostradas[1];
            EXPECT_EQ(segunda.Texto, "Tem certeza absoluta que quer criar um novo banco de dados?");
            EXPECT_EQ(segunda.Icone, Icone::Pergunta);
            EXPECT_EQ(segunda.Botoes, Botoes::SimNao);
            EXPECT_EQ(segunda.BotaoPadrao, 1);
        }
        if (!c.abre) {
            const auto& fim = t.dialogos.Mostradas.back();
            EXPECT_EQ(fim.Texto, "O arquivo dezavaza.mdb não foi encontrado.\rSolicite ajuda de uma pessoa experiente.");
            EXPECT_EQ(fim.Icone, Icone::Critico);
            EXPECT_EQ(fim.Botoes, Botoes::Ok);
        }
    }
}

TEST(AbreBancoDados, ArquivoSaoSemMensagem) {
    ProgramaTeste t;
    t.CriaBanco();
    EXPECT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
}

// A database whose Padrao lost its row: the start-up says what was missing and gives it the blank
// database's row, as a repair does.
TEST(AbreBancoDados, PadraoSemLinhaEDitoERecebeADoBancoEmBranco) {
    ProgramaTeste t;
    t.CriaBanco();
    db::Database::Open(t.arquivo)->Execute("DELETE FROM Padrao");
    EXPECT_TRUE(AbreBancoDados(t.ctx));
    ASSERT_EQ(t.Titulos(), (std::vector<std::string>{TituloPrograma}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "No banco de dados " + t.arquivo + ", " + TextoPadraoVazio +
                                                 ".\rEla foi refeita com os valores de um banco de dados em branco.");
    EXPECT_EQ(t.ctx.BancoDados->Count("Padrao"), 1);
    EXPECT_EQ(t.ctx.BancoDados->OpenSnapshot("SELECT Fck FROM Padrao")->Double("Fck"), 25.0);
}

// A journal that stands beside the database as a link (here leading nowhere) keeps the start from
// opening it at all; the box names the link, and nothing is made where it leads.
TEST(AbreBancoDados, DiarioQueELinkImpedeAAberturaENomeiaOLink) {
    ProgramaTeste t;
    t.CriaBanco();
    const auto fora = t.pasta / "fora";
    fs::create_directories(fora);
    fs::create_symlink(fora / "diario", t.arquivo + "-journal");
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.ctx.BancoDados, nullptr);
    ASSERT_EQ(t.Titulos(), (std::vector<std::string>{"Arquivo não existe ou impróprio"}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              db::UnsafeCompanionText(fs::canonical(t.arquivo).string() + "-journal") + "\rSolicite ajuda do Adm. de Sistema");
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Critico);
    EXPECT_TRUE(fs::is_empty(fora));
    EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
}

TEST(AbreBancoDados, ArquivoQueNaoEBancoDeDados) {
    ProgramaTeste t;
    {
        std::ofstream f(t.arquivo, std::ios::binary);
        f << std::string(10000, 'x');
    }
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 3049);
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    ASSERT_EQ(t.Titulos().back(), "Arquivo corrompido ou com defeitos");
    EXPECT_EQ(t.dialogos.Mostradas.back().Texto,
              "Arquivo de banco de dados dezavaza.mdb corrompido\rou não é .mdb. Solicite ajuda do Adm. de Sistema");
    EXPECT_EQ(t.dialogos.Mostradas.back().Icone, Icone::Critico);
}

TEST(AbreBancoDados, BancoSemAsTabelasDoProgramaEDanificado) {
    ProgramaTeste t;
    db::Database::Create(t.arquivo)->Execute("CREATE TABLE Outra (x INTEGER)");
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.Titulos().back(), "Arquivo corrompido ou com defeitos");
}

TEST(AbreBancoDados, ErroDeDiscoTerminaComMensagem) {
    ProgramaTeste t;
    fs::create_directories(t.arquivo); // something that is no file stands at the database's place
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 3043);
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    ASSERT_EQ(t.Titulos(), (std::vector<std::string>{"Arquivo não existe ou impróprio"}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "Solicite ajuda do Adm. de Sistema\rBanco de dados não encontrado\rou com formato .mdb impróprio!");
    EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Critico);
}

// Another program writing the file at start-up: the check and the open wait for it, as a
// calculation waits for the data folder, and never take it for a damaged file; held past the wait,
// it ends the start with the message of an unusable file.
TEST(AbreBancoDados, ArquivoEmUsoPorOutroProgramaEEsperado) {
    struct Caso {
        const char* nome;
        std::chrono::milliseconds espera, liberado; // liberado 0: held past the wait
        bool aberto;
    };
    const Caso casos[] = {{"released during the wait", std::chrono::seconds(30), std::chrono::milliseconds(1500), true},
                          {"held past the wait", std::chrono::milliseconds(2000), std::chrono::milliseconds(0), false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        t.ctx.Calculo.EsperaTrava = c.espera;
        ProgressoRegistrado progresso;
        t.ctx.progresso = &progresso;
        auto outro = db::Database::Open(t.arquivo);
        outro->Execute("BEGIN EXCLUSIVE");
        std::thread libera;
        if (c.liberado.count() > 0)
            libera = std::thread([&] {
                std::this_thread::sleep_for(c.liberado);
                outro->Execute("COMMIT");
            });
        EXPECT_EQ(AbreBancoDados(t.ctx), c.aberto);
        if (libera.joinable()) libera.join();
        else outro->Execute("COMMIT");
        EXPECT_EQ(t.ctx.BancoDados != nullptr, c.aberto);
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
        if (c.aberto) {
            EXPECT_TRUE(t.dialogos.Mostradas.empty());
        } else {
            // In use, not improper: said once, in plain words, after one wait shown on screen. (Each
            // try of the open blocks a quarter of a second on its own: the wait given is longer, so
            // that a try fails within it.)
            if (!MostrouTitulos(t, (std::vector<std::string>{TituloPrograma}))) continue;
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto, TextoBancoEmUso(t.arquivo));
            EXPECT_EQ(progresso.Esperas, std::vector<std::string>{TextoEsperaBanco});
            EXPECT_EQ(progresso.EsperasTerminadas, 1);
            EXPECT_GT(progresso.EventosProcessados, 0);
        }
    }
}

TEST(AbreBancoDados, SemPastaDadosTerminaComMensagem) {
    ProgramaTeste t;
    fs::remove_all(t.pasta / "Dados");
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.Titulos(), (std::vector<std::string>{"Arquivo não existe ou impróprio"}));
}

TEST(AbreTabelas, RemoveFormasSemNomeComSecoesESegmentos) {
    ProgramaTeste t;
    t.CriaBanco();
    ASSERT_TRUE(AbreBancoDados(t.ctx));
    auto& b = *t.ctx.BancoDados;
    b.Execute("INSERT INTO Elementos (NomePeca, TipoPeca) VALUES ('P1', 0)");
    b.Execute("INSERT INTO Elementos (NomePeca, TipoPeca) VALUES (NULL, 1)");
    b.Execute("INSERT INTO Secoes (CodigoPeca, NumeroSecao) VALUES (1, 1), (2, 1), (2, 2)");
    b.Execute("INSERT INTO Segmentos (CodigoPeca, Inicio, Fim) VALUES (1, 0, 10), (2, 0, 10)");
    b.Execute("INSERT INTO Calculos (Nome, Obra) VALUES ('b', 'x'), ('A', 'y')");
    AbreTabelas(t.ctx);
    EXPECT_EQ(t.ctx.TabElementos->RecordCount(), 1);
    EXPECT_EQ(t.ctx.TabSecoes->RecordCount(), 1);
    EXPECT_EQ(t.ctx.TabSegmentos->RecordCount(), 1);
    EXPECT_EQ(t.ctx.TabFerragem->RecordCount(), 13);
    EXPECT_EQ(t.ctx.TabCalculos->Text("Nome"), "A");
    EXPECT_EQ(t.ctx.TabPadrao->RecordCount(), 1);
    EXPECT_EQ(b.OpenRecordsetCount(), 6u);
    FechaBancoDados(t.ctx);
    EXPECT_EQ(t.ctx.BancoDados, nullptr);
}

// A repair and the creation of a blank database replace the file: they take the data folder as a
// run does, so a run of another process that has the file open keeps them waiting, and one that
// holds the folder past the wait leaves the file as it was, told once. A file not found is offered a
// blank database only once the folder is held.
TEST(AbreBancoDados, ReparoECriacaoTomamAPastaDeDados) {
    struct Caso {
        const char* nome;
        bool existe;
        std::vector<std::string> titulos;
    };
    const Caso casos[] = {
        {"a repair", true, {TituloPrograma}},
        // No database is offered before the folder is held: nothing to create until then.
        {"a blank database", false, {TituloPrograma}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        if (c.existe) {
            t.CriaBanco();
            teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        }
        const auto antes = ConteudoArquivo(t.arquivo);
        t.ctx.Calculo.EsperaTrava = std::chrono::milliseconds(100);
        // Another process's run holds the folder.
        const int outro = ::open((t.pasta / "Dados" / ArquivoTrava).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(::flock(outro, LOCK_EX), 0);
        if (::flock(outro, LOCK_EX) != 0) continue;
        t.dialogos.Respostas = {RespostaSim, RespostaSim};
        EXPECT_FALSE(AbreBancoDados(t.ctx));
        EXPECT_EQ(t.Titulos(), c.titulos);
        for (const auto& m : t.dialogos.Mostradas)
            if (m.Titulo == TituloPrograma) { EXPECT_EQ(m.Texto, TextoPastaEmUso((t.pasta / "Dados").string() + "/")); }
        EXPECT_EQ(fs::exists(t.arquivo), c.existe);
        EXPECT_TRUE(ConteudoArquivo(t.arquivo) == antes);
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));

        ::close(outro);
        EsqueceEsperasEsgotadas();
        t.dialogos.Mostradas.clear();
        t.dialogos.Respostas = {RespostaSim, RespostaSim};
        EXPECT_TRUE(AbreBancoDados(t.ctx));
        EXPECT_TRUE(t.ctx.BancoDados->StoredCode().empty());
    }
}

// A disk that refuses to let the database be written when it is opened, or the lock file be made:
// the message names the disk's cause. Only a disk that only reads makes a file that cannot be
// written; any other refusal is the disk's error.
TEST(AbreBancoDados, DiscoQueRecusaAAberturaDizPorque) {
    struct Caso {
        int codigo;
        const char* causa;
        std::string banco; // what is said of the database
    };
    const std::string naoGravado = "O arquivo de banco de dados não pode ser gravado. ";
    const Caso casos[] = {{ENOSPC, "O disco está cheio.", "O disco está cheio."},
                          {EROFS, "O disco só permite leitura.", naoGravado + "O disco só permite leitura."},
                          {EIO, "Erro de leitura ou gravação no disco (erro 5 do sistema).",
                           "Erro de leitura ou gravação no disco (erro 5 do sistema)."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.causa);
        ProgramaTeste t;
        t.CriaBanco();
        {
            teste::RecusaAberturas recusa({"Dezavaza.mdb"}, c.codigo);
            EXPECT_FALSE(AbreBancoDados(t.ctx));
            EXPECT_GT(recusa.Recusadas(), 0);
        }
        if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, TextoErroDisco(c.banco));
        const std::string trava = (t.pasta / "Dados" / ArquivoTrava).string();
        teste::RecusaAberturas recusa({ArquivoTrava}, c.codigo);
        try {
            TravaDados(t.ctx.PastaDados(), ModoTrava::Exclusiva, std::chrono::milliseconds(0));
            ADD_FAILURE() << "the lock was taken";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ErroDisco);
            EXPECT_EQ(e.Descricao, "Não foi possível criar " + fs::weakly_canonical(trava).string() + ": " + c.causa);
        }
    }
}

// A database another program left in write-ahead-log mode, its last commit copied into the file or
// still in the log beside it, whose log the disk will not open for writing for a cause that forbids
// nothing: the start-up's one box is the disk's error with that cause, never a file that cannot be
// written; opened again once the disk lets it, the file is as it was.
TEST(AbreBancoDados, UmLogQueODiscoNaoAbreEDoDiscoComSuaCausa) {
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog})
        for (const int causa : {EIO, ENOMEM, EOVERFLOW, ELOOP, ENAMETOOLONG}) {
            SCOPED_TRACE(std::string(diario == teste::Diario::AindaNoLog ? "still in the log, " : "in the file, ") +
                         std::strerror(causa));
            ProgramaTeste t;
            t.CriaBanco();
            teste::ExecutaComoOutroPrograma(
                t.arquivo, "INSERT INTO Calculos (Nome, Obra, Vao, PeDireito) VALUES ('do log', 'obra', 20, 6)", diario);
            {
                teste::RecusaAberturas recusa({"Dezavaza.mdb-wal"}, causa);
                EXPECT_FALSE(AbreBancoDados(t.ctx));
                EXPECT_GT(recusa.Recusadas(), 0);
            }
            EXPECT_EQ(t.ctx.BancoDados, nullptr);
            if (MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) {
                EXPECT_EQ(t.dialogos.Mostradas[0].Texto, TextoErroDisco(ErroDoDisco(causa).Descricao));
            }
            t.dialogos.Mostradas.clear();
            if (!Abriu(t)) continue;
            EXPECT_TRUE(t.dialogos.Mostradas.empty());
            EXPECT_EQ(t.ctx.BancoDados->Count("Calculos", db::Criteria::Equal("Nome", "do log")), 1);
        }
}

// What another program did to the data folder or the database reaches the window in one plain box
// in its own words: neither the disk's error box nor the box of the program's faults.
TEST(AvisaAcaoDeOutroPrograma, OQueOutroProgramaFezEDitoComSuasPalavras) {
    ProgramaTeste t;
    const std::string trava = (t.pasta / "Dados" / ArquivoTrava).string();
    struct Caso {
        const char* nome;
        std::shared_ptr<ErroExecucao> erro; // as raised, of its own type
        std::string texto;
    };
    const Caso casos[] = {
        {"a lock file that is a link", std::make_shared<ErroTravaImpropria>(trava), ErroTravaImpropria(trava).Descricao},
        {"the database replaced",
         std::make_shared<ErroExecucao>(NumeroErro::ArquivoSubstituido, DescricaoErro(NumeroErro::ArquivoSubstituido)),
         DescricaoErro(NumeroErro::ArquivoSubstituido)},
        {"the database in use", std::make_shared<ErroExecucao>(NumeroErro::ArquivoEmUso, ""), TextoBancoEmUso(t.arquivo)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        t.dialogos.Mostradas.clear();
        EXPECT_FALSE(EhErroDisco(c.erro->Numero));
        EXPECT_TRUE(EhAcaoDeOutroPrograma(*c.erro));
        EXPECT_TRUE(AvisaAcaoDeOutroPrograma(t.ctx, *c.erro, t.arquivo));
        if (!MostrouTitulos(t, std::vector<std::string>{TituloPrograma})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, c.texto);
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Critico);
    }
    EXPECT_FALSE(EhAcaoDeOutroPrograma(ErroExecucao(NumeroErro::ArquivoDanificado, "danificado")));
}
