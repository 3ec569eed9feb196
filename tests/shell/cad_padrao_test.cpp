// The CAD engine as the shell sets it up at start-up, and the Save As of a drawing through the
// engine's file calls, each file type read back from disk.
#include "apoio_testes.h"

#include "shell/cad_padrao.h"
#include "shell/principal.h"

#include "cadengine/cad_api.h"
#include "data/banco_dados.h"
#include "support/disco_cheio.h"

#include <QFile>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

using cadengine::MakeColorRef;

// Loads the main window over a fresh database, then reads back through CurrentEngine what loading
// left in the engine: palette entries, numbered parameters, message title, text quality, draw
// check step, the two context menus and the default font.
TEST(CadPadrao, ValoresDoMotorAoCarregarAJanela) {
    cadengine::EngineScope escopo;
    teste::PastaPrograma p;
    ASSERT_TRUE(AbreBancoDados(p.Ctx));
    Principal janela(p.Ctx, p.Estado, *p.Cfg);
    bool manipuladores = false;
    // Replacing the hook with a flag shows it was called without installing real handlers.
    janela.ConfiguraCad = [&] { manipuladores = true; };
    janela.Carrega();
    auto& motor = cadengine::CurrentEngine();
    EXPECT_EQ(motor.palette.Get(0), MakeColorRef(0, 0, 0));
    EXPECT_EQ(motor.palette.Get(261), MakeColorRef(255, 255, 0));
    // A map from parameter code to expected value; the loop streams the code into each failure, so
    // a mismatch names the parameter.
    const std::map<int, int> parametros = {{19, 0}, {17, 0}, {37, 0}, {11, 0}, {12, 0}, {40, 2}, {6, 1}, {5, 1}};
    for (const auto& [codigo, valor] : parametros) EXPECT_EQ(motor.params[codigo], valor) << codigo;
    EXPECT_EQ(motor.messageTitle, "Vendrix");
    EXPECT_EQ(motor.charQuality, 7);
    EXPECT_EQ(motor.drawCheckStep, 3000);
    // Each menu is reduced to text and command pairs; the "-" entries carry command 0.
    std::vector<std::pair<std::string, int>> menu3, menu1;
    for (const auto& i : motor.menus[3]) menu3.push_back({i.text, i.command});
    for (const auto& i : motor.menus[1]) menu1.push_back({i.text, i.command});
    EXPECT_EQ(menu3, (std::vector<std::pair<std::string, int>>{{"Repetir ", 913},
                                                                {"-", 0},
                                                                {"Todo desenho", 102},
                                                                {"Ampliar janela", 106},
                                                                {"Zoom Anterior", 105},
                                                                {"-", 0},
                                                                {"Desfazer", 301},
                                                                {"Refazer", 302}}));
    EXPECT_EQ(menu1, (std::vector<std::pair<std::string, int>>{{"Imprimir", 902}, {"-", 0}, {"Sair", 904}}));
    // Caminho already ends in '/', so the font path has no doubled or missing separator.
    EXPECT_EQ(motor.defaultFont, p.Caminho() + "Fonts/Stylus bt.vcf");
    // The drawing layer's handlers come last.
    EXPECT_TRUE(manipuladores);
}

// Each test gets a drawing holding one line and a recorder built over the selected-drawing field.
// The tests set selecionado only after SetUp and then expect the saves to work, so they rely on
// the recorder reading the field at save time.
class GravacaoCad : public ::testing::Test {
protected:
    void SetUp() override {
        PreparaMotorCad();
        desenho = CadCreate();
        CadAddLine(desenho, 0, 0, 0, 100, 50, 0);
        gravador = GravadorCad(selecionado);
    }
    // Clears erro first, so a message left by an earlier call can never pass for this call's
    // error.
    bool Grava(int tipo, const QString& nome) {
        erro.clear();
        return gravador(tipo, p.Arquivo(nome), erro);
    }
    // Empty when the file cannot be opened, so callers can check contents without a separate
    // existence check.
    QByteArray Le(const QString& nome) {
        QFile f(p.Arquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Declared first, so it is constructed before the other members and destroyed after them.
    cadengine::EngineScope escopo;
    teste::PastaPrograma p{false};
    CadHandle desenho = 0;
    // Zero stands for no drawing chosen, the case the first test covers.
    std::int32_t selecionado = 0;
    GravadorDesenho gravador;
    QString erro;
};

// With selecionado still zero, the native save (type 7) must fail, explain why and leave no file
// behind.
TEST_F(GravacaoCad, SemDesenhoEscolhidoNadaEGravado) {
    EXPECT_FALSE(Grava(7, QStringLiteral("a.vec")));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(p.Arquivo(QStringLiteral("a.vec"))));
}

// The saves run in an order that matters. Type 6 sets dxfVersion to 6. Type 2 sets dwgVersion to
// 8. Type 7, the native file, must then leave dwgVersion at 8 and fileFilter at 0. Type 5,
// although a DXF, sets dwgVersion to 7.
TEST_F(GravacaoCad, CadaTipoComASuaVersao) {
    selecionado = desenho;
    auto& motor = cadengine::CurrentEngine();
    ASSERT_TRUE(Grava(6, QStringLiteral("r14.dxf"))) << erro.toStdString();
    EXPECT_EQ(motor.dxfVersion, 6);
    // DXF version markers are searched anywhere in the text, while DWG files are checked at their
    // start.
    EXPECT_NE(Le(QStringLiteral("r14.dxf")).indexOf("AC1014"), -1);
    ASSERT_TRUE(Grava(2, QStringLiteral("a2004.dwg"))) << erro.toStdString();
    EXPECT_EQ(motor.dwgVersion, 8);
    EXPECT_TRUE(Le(QStringLiteral("a2004.dwg")).startsWith("AC1018"));
    // The native file keeps the engine's DWG version of the last DWG save.
    ASSERT_TRUE(Grava(7, QStringLiteral("nativo.vec"))) << erro.toStdString();
    EXPECT_EQ(motor.dwgVersion, 8);
    EXPECT_EQ(motor.fileFilter, 0);
    EXPECT_FALSE(Le(QStringLiteral("nativo.vec")).isEmpty());
    ASSERT_TRUE(Grava(5, QStringLiteral("a2000.dxf"))) << erro.toStdString();
    EXPECT_EQ(motor.dwgVersion, 7);
    EXPECT_NE(Le(QStringLiteral("a2000.dxf")).indexOf("AC1015"), -1);
}

TEST_F(GravacaoCad, AutoCad2007) {
    selecionado = desenho;
    ASSERT_TRUE(Grava(1, QStringLiteral("a2007.dwg"))) << erro.toStdString();
    EXPECT_EQ(cadengine::CurrentEngine().dwgVersion, 9);
    EXPECT_TRUE(Le(QStringLiteral("a2007.dwg")).startsWith("AC1021"));
}

TEST_F(GravacaoCad, FormatoQueOMotorRecusaDaErroSemArquivo) {
    selecionado = desenho;
    // Takes the DWG writer away, so the engine refuses type 2 and the recorder must report an
    // error without creating the file.
    cadengine::CurrentEngine().dwgWriter = nullptr; // an engine without a DWG writer refuses the save
    EXPECT_FALSE(Grava(2, QStringLiteral("a2004.dwg")));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(p.Arquivo(QStringLiteral("a2004.dwg"))));
}

TEST_F(GravacaoCad, FalhaAoGravarAvisaPelaJanelaEMantemODiretorio) {
    selecionado = desenho;
    p.Cfg->Grava(Grupo::Usuario, Chave::Diretorio, QStringLiteral("/antes/x.dxf"));
    // The chooser callback stands in for the user: it picks type 6 and a path under a folder that
    // does not exist, and returning true confirms the choice.
    GravandoDesenho(*p.Cfg, QString::fromStdString(p.Caminho()),
                    [](const QString&, int& i, QString& a) {
                        i = 6;
                        a = QStringLiteral("/pasta/que/nao/existe/x.dxf");
                        return true;
                    },
                    gravador, p.Dialogos);
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
    // rfind with position 0 tests that the message starts with this text; the file name follows a
    // bare '\r'.
    EXPECT_EQ(p.Dialogos.Mostradas[0].Texto.rfind("Não foi possível gravar o desenho no arquivo\r/pasta/que/nao/existe/x.dxf", 0), 0u);
    // The remembered folder is stored only after a successful save, so a failure keeps the earlier
    // value.
    EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Diretorio), QStringLiteral("/antes/x.dxf"));
}

// A save the disk refuses, in every kind of file: one box that names the file once, the disk's cause
// and that the drawing saved before stayed as it was.
TEST_F(GravacaoCad, UmDiscoCheioDizOMotivoEOQueFicouNumaSoMensagem) {
    selecionado = desenho;
    // Covers one DWG type, one DXF type and the native type; tipo - 1 indexes the table of drawing
    // file types for the extension.
    for (const int tipo : {2, 6, 7}) {
        const QString nome = QStringLiteral("antigo.") + QString::fromUtf8(TiposArquivoDesenho()[tipo - 1].Extensao);
        SCOPED_TRACE(nome.toStdString());
        const QString arquivo = p.Arquivo(nome);
        {
            // The inner block closes the old file before the save starts.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("o desenho gravado ontem");
        }
        // Cleared for each type, so the count of one box refers to this save alone.
        p.Dialogos.Mostradas.clear();
        {
            // The disk limit holds only inside this block, so the check below reads the file back
            // without it.
            vendrix::teste::DiscoCheio cheio(64);
            GravandoDesenho(*p.Cfg, QString::fromStdString(p.Caminho()),
                            [&](const QString&, int& i, QString& a) {
                                i = tipo;
                                a = arquivo;
                                return true;
                            },
                            gravador, p.Dialogos);
        }
        ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.Dialogos.Mostradas[0].Texto, "Não foi possível gravar o desenho no arquivo\r" + arquivo.toStdString() +
                                                     "\rO arquivo passou do tamanho que o sistema permite. O arquivo "
                                                     "existente não foi alterado.");
        // The old content proves the failed save did not truncate or replace the existing file.
        EXPECT_EQ(Le(nome), QByteArray("o desenho gravado ontem"));
    }
}

// A save to a name where no file can be put, in every kind of file: one box that names the file and
// says the cause in words, and nothing about an existing file where none is; what stood at the path
// stays as it was, nothing new is left beside it, and the folder remembered stays.
TEST_F(GravacaoCad, UmNomeOndeNaoCabeArquivoDizACausaSemFalarDeArquivoExistente) {
    namespace fs = std::filesystem;
    selecionado = desenho;
    const fs::path pasta = p.Arquivo(QStringLiteral("desenhos")).toStdString();
    // Three cases share this cause, so it is written once.
    const std::string ciclo = "O caminho passa por links simbólicos que levam uns aos outros sem chegar a um arquivo.";
    struct Caso {
        const char* nome;
        const char* caminho; // under `pasta`, without the extension
        std::function<void(const std::string& ext)> prepara;
        std::string causa;
    };
    // Each case builds its obstacle under the folder for the extension in use. A plain file where
    // a folder should be must give the same cause as a missing folder.
    const Caso casos[] = {
        {"a folder at the name", "portico",
         [&](const std::string& ext) { fs::create_directories(pasta / ("portico." + ext) / "dentro"); },
         "Já existe uma pasta com este nome."},
        {"a folder that does not exist", "nao_existe/portico", [](const std::string&) {}, "A pasta não existe."},
        {"a file where the folder should be", "arquivo/portico",
         [&](const std::string&) { std::ofstream(pasta / "arquivo") << "um arquivo"; }, "A pasta não existe."},
        {"a link to itself", "proprio",
         [&](const std::string& ext) { fs::create_symlink("proprio." + ext, pasta / ("proprio." + ext)); }, ciclo},
        {"two links to each other", "a",
         [&](const std::string& ext) {
             fs::create_symlink("b." + ext, pasta / ("a." + ext));
             fs::create_symlink("a." + ext, pasta / ("b." + ext));
         },
         ciclo},
        {"a loop of links on the way to the folder", "volta/portico",
         [&](const std::string&) { fs::create_symlink("volta", pasta / "volta"); }, ciclo},
    };
    // Every entry under the folder, links as links (not followed).
    auto retrato = [&] {
        std::map<std::string, std::string> r;
        for (auto it = fs::recursive_directory_iterator(pasta); it != fs::recursive_directory_iterator(); ++it) {
            // symlink_status with is_symlink records each link by its target instead of following
            // it, so the self-link and the loops do not break the snapshot.
            const fs::file_status st = it->symlink_status();
            r[it->path().lexically_relative(pasta).string()] = fs::is_symlink(st)     ? fs::read_symlink(it->path()).string()
                                                               : fs::is_directory(st) ? "pasta"
                                                                                      : "arquivo";
        }
        return r;
    };
    for (const Caso& c : casos)
        for (const int tipo : {2, 6, 7}) {
            const std::string ext = TiposArquivoDesenho()[static_cast<std::size_t>(tipo - 1)].Extensao;
            SCOPED_TRACE(std::string(c.nome) + ", ." + ext);
            // The folder is rebuilt for every case and type pair, so one round's links and folders
            // never affect the next.
            fs::remove_all(pasta);
            fs::create_directories(pasta);
            c.prepara(ext);
            const std::string arquivo = (pasta / c.caminho).string() + "." + ext;
            const auto antes = retrato();
            p.Dialogos.Mostradas.clear();
            // Reset each round, so the check below reflects only this save.
            p.Cfg->Grava(Grupo::Usuario, Chave::Diretorio, QStringLiteral("/antes/x.dxf"));
            GravandoDesenho(*p.Cfg, QString::fromStdString(p.Caminho()),
                            [&](const QString&, int& i, QString& a) {
                                i = tipo;
                                a = QString::fromStdString(arquivo);
                                return true;
                            },
                            gravador, p.Dialogos);
            ASSERT_EQ(p.Dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(p.Dialogos.Mostradas[0].Texto,
                      "Não foi possível gravar o desenho no arquivo\r" + arquivo + "\r" + c.causa);
            // An equal snapshot shows the failed save neither changed what stood at the path nor
            // left a new file beside it.
            EXPECT_EQ(retrato(), antes);
            EXPECT_EQ(p.Cfg->LeTexto(Grupo::Usuario, Chave::Diretorio), QStringLiteral("/antes/x.dxf"));
        }
}

} // namespace
} // namespace vendrix::shell
