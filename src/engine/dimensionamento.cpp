// The design run over the 39 stations of the column and the rafter, and the rerun after a gauge change.
#include "engine/dimensionamento.h"

#include "base/contexto.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "data/leitura_secao.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "data/secao_posicao.h"
#include "data/vao_forma_viga.h"
#include "engine/analise_portico.h"
#include "engine/detalhamento.h"
#include "engine/dimensionamento_estribos.h"
#include "engine/dimensionar_secao.h"
#include "engine/executa_calculo.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "engine/verifica_entrada.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

namespace {

// A failure whose box the user has already seen (a form-work shorter than the piece, a missing
// section row): the run ends without a second message.
struct FalhaJaMostrada {};

// Shear, normal force and moment of one force set (kgf, kgf.m; compression positive).
struct Esforco {
    double Cortante = 0, Normal = 0, Momento = 0;
};

// The values the section design and the stirrups receive for one force set.
struct Solicitacao {
    double CortanteCalculo = 0, NormalReduzida = 0, MomentoReduzido = 0;
    bool MomentoPositivo = true;
};

struct MisulaViga {
    double Extensao = 0;              // cm; 0 for a rafter without a haunch zone
    GeometriaSecaoDados SecaoMedia;   // section 3 with the mean H and B1 of sections 3 and 4
    double AreaMedia = 0;
};

class ProjetoPortico {
public:
    ProjetoPortico(Programa& ctx, EstadoProjeto& estado, const EsforcosProjeto* lidos)
        : ctx_(ctx), estado_(estado), lidos_(lidos) {}
    void Executa();
    // Writes gal_calculo.dad with the stations designed so far (once the old file is gone).
    void GravaCalculo() const;
    // One box for every rafter station whose section cannot take the shear, however many there are.
    void AvisaCortante();

private:
    void LeMisula();
    // Section `numero` of CodigoPecaAtual into GeometriaSecao, as LerSecao loads it.
    void LeSecao(std::int16_t numero);
    void MarcaUltimoCalculo();
    Solicitacao Prepara(const Esforco& e, double ac) const;
    ResultadoSecao Dimensiona(const Solicitacao& s, const char* peca, int k);
    void Secao(double posicao, std::int16_t tipoPeca);
    // Set 1 fills the section data; sets 2 and 3 the areas needed by face. Returns the last set's
    // solicitation, which the stirrups see.
    Solicitacao ProjetaConjuntos(const std::array<Esforco, 3>& conjuntos, double ac, ResultadoPeca& r,
                                 const char* peca, int k, bool estribosAposConjunto2);
    // True when the section cannot take the shear.
    bool Estribos(const Solicitacao& s, double ac, std::int16_t tipoPeca, ResultadoPeca& r);
    static void Adota(ResultadoPeca& r);

    Programa& ctx_;
    EstadoProjeto& estado_;
    const EsforcosProjeto* lidos_;
    MisulaViga misula_;
    std::vector<RegistroCalculo> registros_;
    std::vector<double> cortanteInsuficiente_; // rafter positions (cm along the rafter)
    bool arquivoApagado_ = false;
};

void ProjetoPortico::LeMisula() {
    misula_ = {};
    auto& c = ctx_.CalculoAtual;
    std::string modelo;
    const auto projecao = ProjecaoMisula(ctx_, c.CodigoViga, &modelo);
    if (modelo.empty()) return;
    ctx_.Forma.CodigoPecaAtual = c.CodigoViga;
    if (modelo != "V002" && modelo != "V003") return;

    auto& g = ctx_.Forma.GeometriaSecao;
    LeSecao(4);
    const double h4 = g.H, b4 = g.B1;
    LeSecao(3);
    misula_.SecaoMedia = g;
    misula_.SecaoMedia.H = (h4 + g.H) / 2;
    misula_.SecaoMedia.B1 = (b4 + g.B1) / 2;
    misula_.AreaMedia = misula_.SecaoMedia.B1 * misula_.SecaoMedia.H;
    misula_.SecaoMedia.AreaConcreto = misula_.AreaMedia;
    // The haunch's reach along the horizontal; the slope is left in AnguloInclinacao.
    misula_.Extensao = *projecao;
}

void ProjetoPortico::LeSecao(std::int16_t numero) {
    // The rafter's sections are at hand in the cache the analysis has just filled; a section that is
    // missing or has an empty field goes through LerSecao for its message or its error.
    const SecaoPeca* s = PecaEmCache(ctx_, ctx_.Forma.CodigoPecaAtual).Secao(numero);
    if (!s || s->CampoNulo) {
        if (!LerSecao(ctx_, numero)) throw FalhaJaMostrada{};
        return;
    }
    auto g = ctx_.Forma.GeometriaSecao;
    const auto& lida = s->Geometria;
    g.TipoSecao = lida.TipoSecao;
    g.H = lida.H;
    g.B1 = lida.B1;
    g.B2 = lida.B2;
    g.Bw = lida.Bw;
    g.Hi1 = lida.Hi1;
    g.Hi2 = lida.Hi2;
    g.Ang1 = lida.Ang1;
    g.Ang2 = lida.Ang2;
    g.Ang3 = lida.Ang3;
    DerivaAlturasMesa(g);
    ctx_.Forma.GeometriaSecao = g;
}

void ProjetoPortico::MarcaUltimoCalculo() {
    if (!ctx_.TabCalculos || !ctx_.TabPadrao) LancaErro(NumeroErro::ErroBancoGenerico);
    // Stored in Padrao at the run's end, in one write with CalculoEfetuado, so the two never disagree.
    ctx_.Calculo.UltimoCalculo = static_cast<std::int32_t>(ctx_.TabCalculos->Long("CodigoCalculo"));
    ctx_.Calculo.UltimoCalculoPendente = true;
}

Solicitacao ProjetoPortico::Prepara(const Esforco& e, double ac) const {
    const auto& c = ctx_.CalculoAtual;
    const auto& m = estado_.ValoresMateriais;
    const double h = ctx_.Forma.GeometriaSecao.H;
    Solicitacao s;
    s.CortanteCalculo = e.Cortante * c.GamaE;
    const double nd = e.Normal * c.GamaE;
    const double md = std::fabs(e.Momento) * c.GamaE * 100;
    s.NormalReduzida = DivideVerificado(nd, m.TensaoConcreto * ac);
    s.MomentoReduzido = DivideVerificado(md, m.TensaoConcreto * ac * h);
    s.MomentoPositivo = e.Momento >= 0;
    return s;
}

ResultadoSecao ProjetoPortico::Dimensiona(const Solicitacao& s, const char* peca, int k) {
    try {
        return DimensionarSecao(ctx_.Forma.GeometriaSecao, estado_.ValoresMateriais,
                                {s.NormalReduzida, s.MomentoReduzido, s.MomentoPositivo, ctx_.CalculoAtual.Cobrimento});
    } catch (const ErroExecucao& e) {
        if (e.Numero != ErroLinhaNeutra) throw;
        throw ErroExecucao(e.Numero, std::string("no dimensionamento ") + peca + ", estação " + std::to_string(k) +
                                         ": " + e.Descricao);
    }
}

void ProjetoPortico::Secao(double posicao, std::int16_t tipoPeca) {
    if (!SecaoNaPosicao(ctx_, posicao, tipoPeca)) throw FalhaJaMostrada{};
}

Solicitacao ProjetoPortico::ProjetaConjuntos(const std::array<Esforco, 3>& conjuntos, double ac, ResultadoPeca& r,
                                             const char* peca, int k, bool estribosAposConjunto2) {
    const auto& g = ctx_.Forma.GeometriaSecao;
    Solicitacao s;
    for (int conjunto = 0; conjunto < 3; ++conjunto) {
        s = Prepara(conjuntos[conjunto], ac);
        const auto d = Dimensiona(s, peca, k);
        const double face1 = s.MomentoPositivo ? d.AsTracionada : d.AsComprimida;
        const double face2 = s.MomentoPositivo ? d.AsComprimida : d.AsTracionada;
        if (conjunto == 0) {
            r.TipoSecao = g.TipoSecao;
            r.AreaConcreto = ac;
            r.H = g.H;
            r.B1 = g.B1;
            r.Zona = d.RegiaoDimensionamento;
            r.LinhaNeutra = d.LinhaNeutraRelativa * g.H * (s.MomentoPositivo ? 1 : -1);
        } else if (conjunto == 1) {
            r.As1Necessario = face1;
            r.As2Necessario = face2;
            if (estribosAposConjunto2) Estribos(s, ac, 0, r);
        } else {
            if (face1 > r.As1Necessario) r.As1Necessario = face1;
            if (face2 > r.As2Necessario) r.As2Necessario = face2;
        }
    }
    return s;
}

bool ProjetoPortico::Estribos(const Solicitacao& s, double ac, std::int16_t tipoPeca, ResultadoPeca& r) {
    const auto& c = ctx_.CalculoAtual;
    const auto e = DimensionarEstribos({tipoPeca, ac, s.NormalReduzida, s.CortanteCalculo, c.Cobrimento, c.Ferro1, c.Ferro2},
                                       ctx_.Forma.GeometriaSecao, estado_.ValoresMateriais);
    r.AsMinimo = e.AsMinimo;
    r.EspacamentoEstribos = e.EspacamentoEstribos;
    return e.SecaoInsuficiente;
}

void ProjetoPortico::AvisaCortante() {
    if (cortanteInsuficiente_.empty() || !ctx_.dialogos) return;
    std::string posicoes;
    for (double x : cortanteInsuficiente_) posicoes += (posicoes.empty() ? "" : "; ") + Formata(x / 100, "0.00");
    cortanteInsuficiente_.clear();
    ctx_.dialogos->Mostra({"Seção Insuficiente para a Cortante",
                           "As dimensões da seção não resiste a cortante\r\nPosições na viga (m): " + posicoes,
                           Icone::Critico, Botoes::Ok, 1});
}

void ProjetoPortico::Adota(ResultadoPeca& r) {
    r.As1 = r.AsMinimo > r.As1Necessario ? r.AsMinimo : r.As1Necessario;
    r.As2 = r.AsMinimo > r.As2Necessario ? r.AsMinimo : r.As2Necessario;
}

void ProjetoPortico::Executa() {
    auto& c = ctx_.CalculoAtual;
    auto& forma = ctx_.Forma;
    LeMisula();
    estado_.ExtensaoMisula = misula_.Extensao;
    MarcaUltimoCalculo();
    estado_.ValoresMateriais = LerMateriais(ctx_);
    ctx_.Calculo.Fyk = estado_.ValoresMateriais.Fyk;

    const std::string pasta = ctx_.PastaDados();
    const auto resumo = lidos_ ? lidos_->Resumo : LeArquivoNecessario<RegistroResumo>(pasta, ArquivoResumo);
    // From here the old gal_calculo.dad is gone: the file holds the stations designed, also when the
    // run stops on the way.
    std::remove((pasta + ArquivoCalculo).c_str());
    arquivoApagado_ = true;
    const auto esforcos = lidos_ ? lidos_->Esforcos : LeArquivoNecessario<RegistroEsforcos>(pasta, ArquivoEsforcos);

    const double dx = PassoEstacaoVigaCm(c.Vao);
    const double cosseno = std::cos(forma.AnguloInclinacao);
    const double dy = c.PeDireito * 100 / 38;

    for (int k = 0; k < NumeroEstacoes; ++k) {
        const double xv = DivideVerificado(k * dx, cosseno);
        const double yp = k * dy;
        const auto estacao = static_cast<std::size_t>(k);
        if (esforcos.size() <= estacao || resumo.size() <= estacao)
            throw ErroExecucao(NumeroErro::ArquivoNaoEncontradoSo,
                               std::string("arquivo ") + (esforcos.size() <= estacao ? ArquivoEsforcos : ArquivoResumo) +
                                   " sem o registro da estação " + std::to_string(k));
        const auto& es = esforcos[k];
        const auto& re = resumo[k];
        RegistroCalculo registro;

        forma.CodigoPecaAtual = c.CodigoPilar;
        forma.TipoPecaAtual = 0;
        Secao(yp, 0);
        double ac = AreaSecao(ctx_, forma.GeometriaSecao.TipoSecao);
        ProjetaConjuntos({Esforco{es.CortantePilar, es.NormalPilar, es.MomentoPilar},
                          Esforco{re.CortantePilar, re.NormalMaxPilar, re.MomentoMaxPilar},
                          Esforco{re.CortantePilar, re.NormalMinPilar, re.MomentoMinPilar}},
                         ac, registro.Pilar, "do pilar", k, true);
        Adota(registro.Pilar);

        forma.CodigoPecaAtual = c.CodigoViga;
        forma.TipoPecaAtual = 1;
        const bool naMisula = misula_.Extensao != 0 && !(misula_.Extensao < xv);
        if (!naMisula) {
            Secao(xv, 1);
            ac = AreaSecao(ctx_, forma.GeometriaSecao.TipoSecao);
        } else {
            // In the haunch zone the flexure is designed on the mean section of the haunch.
            forma.GeometriaSecao = misula_.SecaoMedia;
            ac = misula_.AreaMedia;
        }
        const auto s = ProjetaConjuntos({Esforco{es.CortanteViga, es.NormalViga, es.MomentoViga},
                                         Esforco{re.CortanteViga, re.NormalMaxViga, re.MomentoMaxViga},
                                         Esforco{re.CortanteViga, re.NormalMinViga, re.MomentoMinViga}},
                                        ac, registro.Viga, "da viga", k, false);
        if (naMisula) {
            // The stirrups take the section at the station's own position; station 0 of a haunched
            // rafter lies where its first segment beyond 0 ends.
            double posicao = xv;
            if (xv == 0 && (c.ModeloViga == "V002" || c.ModeloViga == "V003")) {
                const double fim = FimPrimeiroSegmentoPositivo(ctx_, c.CodigoViga);
                if (fim > 0) posicao = fim;
            }
            Secao(posicao, 1);
            ac = AreaSecao(ctx_, forma.GeometriaSecao.TipoSecao);
        }
        if (Estribos(s, ac, 1, registro.Viga)) cortanteInsuficiente_.push_back(xv);
        Adota(registro.Viga);

        VerificaEstacaoProjetada(registro, k);
        registros_.push_back(registro);
    }
    GravaCalculo();
}

void ProjetoPortico::GravaCalculo() const {
    if (arquivoApagado_) GravaArquivo(ctx_.PastaDados() + ArquivoCalculo, registros_);
}

} // namespace

bool DimensionarPortico(Programa& ctx, EstadoProjeto& estado, const EsforcosProjeto* lidos) {
    ProjetoPortico projeto(ctx, estado, lidos);
    try {
        projeto.Executa();
        projeto.AvisaCortante();
        return true;
    } catch (const FalhaJaMostrada&) {
        IgnoraFalha([&] { projeto.GravaCalculo(); });
        projeto.AvisaCortante();
        return false;
    } catch (const std::exception& e) {
        // A disk that refused a file of the run is no failed design: its caller says what the disk did.
        if (EhErroDisco(e)) throw;
        IgnoraFalha([&] { projeto.GravaCalculo(); });
        projeto.AvisaCortante();
        const auto* erro = dynamic_cast<const ErroExecucao*>(&e);
        // A file another program held past the wait fails no design: the window says it plainly.
        if (erro && EhAcaoDeOutroPrograma(*erro)) throw;
        if (ctx.dialogos)
            ctx.dialogos->Mostra({TituloPrograma, "Deu erro " + (erro ? erro->Descricao : std::string(e.what())),
                                  Icone::Nenhum, Botoes::Ok, 1});
        return false;
    }
}

bool DimensionarPortico(Programa& ctx) {
    EstadoProjeto estado;
    return DimensionarPortico(ctx, estado);
}

bool RefazProjeto(Programa& ctx, const EsforcosProjeto& esforcos) {
    EstadoProjeto estado;
    const bool projetado = DimensionarPortico(ctx, estado, &esforcos);
    // The layout of the old gauges does not survive a design that failed.
    if (!projetado) std::remove((ctx.PastaDados() + ArquivoArmadura).c_str());
    std::vector<BarraArmadura> barras;
    const bool ok = projetado && DetalharArmadura(ctx, estado.ValoresMateriais, barras);
    ctx.CalculoEfetuado = ParaBooleano16(ok);
    if (!ok) IgnoraFalha([&] { DescartaResultados(ctx); });
    return ok;
}

ResultadoLido<EsforcosProjeto> EsforcosParaRefazer(const LeituraResultados& leitura) {
    if (const auto falta = leitura.Falta({ArquivoEsforcos, ArquivoResumo, ArquivoCalculo, ArquivoArmadura}))
        return *falta;
    auto esforcos = LeResultadoLido<RegistroEsforcos>(leitura, ArquivoEsforcos);
    if (!esforcos) return esforcos.Motivo();
    auto resumo = LeResultadoLido<RegistroResumo>(leitura, ArquivoResumo);
    if (!resumo) return resumo.Motivo();
    return EsforcosProjeto{*esforcos, *resumo};
}

EtapasProjeto EtapasDoProjeto() {
    // The layout takes the materials the design run of the same calculation has just read.
    auto estado = std::make_shared<std::optional<EstadoProjeto>>();
    return {[estado](Programa& ctx) {
                estado->emplace();
                const bool ok = DimensionarPortico(ctx, **estado);
                if (!ok) estado->reset();
                return ok;
            },
            [estado](Programa& ctx) {
                std::vector<BarraArmadura> barras;
                if (!estado->has_value()) return DetalharArmadura(ctx);
                const bool ok = DetalharArmadura(ctx, (*estado)->ValoresMateriais, barras);
                estado->reset();
                return ok;
            }};
}

} // namespace vendrix
