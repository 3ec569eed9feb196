#include "data/recusa_secao.h"

#include "base/numeros.h"
#include "data/leitura_secao.h"
#include "data/medidas_forma.h"
#include "data/medidas_seguidas.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

namespace vendrix {

namespace {

// "H = 40, B1 = 20, ..., Ang3 = 0".
std::string ListaMedidas(const std::array<double, 9>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + std::string(CamposMedidasSecao[i]) + " = " + TextoNumero(v[i]);
    return s;
}

} // namespace

std::string RotuloSecao(int numero) {
    const std::string t = "00" + std::to_string(numero);
    return "S" + t.substr(t.size() - 2);
}

std::optional<RecusaSecao> RecusaMedidasSecao(const GeometriaSecaoDados& g, int numero) {
    const auto v = MedidasSecao(g);
    const std::string secao = "A seção " + RotuloSecao(numero);
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!MedidaNoIntervalo(v[i]))
            return RecusaSecao{numero, i,
                               secao + " teria " + CamposMedidasSecao[i] + " = " + TextoNumero(v[i]) +
                                   ", e uma medida de seção vai de 0 a " + TextoNumero(MedidaMaximaForma) + "."};
    const auto medida = MedidaSemSecao(g, g.TipoSecao);
    if (!medida) return std::nullopt;
    if (*medida == MedidaSemSecaoUnica)
        return RecusaSecao{numero, *medida, secao + " não teria área com as medidas " + ListaMedidas(v) + "."};
    return RecusaSecao{numero, *medida,
                       secao + " não teria área com " + CamposMedidasSecao[*medida] + " = " +
                           TextoNumero(v[*medida]) + "."};
}

std::vector<RecusaSecao> RecusasSecoesForma(Programa& ctx) {
    const auto& f = ctx.Forma;
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Secoes WHERE CodigoPeca = ? ORDER BY NumeroSecao, rowid",
                                           {static_cast<long long>(f.CodigoPecaAtual)});
    const double m02 = f.MedidasPeca.size() > 2 ? f.MedidasPeca[2] : 0;
    std::vector<RecusaSecao> recusas;
    for (; !rs->Eof(); rs->MoveNext()) {
        GeometriaSecaoDados g;
        int numero = 0;
        try {
            CopiaCamposSecao(*rs, g);
            numero = static_cast<int>(rs->Long("NumeroSecao"));
        } catch (const std::exception&) {
            continue;
        }
        auto recusa = RecusaMedidasSecao(g, numero);
        if (!recusa) continue;
        const auto seguidas = MedidasSeguidasDaSecao(CodigoModelo(f.ModeloAtual), numero, f.TipoSecaoPeca, m02);
        if (recusa->Medida < seguidas.Campos.size() && seguidas.Campos[recusa->Medida])
            recusa->Texto += " " + seguidas.Onde;
        recusas.push_back(std::move(*recusa));
    }
    return recusas;
}

std::optional<RecusaSecao> RecusaSecoesForma(Programa& ctx) {
    auto recusas = RecusasSecoesForma(ctx);
    if (recusas.empty()) return std::nullopt;
    return std::move(recusas.front());
}

} // namespace vendrix
