// The blank database (schema and default rows) and the start-up paths of opening the database.
#include "base/erro.h"
#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/definicoes_estranhas.h"
#include "support/disco_cheio.h"
#include "support/falha_armada.h"
#include "support/falha_exame.h"
#include "support/falha_leitura.h"
#include "support/falha_sistema.h"
#include "support/mudado_por_ultimo.h"
#include "support/olhares_reparo.h"
#include "support/outro_programa_sql.h"
#include "support/paginas_banco.h"
#include "support/raizes_trocadas.h"
#include "support/recusa_arquivos.h"
#include "support/reparo_parado.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

struct ProgramaTeste {
    fs::path pasta;
    DialogosRoteirizados dialogos;
    Programa ctx;
    std::string arquivo;
    ProgramaTeste() {
        pasta = fs::temp_directory_path() / ("vendrix_bd_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pasta);
        fs::create_directories(pasta / "Dados");
        ctx.CaminhoPrograma = pasta.string() + "/";
        ctx.dialogos = &dialogos;
        arquivo = (pasta / "Dados/Dezavaza.mdb").string();
    }
    ~ProgramaTeste() {
        FechaBancoDados(ctx);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(pasta);
    }
    std::vector<std::string> Titulos() const {
        std::vector<std::string> t;
        for (const auto& m : dialogos.Mostradas) t.push_back(m.Titulo);
        return t;
    }
    void CriaBanco() {
        dialogos.Respostas = {};
        ASSERT_TRUE(CriaBancoDados(ctx, arquivo));
        dialogos.Mostradas.clear();
    }
};

// A row of a table of cases whose boxes have other titles fails, and its checks of the boxes are
// skipped: the other rows still run.
bool MostrouTitulos(const ProgramaTeste& t, const std::vector<std::string>& titulos) {
    EXPECT_EQ(t.Titulos(), titulos);
    return t.Titulos() == titulos;
}

// Likewise for a row whose database did not open.
bool Abriu(ProgramaTeste& t) {
    const bool aberto = AbreBancoDados(t.ctx);
    EXPECT_TRUE(aberto) << "the database did not open";
    return aberto;
}

} // namespace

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

// Calculation rows enough for pages of their own.
void AcrescentaCalculos(ProgramaTeste& t, int linhas) {
    auto b = db::Database::Open(t.arquivo);
    b->BeginTransaction();
    for (int i = 0; i < linhas; ++i)
        b->Execute("INSERT INTO Calculos (Nome, Obra) VALUES (?, ?)", {db::Value("cliente " + std::to_string(i)),
                                                                      db::Value(std::string(300, 'o'))});
    b->Commit();
}

// A database with 300 calculation rows whose last pages (calculation rows) are damaged; the schema
// pages stay readable.
void DanificaCalculos(ProgramaTeste& t) {
    AcrescentaCalculos(t, 300);
    auto tamanho = fs::file_size(t.arquivo);
    std::fstream f(t.arquivo, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(tamanho - 4096 * 3));
    std::string lixo(4096 * 2, '\x5A');
    f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
}

std::string Conteudo(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AbreBancoDados, ArquivoDanificadoReparadoUmaVezEAvisadoComOQueSePerdeu) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    const auto original = Conteudo(t.arquivo);
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    const auto& aviso = t.dialogos.Mostradas[0];
    EXPECT_EQ(aviso.Texto, "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi guardado em " +
                               t.arquivo + ".bak.\rNão foi possível recuperar todas as linhas das tabelas: "
                               "Calculos.\rConfira esses dados antes de continuar.");
    EXPECT_EQ(aviso.Icone, Icone::Exclamacao);
    EXPECT_EQ(Conteudo(t.arquivo + ".bak"), original);
    EXPECT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.ctx.BancoDados->Count("Ferragem"), 13);
    EXPECT_LT(t.ctx.BancoDados->Count("Calculos"), 300);
}

// A repair that stood and was told, then a look of the checked reopen of the rebuilt file refused by
// the disk, at each position in turn: the disk's box says its cause, that the repair stands and where
// the original lies, never that nothing was stored.
// Boxes that arm a fault when the repair's box is shown: the disk refuses from there on.
struct ArmaNoReparo : DialogosRoteirizados {
    std::function<void()> arma;
    std::int32_t Mostra(const Mensagem& m) override {
        if (m.Titulo == TituloReparo && arma) arma();
        return DialogosRoteirizados::Mostra(m);
    }
};

TEST(AbreBancoDados, UmErroDeDiscoDepoisDoReparoDizQueOReparoFicou) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    const auto danificado = Conteudo(t.arquivo);
    for (const int causa : {EIO, ENOMEM}) {
        SCOPED_TRACE(causa);
        for (int vez = 1;; ++vez) {
            ASSERT_LT(vez, 200);
            SCOPED_TRACE("look " + std::to_string(vez));
            FechaBancoDados(t.ctx);
            fs::remove(t.arquivo + ".bak");
            std::ofstream(t.arquivo, std::ios::binary | std::ios::trunc) << danificado;
            ArmaNoReparo dialogos;
            teste::FalhaArmada falha;
            dialogos.arma = [&] {
                falha = teste::FalhaArmada::De<teste::ExameRecusado>(std::vector<std::string>{"Dezavaza.mdb"}, causa,
                                                                     teste::ExameRecusado::Por::Ambos, vez);
            };
            t.ctx.dialogos = &dialogos;
            const auto r = TestaBancoDados(t.ctx, t.arquivo);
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
            EXPECT_EQ(Conteudo(t.arquivo + ".bak"), danificado);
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
        const auto copia = Conteudo(t.arquivo);
        DanificaCalculos(t);
        const auto danificado = Conteudo(t.arquivo);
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
                // The repair's own refill of Padrao meets a journal the disk will not make.
                std::optional<AberturaArmada> refill;
                if (semPadrao && !conclusao) refill.emplace(diario, EIO, 1);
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
                EXPECT_EQ(Conteudo(t.arquivo + ".bak"), danificado);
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

// A rebuilt copy a repair left with no original beside it is not taken for the database: the start
// says it lies there before offering a blank database, and leaves it where it is.
TEST(AbreBancoDados, CopiaDeReparoSemOriginalEDitaAntesDoBancoEmBranco) {
    ProgramaTeste t;
    t.CriaBanco();
    fs::rename(t.arquivo, t.arquivo + ".reparo");
    const auto copia = Conteudo(t.arquivo + ".reparo");
    t.dialogos.Respostas = {RespostaNao};
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    ASSERT_EQ(t.Titulos(), (std::vector<std::string>{"Banco de Dados Inexistente", "Arquivo não encontrado"}));
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "Banco de Dados não encontrado.\rUm reparo interrompido deixou a cópia refeita do banco de dados em " +
                  t.arquivo + ".reparo, sem o original ao lado dela.\rTente recuperar através do backup.\rEm último "
                  "caso, pode-se criar um\rbanco de dados em branco.\rQuer criar um Banco de Dados em Branco?");
    EXPECT_TRUE(Conteudo(t.arquivo + ".reparo") == copia);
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
            EXPECT_TRUE(Conteudo((t.pasta / "Dados" / nome).string()) == conteudo) << nome;
        }
    }
}

TEST(AbreBancoDados, DoisReparosSeguidosGuardamOPrimeiroOriginal) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    const auto primeiro = Conteudo(t.arquivo);
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    DanificaCalculos(t);
    const auto segundo = Conteudo(t.arquivo);
    t.dialogos.Mostradas.clear();
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    EXPECT_EQ(Conteudo(t.arquivo + ".bak"), primeiro);
    EXPECT_EQ(Conteudo(t.arquivo + ".bak2"), segundo);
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


std::string SqlGuardado(db::Database& b, const std::string& nome) {
    return b.OpenSnapshot("SELECT sql FROM sqlite_master WHERE name = ?", {db::Value(nome)})->Text("sql");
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
    const auto antes = Conteudo(existente);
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
    EXPECT_TRUE(Conteudo(existente) == antes) << "the database outside the program folder is unchanged";
    EXPECT_EQ(std::distance(fs::directory_iterator(fora.p), fs::directory_iterator{}), 1);
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{TituloReparo});
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "O arquivo Dezavaza.mdb guardava tabelas ou índices definidos de outro modo que o programa os define "
              "e foi refeito só com as tabelas do programa.\rO original foi guardado em " + t.arquivo +
                  ".bak.\rNão foi possível recuperar todas as linhas das tabelas: Calculos.\rConfira esses dados "
                  "antes de continuar.\rTabelas que não são do programa ficaram só no original: Zz.\rAs definições "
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
                      ".bak.\rNão foi possível recuperar todas as linhas das tabelas: " + nome +
                      ".\rConfira esses dados antes de continuar.");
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
        const auto original = Conteudo(t.arquivo);

        if (!Abriu(t)) continue;
        if (!MostrouTitulos(t, std::vector<std::string>{TituloReparo})) continue;
        std::string texto = "O arquivo Dezavaza.mdb guardava gatilhos ou visões que não são do programa e foi refeito "
                            "só com as tabelas do programa.\rO original foi guardado em " + t.arquivo + ".bak.";
        if (*c.incompletas)
            texto += "\rNão foi possível recuperar todas as linhas das tabelas: " + std::string(c.incompletas) +
                     ".\rConfira esses dados antes de continuar.";
        if (*c.estranhas)
            texto += "\rTabelas que não são do programa ficaram só no original: " + std::string(c.estranhas) + ".";
        texto += "\rGatilhos e visões que não são do programa ficaram só no original: " + std::string(c.codigo) + ".";
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, texto);
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Exclamacao);
        EXPECT_TRUE(Conteudo(t.arquivo + ".bak") == original) << "the original is kept as it was";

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
                  ".bak.\rNão foi possível recuperar todas as linhas das tabelas: Calculos.\rConfira esses dados antes "
                  "de continuar.\rGatilhos e visões que não são do programa ficaram só no original: gatilho tc.");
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
        const auto original = Conteudo(t.arquivo);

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
        EXPECT_TRUE(Conteudo(t.arquivo + ".bak") == original) << "the original is kept as it was";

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
                      ".bak.\rNão foi possível recuperar todas as linhas das tabelas: Calculos.\rConfira esses dados "
                      "antes de continuar.\rTabelas que não são do programa ficaram só no original: Estranha.");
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

namespace {
// Every row of a table of the file, each value with its type, in stored order.
std::string Linhas(const std::string& arquivo, const std::string& tabela) {
    auto banco = db::Database::Open(arquivo);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT * FROM [" + tabela + "] ORDER BY rowid";
    if (sqlite3_prepare_v2(banco->Handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "not read";
    std::string linhas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            linhas += std::to_string(sqlite3_column_type(st, i)) + ":";
            if (const auto* texto = sqlite3_column_text(st, i)) linhas += reinterpret_cast<const char*>(texto);
            linhas += "|";
        }
        linhas += "\n";
    }
    sqlite3_finalize(st);
    return linhas;
}
} // namespace

namespace {
// A blank database with rows in every table but the vouched result files (teste::PreencheTabelas),
// and the rows of each of its tables.
void ModeloRaizesTrocadas(std::string& modelo, std::map<std::string, std::string>& linhas) {
    ProgramaTeste t;
    t.CriaBanco();
    teste::PreencheTabelas(*db::Database::Open(t.arquivo));
    for (const auto& tabela : EsquemaBanco()) linhas[tabela.Nome] = Linhas(t.arquivo, tabela.Nome);
    modelo = Conteudo(t.arquivo);
}

// The start-up said it repaired the file and named the tables that lost their rows: each table
// holds its own rows or none (Padrao then the blank database's row).
void ReparadoComAsPerdidas(const ProgramaTeste& t, const teste::RaizesTrocadas& c,
                           const std::map<std::string, std::string>& antes) {
    if (!MostrouTitulos(t, {TituloReparo})) return;
    std::string lista;
    for (const auto& p : c.perdidas) lista += (lista.empty() ? "" : ", ") + p;
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi guardado em " + t.arquivo +
                  ".bak.\rNão foi possível recuperar todas as linhas das tabelas: " + lista +
                  ".\rConfira esses dados antes de continuar.");
    for (const auto& [tabela, linhas] : antes) {
        const auto depois = Linhas(t.arquivo, tabela);
        if (std::find(c.perdidas.begin(), c.perdidas.end(), tabela) == c.perdidas.end()) {
            EXPECT_EQ(depois, linhas) << tabela;
        } else if (tabela == "Padrao") {
            EXPECT_EQ(depois, linhas) << "the blank database's row";
        } else {
            EXPECT_EQ(depois, "") << tabela;
        }
    }
}
} // namespace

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
            EXPECT_EQ(Conteudo(t.arquivo).substr(18, 2), std::string("\2\2"));
            EXPECT_EQ(fs::exists(t.arquivo + "-wal"), noLog);
            EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
            ReparadoComAsPerdidas(t, c, antes);
            EXPECT_EQ(Conteudo(t.arquivo).substr(18, 2), std::string("\1\1"));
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
    const auto antes = Conteudo(t.arquivo);
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), NumeroErro::ErroBancoGenerico);
    EXPECT_FALSE(AbreBancoDados(t.ctx));
    EXPECT_EQ(t.ctx.BancoDados, nullptr);
    EXPECT_EQ(t.Titulos(), (std::vector<std::string>{"Arquivo não existe ou impróprio"}));
    EXPECT_TRUE(Conteudo(t.arquivo) == antes);
}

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
        const auto original = Conteudo(t.arquivo);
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
        EXPECT_TRUE(Conteudo(guardado) == original);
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
        EXPECT_TRUE(Conteudo(guardado) == original);
        if (c.originalAnterior) { EXPECT_EQ(Conteudo(t.arquivo + ".bak"), "anterior"); }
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
            const auto conteudoAnterior = Conteudo(anterior), original = Conteudo(seu);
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
            EXPECT_TRUE(Conteudo(seu) == original);
            EXPECT_TRUE(Conteudo(anterior) == conteudoAnterior);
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

namespace {
const std::string kCausaEio = "Erro de leitura ou gravação no disco (erro 5 do sistema).";
} // namespace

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
            const auto original = Conteudo(t.arquivo);
            if (passo != Passo::Reparo) fs::rename(t.arquivo, bak);
            if (passo == Passo::OriginalDeVolta) fs::resize_file(reparo, fs::file_size(reparo) / 2);
            const auto copia = Conteudo(reparo);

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
            const std::string perdas = ".\rO original foi guardado em " + bak +
                                       ".\rNão foi possível recuperar todas as linhas das tabelas: Padrao.\rConfira "
                                       "esses dados antes de continuar.";
            const std::string emPe = "\rA cópia refeita já está em " + t.arquivo + ", mas o disco não confirmou a gravação";
            std::string texto;
            switch (passo) {
            case Passo::Reparo:
                texto = f.causa + "\rO arquivo Dezavaza.mdb estava danificado e foi reparado." + emPe + perdas;
                EXPECT_FALSE(Conteudo(t.arquivo) == original);
                EXPECT_EQ(Linhas(t.arquivo, "Calculos"), Linhas(bak, "Calculos"));
                EXPECT_TRUE(Conteudo(bak) == original);
                EXPECT_FALSE(fs::exists(reparo));
                break;
            case Passo::Conclusao:
                texto = f.causa + "\rO reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e foi concluído agora." +
                        emPe + perdas;
                EXPECT_TRUE(Conteudo(t.arquivo) == copia);
                EXPECT_TRUE(Conteudo(bak) == original);
                EXPECT_FALSE(fs::exists(reparo));
                break;
            case Passo::OriginalDeVolta:
                texto = f.causa + "\rO reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e não pôde ser "
                                  "concluído: o original foi posto de volta em " + t.arquivo +
                        ".\rO disco não confirmou a gravação. A cópia refeita, que não pôde ser usada, ficou em " + reparo + ".";
                EXPECT_TRUE(Conteudo(t.arquivo) == original);
                EXPECT_TRUE(Conteudo(reparo) == copia);
                EXPECT_FALSE(fs::exists(bak));
                break;
            }
            if (!MostrouTitulos(t, std::vector<std::string>{TituloErroDisco})) continue;
            EXPECT_EQ(t.dialogos.Mostradas[0].Texto, texto);
            t.dialogos.Mostradas.clear();
            Abriu(t);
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
        const auto original = Conteudo(t.arquivo);
        const std::string bak = t.arquivo + ".bak", reparo = t.arquivo + ".reparo";
        {
            auto falha = c.arma();
            // Every rename to the database's name: the rebuilt copy's and the original's way back.
            teste::RecusaArquivos renomeacoes({"Dezavaza.mdb"}, EIO);
            EXPECT_FALSE(AbreBancoDados(t.ctx));
            EXPECT_GT(renomeacoes.Recusados(), 0);
        }
        EXPECT_FALSE(fs::exists(t.arquivo));
        EXPECT_TRUE(Conteudo(bak) == original);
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

// A repair and the creation of a blank database replace the file: they take the data folder as a
// run does, so a run of another process that has the file open keeps them waiting, and one that
// holds the folder past the wait leaves the file as it was, told once.
TEST(AbreBancoDados, ReparoECriacaoTomamAPastaDeDados) {
    struct Caso {
        const char* nome;
        bool existe;
        std::vector<std::string> titulos;
    };
    const Caso casos[] = {
        {"a repair", true, {TituloPrograma}},
        {"a blank database", false,
         {"Banco de Dados Inexistente", "Criar um novo Banco de Dados", TituloPrograma, "Operação mal sucedida",
          "Arquivo não encontrado"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaTeste t;
        if (c.existe) {
            t.CriaBanco();
            teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
        }
        const auto antes = Conteudo(t.arquivo);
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
        EXPECT_TRUE(Conteudo(t.arquivo) == antes);
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));

        ::close(outro);
        EsqueceEsperasEsgotadas();
        t.dialogos.Mostradas.clear();
        t.dialogos.Respostas = {RespostaSim, RespostaSim};
        EXPECT_TRUE(AbreBancoDados(t.ctx));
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
        const auto antes = Conteudo(t.arquivo);
        fs::create_directories(fora);
        fs::remove(c.link);
        fs::create_symlink(fora / "alvo", c.link);
        EXPECT_FALSE(AbreBancoDados(t.ctx));
        EXPECT_EQ(t.dialogos.Mostradas.size(), 1u);
        if (t.dialogos.Mostradas.size() != 1u) continue;
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, c.texto);
        EXPECT_EQ(t.dialogos.Mostradas[0].Icone, Icone::Critico);
        EXPECT_TRUE(fs::is_empty(fora));
        EXPECT_TRUE(Conteudo(t.arquivo) == antes);
        EXPECT_FALSE(fs::exists(t.arquivo + ".bak"));
        fs::remove(c.link);
        t.dialogos.Mostradas.clear();
        fs::remove(t.arquivo);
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

namespace {
// The rows of every table of the program in the file.
std::map<std::string, std::string> LinhasDasTabelas(const std::string& arquivo) {
    std::map<std::string, std::string> linhas;
    for (const auto& tabela : EsquemaBanco()) linhas[tabela.Nome] = Linhas(arquivo, tabela.Nome);
    return linhas;
}
} // namespace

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
    const auto original = Conteudo(t.arquivo);
    const std::string reparo = t.arquivo + ".reparo";
    {
        teste::RecusaArquivos renomeacao({"Dezavaza.mdb"}, EIO, 1);
        teste::DescargaRecusada descarga({"Dezavaza.mdb"}, EIO);
        EXPECT_FALSE(AbreBancoDados(t.ctx));
        EXPECT_EQ(renomeacao.Recusados(), 1);
        EXPECT_GT(descarga.Recusados(), 0);
    }
    EXPECT_TRUE(Conteudo(t.arquivo) == original);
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
