#include "engine/calculo_sem_janela.h"

#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/calculo_registro.h"
#include "data/decisao_reparo.h"
#include "data/programa.h"
#include "dbengine/private_copy.h"
#include "engine/estado_flecha.h"
#include "engine/estado_tirante.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "engine/verifica_entrada.h"

#include <charconv>
#include <new>
#include <optional>

namespace vendrix {

namespace {

constexpr const char* Uso = "uso: vendrix-calc [--pasta DIR] [--codigo N] [--aceita-deformacao]";

struct Opcoes {
    std::optional<std::string> pasta;
    std::optional<std::int32_t> codigo;
    bool aceitaDeformacao = false;
};

// A failure that ends the program before anything is done.
struct UsoInvalido {
    std::string mensagem;
};

Opcoes LeArgumentos(const std::vector<std::string>& args) {
    Opcoes o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        auto valor = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsoInvalido{"falta o valor de " + a + " (" + Uso + ")"};
            return args[++i];
        };
        if (a == "--pasta" && !o.pasta) {
            o.pasta = valor();
            if (o.pasta->empty()) throw UsoInvalido{std::string("pasta vazia (") + Uso + ")"};
        } else if (a == "--codigo" && !o.codigo) {
            const auto& v = valor();
            std::int32_t n = 0;
            const auto [fim, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || fim != v.data() + v.size())
                throw UsoInvalido{"código de cálculo inválido: " + v + " (" + Uso + ")"};
            o.codigo = n;
        } else if (a == "--aceita-deformacao" && !o.aceitaDeformacao) {
            o.aceitaDeformacao = true;
        } else {
            throw UsoInvalido{"argumento inválido: " + a + " (" + Uso + ")"};
        }
    }
    return o;
}

// The boxes of the run written as text; the deflection question answered as the command line says.
class DialogosTexto : public Dialogos {
public:
    DialogosTexto(std::ostream& saida, bool aceita) : saida_(saida), aceita_(aceita) {}
    std::int32_t Mostra(const Mensagem& m) override {
        std::string texto;
        for (std::size_t i = 0; i < m.Texto.size(); ++i) {
            if (m.Texto[i] == '\r') {
                if (i + 1 < m.Texto.size() && m.Texto[i + 1] == '\n') ++i;
                texto += "\n  ";
            } else {
                texto += m.Texto[i];
            }
        }
        saida_ << "[" << m.Titulo << "] " << texto << "\n";
        if (m.Botoes != Botoes::SimNao) return RespostaOk;
        saida_ << "  Resposta: " << (aceita_ ? "Sim" : "Não") << "\n";
        return aceita_ ? RespostaSim : RespostaNao;
    }

private:
    std::ostream& saida_;
    bool aceita_;
};

std::string NomeEstrutura(const CalculoAtualDados& c) {
    const bool rotulada = EhVerdadeiro(c.Rotulada);
    switch (c.Estrutura) {
    case 0: return std::string("Galpão com tirante") + (rotulada ? ", cumeeira rotulada" : ", cumeeira engastada");
    case 1: return std::string("Galpão sem tirante") + (rotulada ? ", cumeeira rotulada" : ", cumeeira engastada");
    case 2: return "Ampliação Lateral";
    case 3: return "Abrigo Lateral";
    default: return "tipo " + std::to_string(c.Estrutura) + " (desconhecido)";
    }
}

std::string MotivoErro(std::int16_t codigo, EstadoTirante tirante) {
    switch (codigo) {
    case 1: return "fôrma menor que o tamanho da peça";
    case 2: return tirante == EstadoTirante::Comprimido ? "tirante comprimido" : "tirante insuficiente";
    case 3: return "deformação excessiva não aceita";
    case 4: return "falha no dimensionamento";
    default: return "código " + std::to_string(codigo);
    }
}

// The calculation to run: the code asked for, else Padrao's last calculation, else the first by
// name and work. Each is one lookup: the list of every calculation is not opened.
std::int32_t EscolheCalculo(db::Database& banco, const std::optional<std::int32_t>& pedido) {
    auto existe = [&](long long codigo) { return banco.Count("Calculos", db::Criteria::Equal("CodigoCalculo", codigo)) > 0; };
    if (pedido) {
        if (!existe(*pedido)) throw UsoInvalido{"cálculo " + std::to_string(*pedido) + " não encontrado"};
        return *pedido;
    }
    auto padrao = banco.OpenSnapshot("SELECT UltimoCalculo FROM Padrao");
    if (!padrao->Eof()) {
        const auto ultimo = padrao->Field("UltimoCalculo");
        if (!ultimo.IsNull() && existe(ultimo.AsInteger())) return static_cast<std::int32_t>(ultimo.AsInteger());
    }
    auto primeiro = banco.OpenSnapshot("SELECT CodigoCalculo FROM Calculos ORDER BY Nome, Obra, rowid LIMIT 1");
    if (primeiro->Eof()) throw UsoInvalido{"nenhum cálculo no banco de dados"};
    return static_cast<std::int32_t>(primeiro->Long("CodigoCalculo"));
}

// The result files that stand in the data folder after the run, as the summary lists them. A look the
// disk refuses is its error, with its cause: the run's writes stand, only the list cannot be told.
std::string ArquivosGravados(const Programa& ctx) {
    std::string arquivos;
    for (const auto& nome : ArquivosResultado()) {
        try {
            if (!ExaminaDestino(ctx.PastaDados() + nome)) continue;
        } catch (const ErroExecucao& e) {
            throw ErroDiscoComSaldo(e, "O cálculo foi executado e o que ele gravou ficou gravado, mas não foi "
                                       "possível ver quais arquivos de resultado estão na pasta.");
        }
        arquivos += (arquivos.empty() ? "" : ", ") + nome;
    }
    return arquivos;
}

void Resumo(Programa& ctx, bool aceita, std::ostream& saida) {
    // Looked at before the summary begins: a refused look ends the run with no summary half written.
    const std::string arquivos = ArquivosGravados(ctx);
    const auto& c = ctx.CalculoAtual;
    const auto& s = ctx.Calculo;
    const bool erro = EhVerdadeiro(ctx.ErroCalculo);
    // The checks run only while no earlier failure stands (a tie-rod failure skips the deflection).
    const bool tiranteVerificado = c.Estrutura == 0 && (!erro || ctx.CodigoErro == 2);
    const bool flechaVerificada = !erro || ctx.CodigoErro == 3;
    const EstadoTirante tirante = AvaliaTirante(s.ForcaTirante, s.ResistenciaTirante, c.GamaF);
    if (tiranteVerificado) {
        saida << "Força no tirante: " << Formata(s.ForcaTirante, "0.0") << " kgf; ";
        if (tirante == EstadoTirante::NaoSolicitado) saida << "o tirante não é solicitado\n";
        else if (tirante == EstadoTirante::Comprimido) saida << "o tirante está comprimido\n";
        else {
            const auto [coeficiente, minimo] = TextosDoVeredito(s.CoeficienteTirante, c.GamaF, "0.00");
            saida << "coeficiente de segurança: " << coeficiente << " (mínimo " << minimo << ")\n";
        }
    }
    if (flechaVerificada && c.Flecha != 0) {
        const auto [flecha, admissivel] = TextosDoVeredito(s.FlechaMaxima, FlechaPermissivel(c.Vao, c.Flecha), "0.00");
        saida << "Flecha máxima da viga: " << flecha << " cm; admissível: " << admissivel << " cm\n";
    }
    saida << "Verificação do tirante: "
          << (c.Estrutura != 0 ? "não se aplica"
              : !tiranteVerificado ? "não verificada"
              : erro ? "reprovada" : "aprovada")
          << "\n";
    saida << "Verificação da deformação: "
          << (!flechaVerificada ? "não verificada"
              : erro ? "reprovada"
              : (aceita && c.Flecha != 0 && FlechaExcessiva(s.FlechaMaxima, FlechaPermissivel(c.Vao, c.Flecha))) ? "excedida, aceita"
              : "aprovada")
          << "\n";
    saida << "Arquivos gravados: " << (arquivos.empty() ? "nenhum" : arquivos) << "\n";
    saida << "Resultado: "
          << (erro ? "erro " + std::to_string(ctx.CodigoErro) + " (" + MotivoErro(ctx.CodigoErro, tirante) + ")"
                   : std::string("cálculo concluído sem erros"))
          << "\n";
}

} // namespace

// The lists of every calculation and form-work stay closed: a run costs the same in a small
// database and in a factory's whole archive.
void AbreTabelasDoCalculo(Programa& ctx, std::int32_t codigo) {
    auto& banco = *ctx.BancoDados;
    ctx.TabCalculos = banco.OpenDynaset("Calculos", db::Criteria::Equal("CodigoCalculo", static_cast<long long>(codigo)));
    if (ctx.TabCalculos->Eof()) LancaErro(NumeroErro::SemRegistroAtual);
    const auto formas = db::Criteria::Equal("CodigoPeca", ctx.TabCalculos->Field("CodigoPilar")) ||
                        db::Criteria::Equal("CodigoPeca", ctx.TabCalculos->Field("CodigoViga"));
    ctx.TabElementos = banco.OpenDynaset("Elementos", formas);
    ctx.TabSecoes = banco.OpenDynaset("Secoes", formas);
    ctx.TabFerragem = banco.OpenDynaset("Ferragem", {}, {{"Bitola"}});
    ctx.TabPadrao = banco.OpenTable("Padrao");
}

namespace {


// The exit code of a failure, told in one line on `erros`.
int SaidaDaFalha(const Programa& ctx, const ErroExecucao& e, std::ostream& erros) {
    std::string texto = e.Descricao;
    int saida = SaidaErroCalculo;
    // A database another program held past the wait, at its open or at any write of the run, is
    // busy: no design failed. So is the database file replaced by another program while the run had
    // it open: no write of the run reaches the new file, and the disk refused nothing.
    if (e.Numero == NumeroErro::ArquivoEmUso) {
        texto = TextoBancoEmUso(ArquivoBancoDados(ctx.CaminhoPrograma));
        saida = SaidaPastaEmUso;
    } else if (e.Numero == NumeroErro::ArquivoSubstituido || e.Numero == ErroPastaEmUso) {
        saida = SaidaPastaEmUso;
    } else if (EhErroDisco(e.Numero)) {
        // A disk that refused a read or a write, in whichever step: no design failed.
        texto = TextoErroDiscoLinha(e.Descricao);
        saida = SaidaErroDisco;
    } else if (e.Numero == ErroEntradaInvalida) {
        saida = SaidaUsoInvalido;
    }
    erros << "vendrix-calc: " << texto << " (erro " << e.Numero << ")\n";
    return saida;
}

// Told as busy or as the disk's, whichever step meets it.
bool NaoEDoArquivo(const ErroExecucao& e) {
    return e.Numero == NumeroErro::ArquivoEmUso || e.Numero == NumeroErro::ArquivoSubstituido || EhErroDisco(e.Numero);
}

// Why a database the run refuses is unfit for it, and what the window's start-up does with it: the
// program table whose definition cannot be read, or what the window's own repair decides for the
// file (DecideReparo), in the window's words. A file the repair would rebuild is said to be rebuilt
// only then, with what it holds of another's named; one it refuses is said as the window says it.
std::string MotivoImproprio(const std::string& arquivo, const ErroExecucao& e) {
    // A log beside the file that is not its own is named as found: nothing reads the file through it.
    if (e.Numero != NumeroErro::ArquivoDanificado || dynamic_cast<const db::Database::ForeignLogFound*>(&e))
        return e.Descricao;
    if (auto motivo = MotivoBancoImproprio(arquivo, e); motivo != e.Descricao) return motivo;
    DecisaoReparo decisao;
    try {
        decisao = DecideReparo(arquivo);
    } catch (const ErroExecucao& falha) {
        // A file the repair cannot even begin to read (a side file in the way) is said as found.
        if (EhErroDisco(falha.Numero)) throw;
        return e.Descricao;
    }
    if (decisao.recusa) return decisao.recusa->Descricao;
    const bool estranho = dynamic_cast<const ErroCodigoGuardado*>(&e) != nullptr;
    if (!decisao.refeito) return estranho ? DescricaoErro(NumeroErro::ArquivoDanificado) : e.Descricao;
    if (estranho) return e.Descricao;
    auto objetos = decisao.relatorio.storedCode;
    const auto& definicoes = decisao.relatorio.foreignDefinitions;
    objetos.insert(objetos.end(), definicoes.begin(), definicoes.end());
    return objetos.empty() ? e.Descricao : ErroCodigoGuardado(objetos).Descricao;
}

// The database opened and checked for the run, and the calculation to run; `verificado` once it
// passed its check. Raises UsoInvalido for a database unfit for the run, and the error itself for one
// busy, replaced or refused by the disk.
std::int32_t AbreBancoDoCalculo(Programa& ctx, const std::string& arquivo, const Opcoes& opcoes,
                                std::chrono::milliseconds esperaTrava, bool& verificado) {
    try {
        ctx.BancoDados = AbreBancoVerificado(arquivo, esperaTrava);
        // The run's own writes wait for a file another program holds as its open did.
        EsperaBancoOcupado(*ctx.BancoDados, [esperaTrava] { return AvisoEspera(esperaTrava); });
        // The run's last commit is its last write: it carries the mark, and the close writes nothing
        // more.
        ctx.BancoDados->MarkEachCommit(true);
        verificado = true;
        // The calculation is looked up through the same connection: a page it meets damaged is the
        // file's, as the check's would be.
        if (PadraoVazio(*ctx.BancoDados))
            throw UsoInvalido{"banco de dados impróprio: " + arquivo + " (" + TextoPadraoVazio + ")"};
        return EscolheCalculo(*ctx.BancoDados, opcoes.codigo);
    } catch (const ErroExecucao& e) {
        // Still in use by another program past the wait, or replaced under the run: busy, not unfit;
        // a disk that refused the open's read or write: the disk's, not the file's.
        if (NaoEDoArquivo(e)) throw;
        throw UsoInvalido{"banco de dados impróprio: " + arquivo + " (" + MotivoImproprio(arquivo, e) + ")"};
    } catch (const std::exception& e) {
        if (dynamic_cast<const std::bad_alloc*>(&e)) throw;
        throw UsoInvalido{"banco de dados impróprio: " + arquivo + " (" + e.what() + ")"};
    }
}

} // namespace

int ExecutaCalculoSemJanela(const std::vector<std::string>& argumentos, const std::string& pastaPadrao,
                            std::ostream& saida, std::ostream& erros, const EtapasProjeto& etapas,
                            std::chrono::milliseconds esperaTrava) {
    Programa ctx;
    // Held from before the database is checked until the summary is written: the check never meets
    // another run's writes, and the files the summary lists are this run's.
    std::optional<TravaDados> trava;
    // A file that passed its check is left marked as closed in good order, however the run ends:
    // the next run then checks its frame only.
    struct Fechamento {
        Programa& ctx;
        bool verificado = false;
        ~Fechamento() {
            if (verificado) FechaBancoDados(ctx);
        }
    } fechamento{ctx};
    auto falha = [&](const ErroExecucao& e) { return SaidaDaFalha(ctx, e, erros); };
    Opcoes opcoes;
    std::int32_t codigo = 0;
    try {
        opcoes = LeArgumentos(argumentos);
        ctx.CaminhoPrograma = DefinePastaPrograma(opcoes.pasta.value_or(pastaPadrao));
        const std::string arquivo = ArquivoBancoDados(ctx.CaminhoPrograma);
        auto naoEncontrado = [&] {
            const std::string deixado = TextoReparoDeixado(arquivo);
            return UsoInvalido{"banco de dados não encontrado: " + arquivo + (deixado.empty() ? "" : " (" + deixado + ")")};
        };
        // A file or folder the disk could not look at is the disk's, not a missing one.
        if (const auto pasta = ExaminaDestino(ctx.PastaDados()); !pasta || !S_ISDIR(pasta->st_mode))
            throw naoEncontrado();
        // The folder is taken before the file is looked for: a repair renames the file with the
        // folder held.
        try {
            trava.emplace(ctx.PastaDados(), ModoTrava::Exclusiva, esperaTrava);
        } catch (const ErroTravaImpropria& e) {
            throw UsoInvalido{e.Descricao};
        } catch (const ErroExecucao& e) {
            return falha(e);
        }
        // Private copies a run or a start-up killed while it read left behind.
        db::PrivateCopy::RemoveLeftovers(arquivo);
        if (const auto banco = ExaminaDestino(arquivo); !banco || !S_ISREG(banco->st_mode)) throw naoEncontrado();
        codigo = AbreBancoDoCalculo(ctx, arquivo, opcoes, esperaTrava, fechamento.verificado);
    } catch (const UsoInvalido& u) {
        erros << "vendrix-calc: " << u.mensagem << "\n";
        return SaidaUsoInvalido;
    } catch (const ErroExecucao& e) {
        // Nothing was done yet: whatever is not the folder's, the disk's or another program's is a
        // run that could not start.
        if (NaoEDoArquivo(e) || e.Numero == ErroPastaEmUso) return falha(e);
        erros << "vendrix-calc: " << e.Descricao << " (erro " << e.Numero << ")\n";
        return SaidaUsoInvalido;
    } catch (const std::exception& e) {
        erros << "vendrix-calc: " << TextoDaFalha(e, false) << "\n";
        return SaidaUsoInvalido;
    }

    DialogosTexto dialogos(saida, opcoes.aceitaDeformacao);
    ProgressoNulo progresso;
    Sons sons;
    ctx.dialogos = &dialogos;
    ctx.progresso = &progresso;
    ctx.sons = &sons;
    ctx.Calculo.EsperaTrava = esperaTrava;
    // Until the run begins nothing is written: a damaged page met before is a database unfit for it.
    bool iniciado = false;
    try {
        CalculaDoGuardado(ctx, codigo, etapas, [&] {
            iniciado = true;
            const auto& c = ctx.CalculoAtual;
            saida << "Cálculo " << c.CodigoCalculo << ": " << c.Nome << " - " << c.Obra << "\n";
            saida << "Estrutura: " << NomeEstrutura(c) << "\n";
        });
        Resumo(ctx, opcoes.aceitaDeformacao, saida);
    } catch (const ErroExecucao& e) {
        const int saida = falha(e);
        return !iniciado && e.Numero == NumeroErro::ArquivoDanificado ? SaidaUsoInvalido : saida;
    } catch (const std::exception& e) {
        erros << "vendrix-calc: " << TextoDaFalha(e, iniciado) << "\n";
        return SaidaErroCalculo;
    }
    return EhVerdadeiro(ctx.ErroCalculo) ? SaidaErroCalculo : SaidaSemErro;
}

std::string TextoDaFalha(const std::exception& e, bool iniciado) {
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return iniciado ? "Memória insuficiente para concluir o cálculo."
                        : "Memória insuficiente para executar o cálculo; nada foi alterado.";
    return e.what();
}

} // namespace vendrix
