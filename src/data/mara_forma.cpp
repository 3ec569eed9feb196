/*
 * Works out a V002 beam form-work's Mara from its measures and the depths stored for its sections
 * 4 and 6. Every other model gets 0.
 */
#include "data/mara_forma.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/leitura_secao.h"
#include "data/programa.h"

#include <cmath>

namespace vendrix {

double MaraV002(double M04, double M05, double hReferencia, double hi1) {
    // Example: M04 = 90, M05 = 0, hReferencia = 46, hi1 = 8 gives 90 + 38 × tan 30° ≈ 90 + 21.94 =
    // 111.94.
    return std::cos(GrausParaRadianos(M05)) * M04 + (hReferencia - hi1) * std::tan(30 * Pi / 180);
}

double MaraDaForma(Programa& ctx, std::string_view modeloCodigo) {
    if (modeloCodigo != "V002") return 0;
    const auto& M = ctx.Forma.MedidasPeca;
    if (M.size() < 6) LancaErro(NumeroErro::IndiceForaDoIntervalo); // measures not loaded
    auto secao = [&](std::int16_t numero) {
        if (!LerSecao(ctx, numero))
            throw ErroExecucao(NumeroErro::SemRegistroAtual, "Não encontrei secao para pegar dados");
        return ctx.Forma.GeometriaSecao;
    };
    // The lambda copies the geometry before the next read overwrites it. Reading section 4 before
    // section 6 leaves GeometriaSecao at section 6.
    const double hReferencia = secao(4).H;
    return MaraV002(M[4], M[5], hReferencia, secao(6).Hi1);
}

} // namespace vendrix
