// A disk that refuses a read or a write of the calculation, in whichever step (the withdrawal of the
// old results, the analysis's files, the design's, the bar layout's, the reading back of the files
// to vouch for them, the commit that calls them valid), from each caller: the disk's own message,
// saying what was kept and true about it, never a failed design nor the box for the developer;
// vendrix-calc ends with the disk's exit and the same words.
#include "results/mudanca_bitola.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/registro_erros.h"
#include "data/banco_dados.h"
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "support/disco_cheio.h"
#include "support/falha_diario.h"
#include "support/fixture_programa.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

namespace fs = std::filesystem;

// Where the disk refuses the run.
enum class Onde {
    Retirada,         // the first write: Padrao stops calling the old results valid
    RetiradaDiario,   // the same commit refused at its journal's first write, a smaller one would go through
    Analise,          // an analysis result file (gal_mom.dad)
    Projeto,          // the design's gal_calculo.dad
    Detalhamento,     // the bar layout's gal_armadura.dad
    LeituraResumo,    // the design's read of gal_resumo.dad
    AberturaResumo,   // the design's open of gal_resumo.dad
    AberturaEsforcos, // the design's open of gal_esforcos.dad
    AberturaCalculo,  // the bar layout's open of gal_calculo.dad
    AssinaAbertura,   // the open of gal_mom.dad to sign it for the last commit
    AssinaLeitura,    // the read of gal_mom.dad to sign it
    Validacao,        // the last commit, which calls the files valid
};

struct Caso {
    const char* nome;
    Onde onde;
    std::string causa;
    const char* guardado; // what the message says was kept; nullptr: nothing was stored
    int sistema = EIO;    // the system's error, where the case injects one at a call
};

const std::string kDiscoCheio = "O disco está cheio.";
// The tests' full disk: no file of the process may grow (see DiscoCheio).
const std::string kSemEspaco = "O arquivo passou do tamanho que o sistema permite.";

const std::string kErroEntradaSaida = "Erro de leitura ou gravação no disco (erro 5 do sistema).";

const Caso kCasos[] = {
    {"withdrawal of the old results", Onde::Retirada, kSemEspaco, nullptr},
    {"withdrawal's journal, full", Onde::RetiradaDiario, kDiscoCheio, nullptr, ENOSPC},
    {"withdrawal's journal, input/output error", Onde::RetiradaDiario, kErroEntradaSaida, nullptr, EIO},
    {"analysis file", Onde::Analise, kDiscoCheio, TextoResultadosDescartados},
    {"design file", Onde::Projeto, kDiscoCheio, TextoResultadosDescartados},
    {"bar layout file", Onde::Detalhamento, kDiscoCheio, TextoResultadosDescartados},
    {"design's read", Onde::LeituraResumo, "Erro de leitura ou gravação no disco (erro 21 do sistema).",
     TextoResultadosDescartados},
    {"design's open of the summary", Onde::AberturaResumo, kErroEntradaSaida, TextoResultadosDescartados},
    {"design's open of the forces", Onde::AberturaEsforcos, kErroEntradaSaida, TextoResultadosDescartados},
    {"bar layout's open of the design", Onde::AberturaCalculo, kErroEntradaSaida, TextoResultadosDescartados},
    {"signing's open", Onde::AssinaAbertura, kErroEntradaSaida, TextoResultadosNaoValidados},
    {"signing's read", Onde::AssinaLeitura, kErroEntradaSaida, TextoResultadosNaoValidados},
    {"commit of the valid results", Onde::Validacao, kSemEspaco, TextoResultadosNaoValidados},
};

// The disk of one case, for the length of one run: the files it refuses, and the program's own
// design steps with the refusals that fall between them.
class DiscoDoCaso {
public:
    DiscoDoCaso(Onde onde, const std::string& pastaDados, int sistema) {
        if (onde == Onde::Retirada) cheio_->emplace(0);
        if (onde == Onde::RetiradaDiario) diario_.emplace(sistema, 1);
        if (onde == Onde::Analise) recusa_.emplace(std::vector<std::string>{ArquivoMomentos});
        if (onde == Onde::Projeto) recusa_.emplace(std::vector<std::string>{ArquivoCalculo});
        if (onde == Onde::Detalhamento) recusa_.emplace(std::vector<std::string>{ArquivoArmadura});
        const EtapasProjeto proprias = EtapasDoProjeto();
        auto cheio = cheio_;
        auto leitura = leitura_;
        // From the step that reads the file on: no earlier open of it is refused.
        auto recusa = [=](const char* nome, RecusaArquivos::Operacao operacao) {
            leitura->emplace(std::vector<std::string>{nome}, sistema, RecusaArquivos::Sempre, operacao);
        };
        etapas_.Dimensionar = [=](Programa& ctx) {
            // A file the system cannot read in place of the one the analysis has just written.
            if (onde == Onde::LeituraResumo) {
                fs::remove(pastaDados + ArquivoResumo);
                fs::create_directory(pastaDados + ArquivoResumo);
            }
            if (onde == Onde::AberturaResumo) recusa(ArquivoResumo, RecusaArquivos::Operacao::Abertura);
            if (onde == Onde::AberturaEsforcos) recusa(ArquivoEsforcos, RecusaArquivos::Operacao::Abertura);
            return proprias.Dimensionar(ctx);
        };
        etapas_.Detalhar = [=](Programa& ctx) {
            if (onde == Onde::AberturaCalculo) recusa(ArquivoCalculo, RecusaArquivos::Operacao::Abertura);
            const bool ok = proprias.Detalhar(ctx);
            if (onde == Onde::Validacao) cheio->emplace(0);
            if (onde == Onde::AssinaAbertura) recusa(ArquivoMomentos, RecusaArquivos::Operacao::Abertura);
            if (onde == Onde::AssinaLeitura) recusa(ArquivoMomentos, RecusaArquivos::Operacao::Leitura);
            return ok;
        };
    }
    // Whether the refusal asked for met its call.
    bool Recusou() const {
        if (diario_) return FalhaNoDiario::Recusadas() > 0;
        if (*leitura_) return (*leitura_)->Recusados() > 0;
        return true;
    }
    const EtapasProjeto& Etapas() const { return etapas_; }

private:
    std::shared_ptr<std::optional<DiscoCheio>> cheio_ = std::make_shared<std::optional<DiscoCheio>>();
    std::shared_ptr<std::optional<RecusaArquivos>> leitura_ = std::make_shared<std::optional<RecusaArquivos>>();
    std::optional<FalhaNoDiario> diario_;
    std::optional<RecusaArquivos> recusa_;
    EtapasProjeto etapas_;
};

std::string Conteudo(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> Resultados(const ProgramaFixture& p) {
    std::map<std::string, std::string> r;
    for (const auto& nome : ArquivosResultado())
        if (fs::is_regular_file(p.Arquivo(nome))) r[nome] = Conteudo(p.Arquivo(nome));
    return r;
}

bool PadraoDizValido(const std::string& arquivo) {
    auto banco = db::Database::Open(arquivo);
    return banco->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado");
}

std::optional<ResultadosGravados> Garantidos(const std::string& arquivo) {
    auto banco = db::Database::Open(arquivo);
    return LeResultadosGravados(*banco);
}

// A program with the results of a run that ended well, and a fresh run asked for.
struct Calculado {
    ProgramaFixture p{"erro_disco_calculo"};
    CatalogoFixture cat = PreencheCatalogo(p);
    std::map<std::string, std::string> antes;
    std::optional<ResultadosGravados> garantidosAntes;
    Calculado() {
        TornaCorrente(p, cat.Calculos.at("0"));
        EXPECT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
        EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
        antes = Resultados(p);
        garantidosAntes = Garantidos(p.arquivo);
        EXPECT_TRUE(garantidosAntes);
        p.ctx.CalculoEfetuado = Falso;
        p.dialogos.Mostradas.clear();
    }
};

TEST(ErroDiscoCalculo, EveryStepEndsInTheDisksMessageThatSaysWhatWasKept) {
    for (const Caso& c : kCasos) {
        for (const bool janela : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (janela ? ", in the window" : ", vendrix-calc"));
            Calculado k;
            auto& p = k.p;
            const std::string descricao = c.guardado ? c.causa + "\r" + c.guardado : c.causa;
            int numero = 0;
            std::ostringstream saida, erros;
            int codigo = -1;
            if (!janela) FechaBancoDados(p.ctx); // vendrix-calc opens the file itself
            {
                DiscoDoCaso disco(c.onde, p.ctx.PastaDados(), c.sistema);
                if (janela) {
                    try {
                        ExecutaCalculo(p.ctx, disco.Etapas());
                    } catch (const ErroExecucao& e) {
                        numero = e.Numero;
                        // What the window shows for it.
                        TrataErro(p.ctx, "VerificaErros", e.Descricao, e.Numero);
                    }
                } else {
                    const std::vector<std::string> args = {"--pasta", p.pasta.string(), "--codigo",
                                                           std::to_string(k.cat.Calculos.at("0"))};
                    codigo = ExecutaCalculoSemJanela(args, "/", saida, erros, disco.Etapas());
                }
                EXPECT_TRUE(disco.Recusou());
            }
            if (janela) {
                EXPECT_EQ(numero, NumeroErro::ErroDisco);
                // One box, the disk's: no design failure before it.
                ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
                EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloErroDisco);
                EXPECT_EQ(p.dialogos.Mostradas[0].Texto, c.guardado ? descricao : c.causa + "\rNada foi gravado.");
                EXPECT_EQ(p.ctx.CalculoEfetuado, Falso);
            } else {
                EXPECT_EQ(codigo, SaidaErroDisco);
                EXPECT_EQ(erros.str(), "vendrix-calc: " + c.causa + " " +
                                           (c.guardado ? c.guardado : "Nada foi gravado.") + " (erro 3043)\n");
                EXPECT_EQ(saida.str().find("Deu erro"), std::string::npos) << saida.str();
                EXPECT_EQ(saida.str().find("Resultado:"), std::string::npos) << saida.str();
            }
            // Nothing stored: the old results stand, still valid and vouched for. Anything else: none is
            // valid, and no file is vouched for.
            EXPECT_EQ(PadraoDizValido(p.arquivo), c.guardado == nullptr);
            EXPECT_EQ(Garantidos(p.arquivo), c.guardado ? std::nullopt : k.garantidosAntes);
            if (!c.guardado) { EXPECT_EQ(Resultados(p), k.antes); }
            EXPECT_FALSE(fs::exists(p.ctx.PastaDados() + "Erros.txt"));
        }
    }
}

// The gauge change reruns the design and the layout: a disk that refuses them says so once, with
// what it kept, and puts the old results back where it can; where it cannot, they stop being valid.
TEST(ErroDiscoCalculo, AGaugeChangeTheDiskRefusesSaysWhatWasKept) {
    struct CasoBitola {
        const char* nome;
        const char* arquivo; // refused ...
        int vezes;           // ... so many times
        const char* guardado;
    };
    const CasoBitola casos[] = {
        {"the design's file, once", ArquivoCalculo, 1, TextoBitolasNaoRefeitas},
        {"the layout's file, for good", ArquivoArmadura, RecusaArquivos::Sempre, TextoResultadosNaoRepostos},
    };
    for (const CasoBitola& c : casos) {
        SCOPED_TRACE(c.nome);
        Calculado k;
        auto& p = k.p;
        p.ctx.CalculoEfetuado = Verdadeiro; // the results on screen, as the run left them
        bool ok = true;
        {
            RecusaArquivos recusa({c.arquivo}, ENOSPC, c.vezes);
            ok = RefazComBitolas(p.ctx);
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloErroDisco);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto, kDiscoCheio + "\r" + c.guardado);
        const bool repostos = c.guardado == std::string(TextoBitolasNaoRefeitas);
        if (repostos) { EXPECT_EQ(Resultados(p), k.antes); }
        EXPECT_EQ(p.ctx.CalculoEfetuado, repostos ? Verdadeiro : Falso);
        EXPECT_EQ(PadraoDizValido(p.arquivo), repostos);
        EXPECT_FALSE(fs::exists(p.ctx.PastaDados() + "Erros.txt"));
    }
}

// A database whose open must finish an interrupted write, on a disk that takes no write: the disk's
// error, not a database unfit for use.
TEST(ErroDiscoCalculo, AnOpenThatMeetsAFullDiskIsTheDisksNotAnUnfitDatabase) {
    ProgramaFixture p{"erro_disco_abertura"};
    CatalogoFixture cat = PreencheCatalogo(p);
    const long long maiorNome = p.ctx.BancoDados->OpenSnapshot("SELECT max(length(Nome)) AS n FROM Calculos")->Long("n");
    FechaBancoDados(p.ctx);
    // A program stopped in the middle of a write too big for its cache leaves the file half written
    // and its journal beside it: the next open must write the old pages back.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        auto banco = db::Database::Open(p.arquivo);
        banco->BeginTransaction();
        banco->Execute("UPDATE Calculos SET Nome = Nome || hex(randomblob(400000))");
        std::_Exit(0);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    ASSERT_TRUE(fs::exists(p.arquivo + "-journal"));

    std::ostringstream saida, erros;
    int codigo = -1;
    {
        DiscoCheio cheio(0);
        codigo = ExecutaCalculoSemJanela({"--pasta", p.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))},
                                         "/", saida, erros, EtapasDoProjeto());
    }
    EXPECT_EQ(codigo, SaidaErroDisco);
    EXPECT_EQ(erros.str(), "vendrix-calc: " + kSemEspaco + " Nada foi gravado. (erro 3043)\n");
    // The disk free again, the file opens with its rows as they were before the interrupted write.
    auto banco = db::Database::Open(p.arquivo);
    banco->CheckOnOpen();
    EXPECT_EQ(banco->Count("Calculos"), static_cast<long long>(cat.Calculos.size()));
    EXPECT_EQ(banco->OpenSnapshot("SELECT max(length(Nome)) AS n FROM Calculos")->Long("n"), maiorNome);
}

} // namespace
