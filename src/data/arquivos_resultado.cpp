#include "data/arquivos_resultado.h"

#include "base/erro.h"
#include "data/programa.h"

#include <filesystem>

namespace vendrix {

namespace fs = std::filesystem;

bool ExistemArquivosResultado(const std::string& pastaDados) {
    std::error_code erro;
    for (fs::directory_iterator it(pastaDados, erro), fim; !erro && it != fim; it.increment(erro))
        if (it->path().extension() == ".dad" && it->is_regular_file(erro)) return true;
    return false;
}

namespace {

// Padrao as the database holds it now, not as a recordset of this program last read it.
bool PadraoNomeiaOCalculo(Programa& ctx) {
    if (!ctx.BancoDados) return false;
    bool nomeia = false;
    IgnoraFalha([&] {
        auto padrao = ctx.BancoDados->OpenSnapshot("SELECT UltimoCalculo, CalculoEfetuado FROM Padrao");
        if (padrao->Eof()) return;
        const auto ultimo = padrao->Field("UltimoCalculo");
        nomeia = !ultimo.IsNull() && ultimo.AsInteger() == ctx.CalculoAtual.CodigoCalculo &&
                 padrao->Bool("CalculoEfetuado");
    });
    return nomeia;
}

} // namespace

LeituraResultados::LeituraResultados(Programa& ctx) {
    try {
        trava_.emplace(ctx.PastaDados(), ModoTrava::Compartilhada, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
    } catch (const std::exception&) {
        ctx.CalculoEfetuado = Falso;
        return;
    }
    atual_ = EhVerdadeiro(ctx.CalculoEfetuado) && PadraoNomeiaOCalculo(ctx);
    if (!atual_) ctx.CalculoEfetuado = Falso;
}

void AvisaSemResultados(ContextoBase& ctx) {
    if (ctx.dialogos) ctx.dialogos->Informacao(TituloPrograma, TextoSemResultados, Icone::Exclamacao);
}

} // namespace vendrix
