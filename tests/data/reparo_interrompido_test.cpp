// A repair stopped between its two renames, the renames' way to the disk, and what stands in the way
// of a repair: the next start-up finishes it, or puts the original back, and says so.
#include "partida_banco.h"

// A repair stopped between its two renames leaves the original under its kept name, the whole
// rebuilt copy beside it and no database: the next start finishes it (or, when the copy is not
// whole, puts the original back and repairs it again) and says so, naming where the original lies
// and, as the repair's own box does, what stayed in it alone.
TEST(AbreBancoDados, ReparoInterrompidoEntreAsRenomeacoesEConcluidoNaPartidaSeguinte) {
    struct Caso {
        const char* nome;
        bool originalAnterior; // an earlier repair's original lies in .bak
        bool copiaDanificada;
    };
    const Caso casos[] = {{"the copy whole", false, false},
                          {"an earlier repair's original beside it", true, false},
                          {"the copy cut short", false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        db::Database::Open(t.arquivo)->Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES ('galpão', 'obra', 20)");
        if (c.originalAnterior) std::ofstream(t.arquivo + ".bak") << "anterior";
        teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN UPDATE Calculos SET Vao=Vao+1; END;"
                                                   "CREATE TABLE Alheia (x)");
        const auto original = ConteudoArquivo(t.arquivo);
        const std::string guardado = t.arquivo + (c.originalAnterior ? ".bak2" : ".bak");
        // The start-up's repair, killed at the rename that puts the rebuilt copy in place.
        const pid_t filho = ::fork();
        EXPECT_GE(filho, 0);
        if (filho < 0) continue;
        if (filho == 0) {
            teste::RecusaArquivos morte({"Dezavaza.mdb"}, teste::RecusaArquivos::MataProcesso);
            TestaBancoDados(t.ctx, t.arquivo);
            std::_Exit(0);
        }
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        EXPECT_TRUE(WIFSIGNALED(estado));
        EXPECT_FALSE(fs::exists(t.arquivo));
        EXPECT_TRUE(fs::exists(t.arquivo + ".reparo"));
        EXPECT_TRUE(ConteudoArquivo(guardado) == original);
        if (!WIFSIGNALED(estado) || fs::exists(t.arquivo) || !fs::exists(t.arquivo + ".reparo")) continue;
        if (c.copiaDanificada) fs::resize_file(t.arquivo + ".reparo", fs::file_size(t.arquivo + ".reparo") / 2);

        if (!Abriu(t)) continue;
        if (c.copiaDanificada) {
            if (!MostrouTitulos(t, (std::vector<std::string>{TituloReparo, TituloReparo}))) continue;
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                      "O reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e não pôde ser concluído: o "
                      "original foi posto de volta em " + t.arquivo + ".");
            EXPECT_EQ(t.dialogos.Mostradas[1].Texto.rfind("O arquivo Dezavaza.mdb guardava gatilhos ou visões", 0), 0u);
        } else {
            if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                      "O reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e foi concluído agora.\rO original "
                      "foi guardado em " + guardado + ".\rTabelas que não são do programa ficaram só no original: "
                      "Alheia.\rGatilhos e visões que não são do programa ficaram só no original: gatilho tc.");
        }
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
        EXPECT_TRUE(ConteudoArquivo(guardado) == original);
        if (c.originalAnterior) { EXPECT_EQ(ConteudoArquivo(t.arquivo + ".bak"), "anterior"); }
        EXPECT_FALSE(fs::exists(t.arquivo + ".reparo"));
        EXPECT_TRUE(t.ctx.BancoDados->StoredCode().empty());
        EXPECT_EQ(t.ctx.BancoDados->Count("Calculos"), 1);
        FechaBancoDados(t.ctx);
        t.dialogos.Mostradas.clear();
        if (!Abriu(t)) continue;
        EXPECT_TRUE(t.dialogos.Mostradas.empty());
    }
}

// Two repairs at two start-ups, the second stopped between its renames, the folder then copied
// with cp -a, the first repair's original written last, or that original merely touched, so it is
// the last changed. The next start takes the original the copy goes with, the one holding the
// calculation stored between the repairs: a whole copy goes in place and the box names that
// original; a copy not whole gives way to it (repaired again), and the box names where it was put
// back. The first repair's original stays as it was.
TEST(AbreBancoDados, ReparoInterrompidoDepoisDeOutroConcluidoComOOriginalDaCopia) {
    for (const auto mudanca : {teste::Mudanca::PastaCopiadaComCpA, teste::Mudanca::ArquivoTocado})
        for (const bool inteira : {true, false}) {
            SCOPED_TRACE(std::string(teste::NomeDa(mudanca)) + (inteira ? ", the copy whole" : ", the copy not whole"));
            ProgramaTeste t;
            t.CriaBanco();
            if (!teste::DoisReparosOSegundoParado(t.ctx, t.arquivo)) continue;
            t.dialogos.Mostradas.clear();
            const std::string anterior = t.arquivo + ".bak", seu = t.arquivo + ".bak2", copia = t.arquivo + ".reparo";
            if (!inteira) fs::resize_file(copia, fs::file_size(copia) / 2);
            const auto conteudoAnterior = ConteudoArquivo(anterior), original = ConteudoArquivo(seu);
            teste::MudaPorUltimo(mudanca, t.pasta / "Dados", "Dezavaza.mdb.bak");
            if (!Abriu(t)) continue;
            if (inteira) {
                if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
                EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                          "O reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e foi concluído agora.\rO original "
                          "foi guardado em " + seu + ".\rGatilhos e visões que não são do programa ficaram só no original: "
                          "gatilho tc.");
            } else {
                if (!MostrouTitulos(t, (std::vector<std::string>{TituloReparo, TituloReparo}))) continue;
                EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                          "O reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e não pôde ser concluído: o "
                          "original foi posto de volta em " + t.arquivo + ".");
                EXPECT_NE(t.dialogos.Mostradas[1].Texto.find("O original foi guardado em " + seu + "."), std::string::npos)
                    << t.dialogos.Mostradas[1].Texto;
            }
            EXPECT_TRUE(ConteudoArquivo(seu) == original);
            EXPECT_TRUE(ConteudoArquivo(anterior) == conteudoAnterior);
            EXPECT_FALSE(fs::exists(copia));
            EXPECT_EQ(t.ctx.BancoDados->Count("Calculos", db::Criteria::Equal("Nome", teste::NomeEntreOsReparos)), 1);
        }
}

// A start that finds a stopped repair's copy whose original cannot be told among those kept beside
// it (the one the copy names gone; a copy of an earlier version, which names none, beside two):
// the box names the copy and the originals, nothing is moved, and no blank database is offered.
TEST(AbreBancoDados, ReparoInterrompidoCujoOriginalNaoSeSabeNaoMoveNada) {
    struct Caso {
        const char* nome;
        bool deVersaoAnterior; // the copy replaced by an earlier version's; else the original it names removed
    };
    const Caso casos[] = {{"the original it names gone", false}, {"an earlier version's copy beside two originals", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        if (!teste::DoisReparosOSegundoParado(t.ctx, t.arquivo)) continue;
        const std::string bak = t.arquivo + ".bak", bak2 = t.arquivo + ".bak2", copia = t.arquivo + ".reparo";
        if (c.deVersaoAnterior) {
            const std::string velha = (t.pasta / "velha.mdb").string();
            EXPECT_TRUE(CriaBancoDados(t.ctx, velha));
            fs::rename(velha, copia);
        } else {
            fs::remove(bak2);
        }
        t.dialogos.Mostradas.clear();
        const fs::path dados = t.pasta / "Dados";
        const auto antes = teste::ArquivosDaPasta(dados);
        t.dialogos.Respostas = {RespostaSim, RespostaSim};
        EXPECT_FALSE(AbreBancoDados(t.ctx));
        EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
        if (!MostrouTitulos(t, std::vector<std::string>{"Arquivo não existe ou impróprio"})) continue;
        const std::string deixou = "Um reparo interrompido deixou a cópia refeita do banco de dados em " + copia;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                  deixou + (c.deVersaoAnterior ? ", e não se sabe qual dos originais guardados em " + bak + ", " + bak2 + " é o dela."
                                               : ", e não se sabe se o original guardado em " + bak + " é o dela.") +
                      " Nada foi movido.\rSolicite ajuda do Adm. de Sistema");
    }
}

// Each rename of a repair reaches the disk with the folder before the next step: the original under
// its kept name before the rebuilt copy takes its place, and the copy in place before the repair
// is told; so does the rename that finishes a repair a stop left half done.
TEST(AbreBancoDados, CadaRenomeacaoDoReparoChegaAoDiscoComAPasta) {
    struct Caso {
        const char* nome;
        bool interrompido; // the original already kept, the whole copy beside it
        std::vector<std::string> renomeados;
    };
    const Caso casos[] = {{"a repair", false, {".bak", ""}}, {"a repair finished at the start", true, {""}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        if (c.interrompido) {
            fs::copy_file(t.arquivo, t.arquivo + ".reparo");
            fs::rename(t.arquivo, t.arquivo + ".bak");
        } else {
            teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        }
        std::vector<std::string> operacoes;
        {
            teste::RegistroDisco registro;
            EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
            operacoes = registro.Operacoes();
        }
        EXPECT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
        // The renames to the database's names and the flushes of its folder, in their order.
        const std::string pasta = "sincroniza " + fs::canonical(t.pasta / "Dados").string();
        std::vector<std::string> doBanco, esperadas;
        for (const auto& o : operacoes)
            if (o == pasta || o.rfind("renomeia " + t.arquivo, 0) == 0) doBanco.push_back(o);
        for (const auto& r : c.renomeados) esperadas.insert(esperadas.end(), {"renomeia " + t.arquivo + r, pasta});
        EXPECT_EQ(doBanco, esperadas);
    }
}

// A repair whose original cannot go back to its place once the disk refused a later step (the flush
// of the kept original, the rename of the rebuilt copy into place): the two files stay as a stop
// between the renames leaves them, the box says so, and the next start finishes the repair.
TEST(AbreBancoDados, OriginalQueNaoVoltaDeixaOReparoParaAPartidaSeguinte) {
    struct Caso {
        const char* nome;
        std::function<teste::FalhaArmada()> arma;
    };
    const Caso casos[] = {
        {"the kept original's flush",
         [] { return teste::FalhaArmada::De<teste::DescargaRecusada>(std::vector<std::string>{"Dezavaza.mdb.bak"}, EIO); }},
        {"the rebuilt copy's rename", [] { return teste::FalhaArmada{}; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        t.CriaBanco();
        teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        const auto original = ConteudoArquivo(t.arquivo);
        const std::string bak = t.arquivo + ".bak", reparo = t.arquivo + ".reparo";
        {
            auto falha = c.arma();
            // Every rename to the database's name: the rebuilt copy's and the original's way back.
            teste::RecusaArquivos renomeacoes({"Dezavaza.mdb"}, EIO);
            EXPECT_FALSE(AbreBancoDados(t.ctx));
            EXPECT_GT(renomeacoes.Recusados(), 0);
        }
        EXPECT_FALSE(fs::exists(t.arquivo));
        EXPECT_TRUE(ConteudoArquivo(bak) == original);
        EXPECT_TRUE(fs::exists(reparo));
        if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, kCausaEio + "\rUm reparo interrompido deixou o original em " + bak +
                                                     " e a cópia refeita em " + reparo +
                                                     "; o programa conclui o reparo ao ser aberto.");
        t.dialogos.Mostradas.clear();
        if (!Abriu(t)) continue;
        if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto.rfind(
                      "O reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e foi concluído agora.", 0),
                  0u);
        EXPECT_TRUE(t.ctx.BancoDados->StoredCode().empty());
    }
}

// What stands in the way of a repair, beside the file or in the data folder, is named in the words
// the journal's link gets, and stops the start before anything is written.
TEST(AbreBancoDados, LinkAoLadoDoReparoOuNaTravaImpedeOReparoENomeiaOLink) {
    struct Caso {
        const char* nome;
        std::string link;
        std::string texto;
    };
    ProgramaTeste t;
    const std::string trava = (t.pasta / "Dados" / ArquivoTrava).string();
    const Caso casos[] = {
        {"the rebuilt copy's journal", t.arquivo + ".reparo-journal",
         db::UnsafeCompanionText(t.arquivo + ".reparo-journal") + "\rSolicite ajuda do Adm. de Sistema"},
        {"the lock file", trava, ErroTravaImpropria(trava).Descricao},
    };
    const auto fora = t.pasta / "fora";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        t.CriaBanco();
        teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        const auto antes = ConteudoArquivo(t.arquivo);
        fs::create_directories(fora);
        fs::remove(c.link);
        fs::create_symlink(fora / "alvo", c.link);
        EXPECT_FALSE(AbreBancoDados(t.ctx));
        EXPECT_EQ(t.dialogos.Mostradas.size(), 1u);
        if (t.dialogos.Mostradas.size() != 1u) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, c.texto);
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Critico);
        EXPECT_TRUE(fs::is_empty(fora));
        EXPECT_TRUE(ConteudoArquivo(t.arquivo) == antes);
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
        fs::remove(c.link);
        t.dialogos.Mostradas.clear();
        fs::remove(t.arquivo);
    }
}
