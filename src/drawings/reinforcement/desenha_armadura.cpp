#include "drawings/reinforcement/desenha_armadura.h"

#include "base/erro.h"
#include "data/leitura_secao.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "drawings/reinforcement/armadura_v002.h"
#include "drawings/reinforcement/armadura_v003.h"

#include <string>

namespace vendrix {

namespace {

// The busy pointer from the start of a drawing to its end, whatever way it ends.
class PonteiroOcupado {
public:
    explicit PonteiroOcupado(Progresso* p) : p_(p) {
        if (p_) p_->Ocupado(true);
    }
    ~PonteiroOcupado() {
        if (p_) p_->Ocupado(false);
    }
    PonteiroOcupado(const PonteiroOcupado&) = delete;
    PonteiroOcupado& operator=(const PonteiroOcupado&) = delete;

private:
    Progresso* p_;
};

// Set while a drawing is being made.
bool desenhando = false;

class Desenhando {
public:
    Desenhando() { desenhando = true; }
    ~Desenhando() { desenhando = false; }
    Desenhando(const Desenhando&) = delete;
    Desenhando& operator=(const Desenhando&) = delete;
};

} // namespace

bool LeSecaoArmadura(Programa& ctx, std::int32_t codigo, int numero, double& b1, double& h) {
    const auto s = LeAlturaLarguraSecao(ctx, codigo, numero);
    if (!s) return false;
    h = s->H;
    b1 = s->B1;
    return true;
}

std::optional<PecaArmadura> CarregaPecaArmadura(Programa& ctx, std::int16_t tipoPeca) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    const std::int32_t codigo = tipoPeca == 0 ? ctx.CalculoAtual.CodigoPilar : ctx.CalculoAtual.CodigoViga;
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Elementos WHERE CodigoPeca = ? ORDER BY rowid LIMIT 1",
                                           {static_cast<long long>(codigo)});
    if (rs->Eof()) return std::nullopt;
    PecaArmadura p;
    LeMedidas(*rs, p.MedidasPeca);
    p.Modelo = ModeloDaLinha(*rs);
    // What the form-work state holds stands for a section the form-work lacks.
    const auto& g = ctx.Forma.GeometriaSecao;
    const auto& dp = ctx.Forma.DimensoesPeca;
    p.H = g.H;
    p.B1 = g.B1;
    p.LarguraViga = {0, dp.B1Inicio, dp.B1Fim, dp.B1Referencia};
    p.AlturaViga = {0, dp.HInicio, dp.HFim, dp.HReferencia};
    const std::string modelo = CodigoModelo(p.Modelo);
    int linhas[3] = {0, 0, 0}; // into element 3 (and H, B1), element 1, element 2
    if (modelo == "V001") linhas[0] = 2, linhas[1] = 1, linhas[2] = 7;
    else if (modelo == "V002") linhas[0] = 4, linhas[1] = 1, linhas[2] = 6;
    else if (modelo == "V003") linhas[0] = 4, linhas[1] = 1, linhas[2] = 9;
    else if (modelo == "P001") linhas[0] = 1;
    const int elemento[3] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        if (linhas[i] == 0) continue;
        double b1 = 0, h = 0;
        if (!LeSecaoArmadura(ctx, codigo, linhas[i], b1, h)) continue;
        p.SecaoEncontrada[static_cast<std::size_t>(elemento[i])] = true;
        if (i == 0) p.H = h, p.B1 = b1;
        p.LarguraViga[static_cast<std::size_t>(elemento[i])] = b1;
        p.AlturaViga[static_cast<std::size_t>(elemento[i])] = h;
    }
    return p;
}

bool DesenhaArmadura(Programa& ctx) {
    return DesenhaArmadura(ctx, ctx.Desenho.DesenhoPrincipal, ctx.Desenho.JanelaDesenho);
}

bool DesenhaArmadura(Programa& ctx, CadHandle desenho, CadHandle janela) {
    if (desenhando) return false;
    Desenhando guarda;
    PonteiroOcupado ponteiro(ctx.progresso);
    const std::int16_t tipo = ctx.Forma.TipoPecaAtual;
    auto peca = CarregaPecaArmadura(ctx, tipo);
    if (!peca) return true;
    const std::string modelo = CodigoModelo(peca->Modelo);
    void (*rotina)(ContextoArmadura&) = nullptr;
    if (modelo == "P001") rotina = DesenhaArmaduraP001;
    else if (modelo == "V001") rotina = DesenhaArmaduraV001;
    else if (modelo == "V002") rotina = DesenhaArmaduraV002;
    else if (modelo == "V003") rotina = DesenhaArmaduraV003;
    if (!rotina) return true;
    ContextoArmadura a(ctx, desenho, janela);
    a.Peca = *peca;
    rotina(a);
    return true;
}

} // namespace vendrix
