// A disk that refuses a read, a look, a rename or a flush before, during or after a start-up's repair:
// its error in its box with its cause, and what the repair moved told as it stands.
#include "partida_banco.h"

// Boxes that arm a fault when the repair's box is shown: the disk refuses from there on.
struct ArmaNoReparo : DialogosRoteirizados {
    std::function<void()> arma;
    std::int32_t Mostra(const Mensagem& m) override {
        if (m.Titulo == TituloReparo && arma) arma();
        return DialogosRoteirizados::Mostra(m);
    }
};

// A repair that stood and was told, then a look of the checked reopen of the rebuilt file refused by
// the disk, at each position in turn: the disk's box says its cause, that the repair stands and where
// the original lies, never that nothing was stored. The fault is armed once the rebuilt file is in
// place (its boxes are shown only after the start-up's decision).
TEST(AbreBancoDados, UmErroDeDiscoDepoisDoReparoDizQueOReparoFicou) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    const auto danificado = ConteudoArquivo(t.arquivo);
    for (const int causa : {EIO, ENOMEM}) {
        SCOPED_TRACE(causa);
        for (int vez = 1;; ++vez) {
            ASSERT_LT(vez, 200);
            SCOPED_TRACE("look " + std::to_string(vez));
            FechaBancoDados(t.ctx);
            fs::remove(t.arquivo + ".bak");
            std::ofstream(t.arquivo, std::ios::binary | std::ios::trunc) << danificado;
            DialogosRoteirizados dialogos;
            teste::FalhaArmada falha;
            teste::AoDescarregar([&](const std::string& descarregado) {
                if (fs::path(descarregado).filename() != "Dezavaza.mdb" || !fs::exists(t.arquivo + ".bak") || falha.Armada())
                    return;
                falha = teste::FalhaArmada::De<teste::ExameRecusado>(std::vector<std::string>{"Dezavaza.mdb"}, causa,
                                                                     teste::ExameRecusado::Por::Ambos, vez);
            });
            t.ctx.dialogos = &dialogos;
            const auto r = TestaBancoDados(t.ctx, t.arquivo);
            teste::AoDescarregar({});
            falha.Solta();
            t.ctx.dialogos = &t.dialogos;
            // Past the reopen's checks (the close of the checked connection decides nothing).
            if (falha.Recusados() == 0 || r == 0) {
                EXPECT_EQ(r, 0);
                EXPECT_GT(vez, 1);
                break;
            }
            EXPECT_NE(r, 0);
            ASSERT_EQ(dialogos.Mostradas.size(), 2u);
            EXPECT_EQ(dialogos.Mostradas[0].Titulo, TituloReparo);
            EXPECT_EQ(dialogos.Mostradas[1].Titulo, TituloErroDisco);
            EXPECT_EQ(dialogos.Mostradas[1].Texto,
                      ErroDoDisco(causa).Descricao + "\r" + dialogos.Mostradas[0].Texto);
            EXPECT_EQ(ConteudoArquivo(t.arquivo + ".bak"), danificado);
        }
    }
}

namespace {
// The shims that count their refusals under another name, as FalhaArmada counts them.
struct LeituraArmada : teste::FalhaNaLeitura {
    using FalhaNaLeitura::FalhaNaLeitura;
    int Recusados() const { return Recusadas(); }
};
struct AberturaArmada : teste::RecusaAberturas {
    using RecusaAberturas::RecusaAberturas;
    int Recusados() const { return Recusadas(); }
};
} // namespace

// A repair that stood and was told, or a repair a stop left between its renames finished at the start
// and told, then the disk refusing one step of the rest of the start-up, at each position in turn:
// each read of the database, each look at it or its journal, the make of either for writing, the
// flush of either, a full disk. In one row the file had lost Padrao's row too (and the repair's own
// refill of it was refused), so the start-up writes it after the repair's box. Every disk box after
// the repair's says that the rebuilt file stands and where the original is; no box says that nothing
// was stored.
TEST(AbreBancoDados, CadaFalhaDoDiscoDepoisDoReparoDizQueOReparoFicou) {
    using Falha = std::function<teste::FalhaArmada(int vez)>;
    struct Posicoes {
        const char* nome;
        Falha falha;
        bool varre; // a position per try (vez), until one refuses nothing; else one try
    };
    const std::vector<std::string> banco{"Dezavaza.mdb"}, diario{"Dezavaza.mdb-journal"};
    const std::vector<Posicoes> posicoes{
        {"read", [](int vez) { return teste::FalhaArmada::De<LeituraArmada>("Dezavaza.mdb", teste::LeituraRecusada{vez - 1}); }, true},
        {"look", [](int vez) {
             return teste::FalhaArmada::De<teste::ExameRecusado>(std::vector<std::string>{"Dezavaza.mdb", "Dezavaza.mdb-journal"},
                                                                 EIO, teste::ExameRecusado::Por::Ambos, vez);
         }, true},
        {"open database", [&](int) { return teste::FalhaArmada::De<AberturaArmada>(banco, EIO, 1); }, false},
        {"open journal", [&](int) { return teste::FalhaArmada::De<AberturaArmada>(diario, ENOSPC, 1); }, false},
        {"sync database", [&](int) { return teste::FalhaArmada::De<teste::DescargaRecusada>(banco, EIO); }, false},
        {"sync journal", [&](int) { return teste::FalhaArmada::De<teste::DescargaRecusada>(diario, ENOSPC); }, false},
        {"full disk", [](int) { return teste::FalhaArmada::De<teste::DiscoCheio>(std::size_t{0}); }, false},
    };
    // {a repair stopped between its renames and finished at the start, Padrao lost}
    const std::pair<bool, bool> casos[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& [conclusao, semPadrao] : casos) {
        SCOPED_TRACE(conclusao ? "a repair left between its renames, finished" : "a repair");
        SCOPED_TRACE(semPadrao ? "Padrao written after the repair" : "reads only");
        ProgramaTeste t;
        t.CriaBanco();
        if (semPadrao) db::Database::Open(t.arquivo)->Execute("DELETE FROM Padrao");
        // The whole rebuilt copy of the repair stopped between its renames.
        const auto copia = ConteudoArquivo(t.arquivo);
        DanificaCalculos(t);
        const auto danificado = ConteudoArquivo(t.arquivo);
        const std::string original = "O original foi guardado em " + t.arquivo + ".bak.";
        for (const auto& p : posicoes) {
            SCOPED_TRACE(p.nome);
            int recusados = 0;
            for (int vez = 1;; ++vez) {
                ASSERT_LT(vez, 400);
                SCOPED_TRACE("position " + std::to_string(vez));
                FechaBancoDados(t.ctx);
                fs::remove(t.arquivo + ".bak");
                fs::remove(t.arquivo + "-journal");
                if (conclusao) {
                    fs::remove(t.arquivo);
                    std::ofstream(t.arquivo + ".bak", std::ios::binary) << danificado;
                    std::ofstream(t.arquivo + ".reparo", std::ios::binary) << copia;
                } else {
                    std::ofstream(t.arquivo, std::ios::binary | std::ios::trunc) << danificado;
                }
                ArmaNoReparo dialogos;
                teste::FalhaArmada falha;
                // The own refill of Padrao of the repair, or of its finishing, meets a journal the disk
                // will not make: the start-up writes the row after the box.
                std::optional<AberturaArmada> refill;
                if (semPadrao) refill.emplace(diario, EIO, 1);
                dialogos.arma = [&] {
                    refill.reset();
                    falha = p.falha(vez);
                };
                t.ctx.dialogos = &dialogos;
                const bool aberto = AbreBancoDados(t.ctx);
                falha.Solta();
                t.ctx.dialogos = &t.dialogos;
                FechaBancoDados(t.ctx);
                ASSERT_FALSE(dialogos.Mostradas.empty());
                ASSERT_EQ(dialogos.Mostradas[0].Titulo, TituloReparo);
                if (semPadrao && aberto) {
                    ASSERT_EQ(dialogos.Mostradas.size(), 2u);
                    EXPECT_NE(dialogos.Mostradas[1].Texto.find(TextoPadraoVazio), std::string::npos);
                }
                for (std::size_t i = 1; i < dialogos.Mostradas.size(); ++i) {
                    const auto& m = dialogos.Mostradas[i];
                    EXPECT_EQ(m.Texto.find("Nada foi gravado."), std::string::npos) << m.Texto;
                    if (m.Titulo == TituloErroDisco) {
                        EXPECT_NE(m.Texto.find(original), std::string::npos) << m.Texto;
                    }
                }
                if (!aberto) {
                    EXPECT_EQ(dialogos.Mostradas.back().Titulo, TituloErroDisco);
                }
                EXPECT_EQ(ConteudoArquivo(t.arquivo + ".bak"), danificado);
                recusados += falha.Recusados();
                if (!p.varre || falha.Recusados() == 0) break;
            }
            // Every row meets the disk at least once after the repair's box.
            if (semPadrao || std::string(p.nome) == "read" || std::string(p.nome) == "look") {
                EXPECT_GT(recusados, 0);
            }
        }
    }
}

// Each look for a repair's files the disk refuses, at a start that finds a repair stopped between its
// renames (the original kept, the rebuilt copy beside it, no database), or only the original a repair
// kept: the look at the copy, the data folder's list, the look at the kept original. Each is the
// disk's error in its box: no blank database is offered, nothing moves, and the next start finishes
// the repair.
TEST(AbreBancoDados, OlharRecusadoAosArquivosDeUmReparoEDoDiscoSemBancoEmBranco) {
    std::vector<std::pair<bool, teste::OlharRecusado>> casos; // {a rebuilt copy beside, the look refused}
    for (const bool copia : {true, false})
        for (const auto& o : teste::OlharesRecusadosAosArquivosDeUmReparo()) casos.emplace_back(copia, o);
    for (const auto& [copia, c] : casos) {
        SCOPED_TRACE(c.nome);
        SCOPED_TRACE(copia ? "the original and the copy" : "the original alone");
        ProgramaTeste t;
        t.CriaBanco();
        if (copia) fs::copy_file(t.arquivo, t.arquivo + ".reparo");
        fs::rename(t.arquivo, t.arquivo + ".bak");
        const fs::path dados = t.pasta / "Dados";
        const auto antes = teste::ArquivosDaPasta(dados);
        t.dialogos.Respostas = {RespostaSim, RespostaSim};
        {
            auto falha = c.arma();
            EXPECT_FALSE(AbreBancoDados(t.ctx));
            EXPECT_GT(falha.Recusados(), 0);
        }
        EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
        if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, kCausaEio + "\rNada foi gravado.");
        t.dialogos.Mostradas.clear();
        if (!copia || !Abriu(t)) continue;
        EXPECT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    }
}

// A disk that refuses to confirm the rename a repair, or the finishing of one, made: the flush of
// the file or of its folder, or the open for that flush. The rename stands, and the box says with
// the disk's cause what now stands where: the rebuilt file in place, the kept original and the
// tables not recovered; or the original put back and the unusable copy beside it.
TEST(AbreBancoDados, ConfirmacaoRecusadaDepoisDaRenomeacaoDoReparoDizOQueFicouOnde) {
    struct Falha {
        const char* nome;
        std::string causa;
        std::function<teste::FalhaArmada()> arma;
    };
    using Operacao = teste::RecusaArquivos::Operacao;
    const Falha falhas[] = {
        {"the file's flush (EIO)", kCausaEio,
         [] { return teste::FalhaArmada::De<teste::DescargaRecusada>(std::vector<std::string>{"Dezavaza.mdb"}, EIO); }},
        {"the file's flush (ENOSPC)", "O disco está cheio.",
         [] { return teste::FalhaArmada::De<teste::DescargaRecusada>(std::vector<std::string>{"Dezavaza.mdb"}, ENOSPC); }},
        {"the folder's flush", kCausaEio, [] { return teste::FalhaArmada::De<teste::PastaNaoSincroniza>(EIO); }},
        {"the file's open for its flush", kCausaEio,
         [] {
             return teste::FalhaArmada::De<teste::RecusaArquivos>(std::vector<std::string>{"Dezavaza.mdb"}, EIO, 1,
                                                                   Operacao::Abertura);
         }},
        {"the folder's open for its flush", kCausaEio,
         [] {
             return teste::FalhaArmada::De<teste::RecusaArquivos>(std::vector<std::string>{"Dados"}, EIO, 1,
                                                                   Operacao::Abertura);
         }},
    };
    enum class Passo { Reparo, Conclusao, OriginalDeVolta };
    const std::pair<Passo, const char*> passos[] = {{Passo::Reparo, "a repair"},
                                                    {Passo::Conclusao, "a repair finished at the start"},
                                                    {Passo::OriginalDeVolta, "a repair undone at the start"}};
    for (const auto& [passo, nomePasso] : passos)
        for (const auto& f : falhas) {
            SCOPED_TRACE(std::string(nomePasso) + ", " + f.nome);
            ProgramaTeste t;
            t.CriaBanco();
            const std::string bak = t.arquivo + ".bak", reparo = t.arquivo + ".reparo";
            db::Database::Open(t.arquivo)->Execute("INSERT INTO Calculos (Nome, Obra) VALUES ('galpão', 'obra')");
            // The rebuilt copy of a repair stopped between its renames, made before the damage.
            if (passo != Passo::Reparo) fs::copy_file(t.arquivo, reparo);
            db::Database::Open(t.arquivo)->Execute("DROP TABLE Padrao");
            const auto original = ConteudoArquivo(t.arquivo);
            if (passo != Passo::Reparo) fs::rename(t.arquivo, bak);
            if (passo == Passo::OriginalDeVolta) fs::resize_file(reparo, fs::file_size(reparo) / 2);
            const auto copia = ConteudoArquivo(reparo);

            // Armed by the rename that puts a file at the database's name.
            teste::FalhaArmada falha;
            teste::AoRenomear([&](const std::string& para) {
                if (fs::path(para).filename() == "Dezavaza.mdb" && !falha.Armada()) falha = f.arma();
            });
            const bool aberto = AbreBancoDados(t.ctx);
            teste::AoRenomear({});
            falha.Solta();
            EXPECT_FALSE(aberto);
            EXPECT_GT(falha.Recusados(), 0);
            // The repair rebuilt Padrao empty; the copy made before the damage holds its row, and no
            // loss is told of it.
            const std::string perdas = ".\rO original foi guardado em " + bak + "." +
                                       (passo == Passo::Reparo ? TextoPerdas({TextoPadraoPerdido}) : "");
            const std::string emPe = "\rA cópia refeita já está em " + t.arquivo + ", mas o disco não confirmou a gravação";
            std::string texto;
            switch (passo) {
            case Passo::Reparo:
                texto = f.causa + "\rO arquivo Dezavaza.mdb estava danificado e foi reparado." + emPe + perdas;
                EXPECT_FALSE(ConteudoArquivo(t.arquivo) == original);
                EXPECT_EQ(Linhas(t.arquivo, "Calculos"), Linhas(bak, "Calculos"));
                EXPECT_TRUE(ConteudoArquivo(bak) == original);
                EXPECT_FALSE(fs::exists(reparo));
                break;
            case Passo::Conclusao:
                texto = f.causa + "\rO reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e foi concluído agora." +
                        emPe + perdas;
                EXPECT_TRUE(ConteudoArquivo(t.arquivo) == copia);
                EXPECT_TRUE(ConteudoArquivo(bak) == original);
                EXPECT_FALSE(fs::exists(reparo));
                break;
            case Passo::OriginalDeVolta:
                texto = f.causa + "\rO reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e não pôde ser "
                                  "concluído: o original foi posto de volta em " + t.arquivo +
                        ".\rO disco não confirmou a gravação. A cópia refeita, que não pôde ser usada, ficou em " + reparo + ".";
                EXPECT_TRUE(ConteudoArquivo(t.arquivo) == original);
                EXPECT_TRUE(ConteudoArquivo(reparo) == copia);
                EXPECT_FALSE(fs::exists(bak));
                break;
            }
            if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) continue;
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto, texto);
            t.dialogos.Mostradas.clear();
            Abriu(t);
        }
}

// Each read the start-up makes of the database refused by the disk in turn, on a file that is
// checked whole (not closed in good order): the header, the schema, every table's pages, the
// column lists. Each is the disk's, said in its box with its cause; none sends the file to a repair
// nor calls it damaged. A read whose failure costs nothing (the check for missing indexes) may
// leave the start-up going on, without a word.
TEST(AbreBancoDados, CadaLeituraQueODiscoRecusaEDoDiscoSemReparo) {
    ProgramaTeste t;
    t.CriaBanco();
    const std::string copia = t.arquivo + ".copia";
    AcrescentaCalculos(t, 60);
    fs::copy_file(t.arquivo, copia);
    int leituras = 0;
    {
        teste::FalhaNaLeitura contagem("Dezavaza.mdb");
        ASSERT_TRUE(AbreBancoDados(t.ctx));
        leituras = contagem.Lidas();
    }
    FechaBancoDados(t.ctx);
    EXPECT_GT(leituras, 10);
    const std::string causa = "Erro de leitura ou gravação no disco (erro 5 do sistema).";
    for (int n = 0; n < leituras; ++n) {
        SCOPED_TRACE("read " + std::to_string(n));
        fs::copy_file(copia, t.arquivo, fs::copy_options::overwrite_existing);
        t.dialogos.Mostradas.clear();
        bool aberto = false;
        {
            teste::FalhaNaLeitura falha("Dezavaza.mdb", {n});
            aberto = AbreBancoDados(t.ctx);
            EXPECT_EQ(falha.Recusadas(), 1);
        }
        FechaBancoDados(t.ctx);
        if (aberto) {
            EXPECT_TRUE(t.dialogos.Mostradas.empty());
        } else {
            EXPECT_EQ(t.Titulos(), std::vector<std::string>{TituloErroDisco});
            if (!t.dialogos.Mostradas.empty()) {
                EXPECT_EQ(t.dialogos.Mostradas[0].Texto, causa + "\rNada foi gravado.");
            }
        }
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
    }
}

// A sound database that holds a trigger of another program's is rebuilt at the start; each read of
// it the start-up makes refused by the disk in turn, the repair's among them. A read refused before
// the rebuilt file took its place is the disk's, said in its box with its cause, and the file stays
// as it was, with nothing beside it; a repair that went through brought every row over.
TEST(AbreBancoDados, CadaLeituraQueODiscoRecusaNoReparoEDoDisco) {
    ProgramaTeste t;
    t.CriaBanco();
    AcrescentaCalculos(t, 60);
    teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
    const fs::path dados = t.pasta / "Dados";
    const auto antes = teste::ArquivosDaPasta(dados);
    const std::string calculos = Linhas(t.arquivo, "Calculos");
    int leituras = 0;
    std::string reparo;
    {
        teste::FalhaNaLeitura contagem("Dezavaza.mdb");
        EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
        leituras = contagem.Lidas();
    }
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    reparo = t.dialogos.Mostradas[0].Texto;
    EXPECT_EQ(reparo, "O arquivo Dezavaza.mdb guardava gatilhos ou visões que não são do programa e foi refeito só "
                      "com as tabelas do programa.\rO original foi guardado em " + t.arquivo +
                          ".bak.\rGatilhos e visões que não são do programa ficaram só no original: gatilho tc.");
    EXPECT_GT(leituras, 40);
    const std::string causa = "Erro de leitura ou gravação no disco (erro 5 do sistema).";
    for (int n = 0; n < leituras; ++n) {
        SCOPED_TRACE("read " + std::to_string(n));
        teste::RestauraPasta(dados, antes);
        t.dialogos.Mostradas.clear();
        {
            teste::FalhaNaLeitura falha("Dezavaza.mdb", {n});
            TestaBancoDados(t.ctx, t.arquivo);
            EXPECT_EQ(falha.Recusadas(), 1);
        }
        if (t.dialogos.Mostradas.empty()) {
            ADD_FAILURE() << "nothing said";
        } else if (t.dialogos.Mostradas[0].Titulo == TituloErroDisco) {
            EXPECT_EQ(t.Titulos(), std::vector<std::string>{TituloErroDisco});
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto, causa + "\rNada foi gravado.");
            EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
        } else {
            EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, TituloReparo);
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto, reparo);
            EXPECT_EQ(Linhas(t.arquivo, "Calculos"), calculos);
        }
    }
}

// A rename of the repair the disk refuses, the original's to its kept name or the rebuilt copy's
// into place: the disk's error, said in its box, and the database as it was, nothing beside it.
TEST(AbreBancoDados, RenomeacaoRecusadaNoReparoEDoDisco) {
    ProgramaTeste t;
    t.CriaBanco();
    teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
    const fs::path dados = t.pasta / "Dados";
    const auto antes = teste::ArquivosDaPasta(dados);
    for (const char* recusado : {"Dezavaza.mdb.bak", "Dezavaza.mdb"}) {
        SCOPED_TRACE(recusado);
        teste::RestauraPasta(dados, antes);
        t.dialogos.Mostradas.clear();
        {
            teste::RecusaArquivos recusa({recusado}, EIO, 1);
            TestaBancoDados(t.ctx, t.arquivo);
            EXPECT_EQ(recusa.Recusados(), 1);
        }
        if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Erro de leitura ou gravação no disco (erro 5 do sistema).\rNada foi gravado.");
        EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
    }
}


// A start-up that repairs a database whose schema spans several pages, with each read of the file
// before its repair sets it aside refused by the disk in turn: the check's reads and the repair's,
// those of the schema's pages among them. Each ends in the disk's error, the folder as it was, or in
// the repair a disk that refused nothing makes, its box and every row; never a file emptied.
TEST(AbreBancoDados, LeituraRecusadaAntesDoReparoEDoDiscoOuReparaTudo) {
    std::string visoes;
    for (int v = 0; v < 40; ++v) visoes += "CREATE VIEW Visao" + std::to_string(v) + " AS SELECT * FROM Calculos;";
    const std::pair<const char*, std::string> casos[] = {
        {"a table of its own and a trigger",
         "CREATE TABLE Estranha (x); INSERT INTO Estranha VALUES (1); "
         "CREATE TRIGGER Gatilho AFTER UPDATE ON Padrao BEGIN SELECT 1; END"},
        {"40 views", visoes},
        {"512-byte pages, two roots exchanged",
         "PRAGMA page_size = 512; VACUUM; PRAGMA writable_schema = ON; " + teste::CasosRaizesTrocadas().front().sql},
    };
    for (const auto& [nome, sql] : casos) {
        SCOPED_TRACE(nome);
        ProgramaTeste t;
        t.CriaBanco();
        teste::PreencheTabelas(*db::Database::Open(t.arquivo));
        teste::ExecutaComoOutroPrograma(t.arquivo, sql);
        const fs::path dados = t.pasta / "Dados";
        const auto antes = teste::ArquivosDaPasta(dados);
        // A start that no disk refuses: its box and rows, and the reads before the original is set aside.
        int leituras = 0;
        {
            teste::FalhaNaLeitura contagem("Dezavaza.mdb");
            teste::AoRenomear([&](const std::string& para) {
                if (!leituras && para.ends_with(".bak")) leituras = contagem.Lidas();
            });
            EXPECT_TRUE(AbreBancoDados(t.ctx));
            teste::AoRenomear({});
        }
        FechaBancoDados(t.ctx);
        if (!MostrouTitulos(t, {TituloReparo})) continue;
        const auto reparo = t.dialogos.Mostradas[0].Texto;
        const auto linhas = LinhasDasTabelas(t.arquivo);
        EXPECT_NE(linhas.at("Calculos"), "");
        EXPECT_GT(leituras, 20);
        for (int n = 0; n < leituras; ++n) {
            SCOPED_TRACE("read " + std::to_string(n));
            teste::RestauraPasta(dados, antes);
            t.dialogos.Mostradas.clear();
            {
                teste::FalhaNaLeitura falha("Dezavaza.mdb", {n});
                AbreBancoDados(t.ctx);
                EXPECT_EQ(falha.Recusadas(), 1);
            }
            FechaBancoDados(t.ctx);
            if (t.Titulos() == std::vector<std::string>{TituloErroDisco}) {
                EXPECT_EQ(t.dialogos.Mostradas[0].Texto, kCausaEio + "\rNada foi gravado.");
                EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
                continue;
            }
            if (!MostrouTitulos(t, {TituloReparo})) continue;
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto, reparo);
            EXPECT_TRUE(LinhasDasTabelas(t.arquivo) == linhas);
        }
    }
}

// The disk refuses to make the repair's rebuilt copy, or its journal (a full disk, an input/output
// error): the disk's words in its box, nothing moved.
TEST(AbreBancoDados, CopiaDoReparoQueODiscoNaoDeixaFazerEDoDisco) {
    struct Caso {
        const char* arquivo;
        int codigo;
        std::string causa;
    };
    const Caso casos[] = {
        {"Dezavaza.mdb.reparo", ENOSPC, "O disco está cheio."},
        {"Dezavaza.mdb.reparo", EIO, kCausaEio},
        {"Dezavaza.mdb.reparo-journal", ENOSPC, "O disco está cheio."},
        {"Dezavaza.mdb.reparo-journal", EIO, kCausaEio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + std::to_string(c.codigo));
        ProgramaTeste t;
        t.CriaBanco();
        teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        const fs::path dados = t.pasta / "Dados";
        const auto antes = teste::ArquivosDaPasta(dados);
        {
            teste::RecusaAberturas recusa({c.arquivo}, c.codigo);
            EXPECT_FALSE(AbreBancoDados(t.ctx));
            EXPECT_GT(recusa.Recusadas(), 0);
        }
        EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
        if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, c.causa + "\rNada foi gravado.");
    }
}

// The rebuilt copy's rename into place refused, the original put back, and the disk refuses to
// confirm it: the box says with the disk's cause what stands where, as the finishing of a repair
// says it, and the next start repairs the file again.
TEST(AbreBancoDados, OriginalPostoDeVoltaPeloReparoSemConfirmacaoDizOQueFicouOnde) {
    ProgramaTeste t;
    t.CriaBanco();
    teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
    const auto original = ConteudoArquivo(t.arquivo);
    const std::string reparo = t.arquivo + ".reparo";
    {
        teste::RecusaArquivos renomeacao({"Dezavaza.mdb"}, EIO, 1);
        teste::DescargaRecusada descarga({"Dezavaza.mdb"}, EIO);
        EXPECT_FALSE(AbreBancoDados(t.ctx));
        EXPECT_EQ(renomeacao.Recusados(), 1);
        EXPECT_GT(descarga.Recusados(), 0);
    }
    EXPECT_TRUE(ConteudoArquivo(t.arquivo) == original);
    EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
    EXPECT_TRUE(fs::exists(reparo));
    if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) return;
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              kCausaEio + "\rO reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e não pôde ser concluído: o "
                          "original foi posto de volta em " + t.arquivo +
                  ".\rO disco não confirmou a gravação. A cópia refeita, que não pôde ser usada, ficou em " + reparo + ".");
    t.dialogos.Mostradas.clear();
    if (!Abriu(t)) return;
    EXPECT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    EXPECT_FALSE(fs::exists(reparo));
}
