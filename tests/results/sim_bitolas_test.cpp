// Sim to the question that keeps a gauge change: it vouches only for what it stored, whatever happened
// while the question waited or while its store ran.
#include "bitola_apoio.h"

#include "results/confirma_bitolas.h"
#include "results/mudanca_bitola.h"

#include "base/erro_disco.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "dbengine/database.h"
#include "engine/calculo_sem_janela.h"
#include "support/apos_instrucao.h"
#include "support/falha_exame.h"
#include "support/falha_gravacao.h"
#include "support/falha_leitura.h"
#include "support/outro_programa_sql.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

// How Sim's store ends: the change vouched for; the gauges stored and the results withdrawn; the
// gauges stored, the file changed and told, and the record left as a failed withdrawal found it; or
// nothing stored.
enum class Fim { Vouched, Withdrawn, Kept, Refused };

struct CasoSim {
    const char* nome;
    std::function<void()> enquanto; // while the question waits
    std::function<std::unique_ptr<FalhaNaGravacao>()> recusa{};
    Fim fim = Fim::Vouched;
    BitolasCalculo guardadas{16, 12.5, 5};
    std::function<std::unique_ptr<AposInstrucao>()> durante{}; // a step inside Sim's store
    std::optional<Mensagem> dito{};                           // Sim's box after the question
};

Mensagem Retirados(const std::string& nome) {
    return Mensagem{TituloPrograma,
                    "As bitolas foram gravadas, mas o arquivo de resultado " + nome +
                        " não é mais o que foi gravado: os resultados foram retirados; calcule o pórtico novamente.",
                    Icone::Exclamacao};
}

Mensagem NaoRetirados(const std::string& nome, const std::string& causa) {
    return Mensagem{TituloPrograma,
                    "As bitolas foram gravadas, mas o arquivo de resultado " + nome +
                        " não é mais o que foi gravado.\rOs resultados não puderam ser retirados: " + causa +
                        "\rCalcule o pórtico novamente.",
                    Icone::Exclamacao};
}

// What happens around Sim in each case, and the refusals and the other program it leaves behind for
// the case's end to count and let go.
class AoRedorDoSim {
public:
    AoRedorDoSim(ProgramaFixture& p, std::int32_t codigo)
        : p_(p), codigo_(codigo), armadura_(p.Arquivo(ArquivoArmadura)),
          nomeBanco_(std::filesystem::path(p.arquivo).filename().string()) {}

    // Meanwhile, while the question waits.
    std::vector<CasoSim> Enquanto() {
        auto& p = p_;
        return {
            {"nothing meanwhile", [] {}},
            {"vendrix-calc ran the calculation with the stored gauges",
             [&p, codigo = codigo_] {
                 std::ostringstream saida, erros;
                 EXPECT_EQ(ExecutaCalculoSemJanela({"--pasta", p.pasta.string(), "--codigo", std::to_string(codigo)},
                                                   "/", saida, erros, EtapasDoProjeto()),
                           0)
                     << erros.str();
             },
             {}, Fim::Withdrawn},
            {"a form-work store withdrew the results", [&p] { DescartaResultados(p.ctx); }, {}, Fim::Withdrawn},
            {"the stirrup on screen is not the one designed", [&p] { p.ctx.CalculoAtual.Estribo = 6.3; }, {},
             Fim::Withdrawn, {16, 12.5, 6.3}},
            {"the database held past the wait",
             [this] {
                 p_.ctx.Calculo.EsperaTrava = std::chrono::milliseconds(100);
                 Segura();
             },
             {}, Fim::Refused},
            {"a full disk", [] {},
             [&p] { return std::make_unique<FalhaNaGravacao>(p.ctx.BancoDados->Handle(), SQLITE_FULL); },
             Fim::Refused},
            {"gal_armadura.dad replaced by a folder", [this] { PastaNoLugar(); }, {}, Fim::Withdrawn, {16, 12.5, 5},
             {}, Retirados(ArquivoArmadura)},
            {"gal_def.dad, which the rerun kept, written over",
             [&p] { std::ofstream(p.Arquivo(ArquivoDeformacoes), std::ios::binary | std::ios::app) << "X"; }, {},
             Fim::Withdrawn, {16, 12.5, 5}, {}, Retirados(ArquivoDeformacoes)},
            {"gal_armadura.dad written over in place, its time of writing put back",
             [armadura = armadura_] {
                 struct stat antes {};
                 ASSERT_EQ(::stat(armadura.c_str(), &antes), 0);
                 std::fstream(armadura, std::ios::binary | std::ios::in | std::ios::out) << "X";
                 const timespec tempos[2] = {antes.st_atim, antes.st_mtim};
                 ASSERT_EQ(::utimensat(AT_FDCWD, armadura.c_str(), tempos, 0), 0);
             },
             {}, Fim::Withdrawn, {16, 12.5, 5}, {}, Retirados(ArquivoArmadura)},
        };
    }

    // Inside Sim's store: once it checked the files, once its commit went through.
    std::vector<CasoSim> Durante() {
        return {
            {"gal_armadura.dad replaced by a folder once the store checked it, before its commit", [] {}, {},
             Fim::Withdrawn, {16, 12.5, 5}, Apos("UPDATE Padrao SET CalculoEfetuado", [this] { PastaNoLugar(); }),
             Retirados(ArquivoArmadura)},
            {"gal_armadura.dad replaced by a folder once the commit went through", [] {}, {}, Fim::Withdrawn,
             {16, 12.5, 5}, Apos("COMMIT", [this] { PastaNoLugar(); }), Retirados(ArquivoArmadura)},
            {"the look at gal_armadura.dad after the commit refused by the disk", [] {}, {}, Fim::Withdrawn,
             {16, 12.5, 5},
             Apos("COMMIT",
                  [this] {
                      exameRecusado_ = std::make_unique<ExameRecusado>(std::vector<std::string>{ArquivoArmadura}, EIO,
                                                                       ExameRecusado::Por::Caminho);
                  }),
             Mensagem{TituloErroDisco,
                      ErroDoDisco(EIO).Descricao +
                          "\rAs bitolas foram gravadas; os resultados foram retirados: calcule o pórtico novamente.",
                      Icone::Critico}},
            {"gal_armadura.dad replaced by a folder after the commit, and the database then held past the wait",
             [this] { p_.ctx.Calculo.EsperaTrava = std::chrono::milliseconds(100); }, {}, Fim::Kept, {16, 12.5, 5},
             Apos("COMMIT",
                  [this] {
                      PastaNoLugar();
                      Segura();
                  }),
             NaoRetirados(ArquivoArmadura, TextoBancoEmUso(p_.arquivo))},
            {"gal_armadura.dad replaced by a folder after the commit, and the database's next read then refused",
             [] {}, {}, Fim::Kept, {16, 12.5, 5},
             Apos("COMMIT",
                  [this] {
                      PastaNoLugar();
                      leituraRecusada_ = std::make_unique<FalhaNaLeitura>(nomeBanco_, LeituraRecusada{0}, EIO);
                  }),
             NaoRetirados(ArquivoArmadura, ErroDoDisco(EIO).Descricao)},
        };
    }

    // How many reads and looks the case refused (-1: it refused none of either kind), the other
    // program let go.
    std::pair<int, int> Termina() {
        const std::pair<int, int> r{leituraRecusada_ ? FalhaNaLeitura::Recusadas() : -1,
                                    exameRecusado_ ? exameRecusado_->Recusados() : -1};
        leituraRecusada_.reset();
        exameRecusado_.reset();
        if (outroPrograma_) {
            outroPrograma_->Execute("ROLLBACK");
            outroPrograma_.reset();
        }
        return r;
    }

private:
    void PastaNoLugar() const {
        std::filesystem::remove(armadura_);
        std::filesystem::create_directory(armadura_);
    }
    // Another program holds the database.
    void Segura() {
        outroPrograma_ = db::Database::Open(p_.arquivo);
        outroPrograma_->Execute("BEGIN EXCLUSIVE");
        outroPrograma_->Execute("UPDATE Padrao SET Marca = Marca");
    }
    std::function<std::unique_ptr<AposInstrucao>()> Apos(const char* instrucao, std::function<void()> passo) {
        return [this, instrucao, passo] {
            return std::make_unique<AposInstrucao>(p_.ctx.BancoDados->Handle(), instrucao, passo);
        };
    }

    ProgramaFixture& p_;
    const std::int32_t codigo_;
    const std::string armadura_, nomeBanco_;
    std::unique_ptr<ExameRecusado> exameRecusado_;
    std::unique_ptr<FalhaNaLeitura> leituraRecusada_;
    std::unique_ptr<db::Database> outroPrograma_;
};

bool PadraoDizEfetuado(Programa& ctx) {
    return ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao")->Bool("CalculoEfetuado");
}

// A case whose store went through: its box, if any, after the question, the gauges stored, and the
// record as the case's end leaves it.
void EsperaGuardado(Programa& ctx, const std::vector<Mensagem>& mostradas, const CasoSim& c,
                    const ResultadosGravados& mudados) {
    ASSERT_EQ(mostradas.size(), c.dito ? 2u : 1u);
    if (c.dito) {
        EXPECT_EQ(mostradas[1].Titulo, c.dito->Titulo);
        EXPECT_EQ(mostradas[1].Texto, c.dito->Texto);
        EXPECT_EQ(mostradas[1].Icone, c.dito->Icone);
    }
    EXPECT_EQ(LeBitolasCalculo(ctx), c.guardadas);
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    const auto registro = LeResultadosGravados(*ctx.BancoDados);
    if (c.fim == Fim::Vouched) {
        EXPECT_EQ(registro, mudados);
        EXPECT_TRUE(PadraoDizEfetuado(ctx));
        EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    } else if (c.fim == Fim::Kept) {
        // Nothing could withdraw it; every reading finds the file changed all the same.
        EXPECT_EQ(registro, mudados);
        EXPECT_EQ(ctx.CalculoEfetuado, Falso);
        EXPECT_EQ(LeituraResultados(ctx).Falta(ArquivoArmadura), MotivoSemResultados::ArquivosAlterados);
    } else {
        EXPECT_EQ(registro, std::nullopt);
        EXPECT_FALSE(PadraoDizEfetuado(ctx));
        EXPECT_EQ(ctx.CalculoEfetuado, Falso);
        EXPECT_EQ(LeituraResultados(ctx).Motivo(), MotivoSemResultados::CalculoInterrompido);
    }
    EXPECT_FALSE(ctx.Calculo.MudancaBitolaPendente);
}

// A case whose store was refused: told in the holder's or the disk's words; nothing stored, the change
// still pending and this program's reading still taking its files; asked again, Sim keeps it.
void EsperaRecusado(ProgramaFixture& p, const CasoSim& c, const ResultadosGravados& mudados) {
    ASSERT_EQ(p.dialogos.Mostradas.size(), 2u);
    const Mensagem& dito = p.dialogos.Mostradas[1];
    if (std::string(c.nome) == "a full disk") {
        EXPECT_EQ(dito.Titulo, TituloErroDisco);
    } else {
        EXPECT_EQ(dito.Texto, TextoBancoEmUso(p.arquivo));
    }
    EXPECT_EQ(LeBitolasCalculo(p.ctx), (BitolasCalculo{10, 12.5, 5}));
    EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), std::nullopt);
    EXPECT_EQ(p.ctx.Desenho.BitolaAlterada, Verdadeiro);
    EXPECT_EQ(p.ctx.CalculoAtual.Ferro1, 16);
    EXPECT_EQ(LeituraResultados(p.ctx).Gravados(), mudados);
    p.dialogos.Respostas = {RespostaSim};
    EXPECT_TRUE(ConfirmarMudancaBitolas(p.ctx, nullptr, {}));
    EXPECT_EQ(LeBitolasCalculo(p.ctx), (BitolasCalculo{16, 12.5, 5}));
    EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), mudados);
    EXPECT_TRUE(PadraoDizEfetuado(p.ctx));
}

// Sim to "Deseja gravar estas alterações?" vouches only for what it stored: afterwards the stored
// gauges and what the record vouches for agree, whatever happened while the question waited. Its
// commit checks the change's files as a run's does: one no longer the file the change wrote, before
// the check, while the commit runs or once it went through, leaves the gauges stored and nothing
// vouched for, and Sim says so in its own box, naming the file; a look at them the disk refused after
// the commit is told by its cause, the gauges stored all the same. A withdrawal that then fails too
// (the database held, a read refused) is told with the file. A store refused is said by its cause and
// stores nothing: the change stays pending, the question is asked again, and a later Sim keeps it.
TEST_F(TrocaBitolaTest, SimVouchesOnlyForWhatItStored) {
    const std::int32_t codigo = cat.Calculos.at("1");
    EsperaBancoOcupado(*p.ctx.BancoDados, [&] { return AvisoDoContexto(p.ctx, p.ctx.Calculo.EsperaTrava); });
    AoRedorDoSim aoRedor(p, codigo);
    std::vector<CasoSim> casos = aoRedor.Enquanto();
    for (auto& c : aoRedor.Durante()) casos.push_back(std::move(c));
    for (const CasoSim& c : casos) {
        SCOPED_TRACE(c.nome);
        p.ctx.Calculo.EsperaTrava = EsperaTravaPadrao;
        p.ctx.BancoDados->Execute("UPDATE Calculos SET Ferro1 = 10, Ferro2 = 12.5, Estribo = 5 WHERE CodigoCalculo = ?",
                                  {static_cast<long long>(codigo)});
        Calcula("1");
        ASSERT_TRUE(TrocaBitola(p.ctx, *MarcaDaBarra(1), 16));
        p.ctx.Desenho.BitolaAlterada = Verdadeiro;
        ASSERT_TRUE(p.ctx.Calculo.MudancaBitolaPendente);
        const ResultadosGravados mudados = p.ctx.Calculo.MudancaBitolaPendente->Gravados;
        c.enquanto();
        p.dialogos.Mostradas.clear();
        p.dialogos.Respostas = {RespostaSim};
        {
            const auto falha = c.recusa ? c.recusa() : nullptr;
            const auto durante = c.durante ? c.durante() : nullptr;
            EXPECT_EQ(ConfirmarMudancaBitolas(p.ctx, nullptr, {}), c.fim != Fim::Refused);
            if (durante) EXPECT_TRUE(durante->Executado() && !durante->Falhou());
        }
        const auto [leiturasRecusadas, examesRecusados] = aoRedor.Termina();
        ASSERT_GE(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Alteração nas bitolas");
        if (c.fim == Fim::Refused) {
            EsperaRecusado(p, c, mudados);
            continue;
        }
        EXPECT_NE(leiturasRecusadas, 0);
        EXPECT_NE(examesRecusados, 0);
        EsperaGuardado(p.ctx, p.dialogos.Mostradas, c, mudados);
        std::filesystem::remove_all(p.Arquivo(ArquivoArmadura));
    }
}

// Sim with the gauges the row already holds (changed on screen and changed back, with no rerun left
// pending) stores nothing new: the results designed with them stay vouched for, the calculation
// stays calculated, and the next reading takes the same files.
TEST_F(TrocaBitolaTest, SimWithTheStoredGaugesWithdrawsNothing) {
    Calcula("1");
    const auto arquivos = OsQuatorze(p.ctx);
    const auto registro = Registro(p.ctx);
    const auto gravados = LeResultadosGravados(*p.ctx.BancoDados);
    ASSERT_TRUE(gravados);
    p.ctx.Desenho.BitolaAlterada = Verdadeiro;
    p.ctx.Calculo.MudancaBitolaPendente.reset();
    p.dialogos.Respostas = {RespostaSim};
    EXPECT_TRUE(ConfirmarMudancaBitolas(p.ctx, nullptr, {}));
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Alteração nas bitolas");
    EsperaLinhaGravada(p.ctx, 10, 12.5, 5);
    EXPECT_EQ(Registro(p.ctx), registro);
    EXPECT_EQ(LeResultadosGravados(*p.ctx.BancoDados), gravados);
    EXPECT_EQ(OsQuatorze(p.ctx), arquivos);
    EXPECT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_TRUE(PadraoEfetuado());
    const LeituraResultados leitura(p.ctx);
    EXPECT_EQ(leitura.Gravados(), gravados);
}

} // namespace
