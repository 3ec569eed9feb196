#include "drawings/frame/folha_portico.h"

#include "base/contexto.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "cad/estilos_desenho.h"
#include "cadengine/cad_api.h"
#include "data/arquivos_resultado.h"
#include "data/campos.h"
#include "data/leitura_secao.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "drawings/formwork/contexto_desenho_forma.h"
#include "drawings/formwork/forma_pilar.h"
#include "drawings/formwork/forma_viga.h"
#include "drawings/formwork/forma_viga_v002.h"
#include "drawings/formwork/forma_viga_v003.h"
#include "engine/analise_portico.h"
#include "engine/estado_flecha.h"
#include "engine/estado_tirante.h"
#include "engine/registros_resultado.h"

#include <optional>
#include <string>

namespace vendrix {

namespace {

std::string CodigoAtual(const Programa& ctx) { return CodigoModelo(ctx.Forma.ModeloAtual); }

// The form-work of that name becomes the current piece; when there is none the box says so and the
// current piece stays as it was.
bool CarregaPeca(Programa& ctx, std::int16_t tipoPeca, const std::string& nome, const char* naoEncontrado) {
    auto rs = FormaPorNome(ctx, tipoPeca, nome);
    if (!rs) {
        if (ctx.dialogos) ctx.dialogos->Mostra({TituloPrograma, naoEncontrado, Icone::Nenhum, Botoes::Ok, 1});
        return false;
    }
    auto& f = ctx.Forma;
    f.TipoSecaoPeca = CampoInteiro16(*rs, "TipoSecao");
    ctx.Desenho.Forma.EspacamentoPeca = CampoDuplo(*rs, "Espacamento");
    ctx.Desenho.Forma.NervuraPeca = CampoDuplo(*rs, "Nervura");
    LeMedidas(*rs, f.MedidasPeca);
    f.CodigoPecaAtual = CampoInteiro32(*rs, "CodigoPeca");
    f.TipoPecaAtual = CampoInteiro16(*rs, "TipoPeca");
    f.ModeloAtual = ModeloDaLinha(*rs);
    return true;
}

// The depth of the beam at its support, for the column's head: the H of the beam's reference section.
double AlturaVigaNoApoio(Programa& ctx) {
    auto& f = ctx.Forma;
    if (auto rs = FormaPorNome(ctx, 1, ctx.CalculoAtual.NomeViga)) {
        f.CodigoPecaAtual = CampoInteiro32(*rs, "CodigoPeca");
        f.ModeloAtual = ModeloDaLinha(*rs);
        f.OpcaoTopoPilar = ParaBooleano16(CodigoAtual(ctx) == "V002");
    }
    const std::string m = CodigoAtual(ctx);
    const int n = m == "V001" ? 2 : m == "V002" ? 4 : m == "V003" ? 3 : 0;
    if (n == 0) return 0;
    const auto s = LeAlturaLarguraSecao(ctx, f.CodigoPecaAtual, n);
    return s ? s->H : 0;
}

bool DesenhaColuna(Programa& ctx) {
    auto& f = ctx.Forma;
    const auto& C = ctx.CalculoAtual;
    const double alturaViga = AlturaVigaNoApoio(ctx);
    CarregaPeca(ctx, 0, C.NomePilar, "Nome do Pilar não encontrado");
    if (CodigoAtual(ctx) != "P001") return false;
    if (const auto s = LeAlturaLarguraSecao(ctx, f.CodigoPecaAtual, 1)) {
        f.GeometriaSecao.H = s->H, f.GeometriaSecao.B1 = s->B1;
        f.DimensoesPeca.HReferencia = s->H, f.DimensoesPeca.B1Referencia = s->B1;
    }
    InserirPilarPortico(ctx, C.PeDireito * 100, C.Engastamento * 100, alturaViga);
    return true;
}

// The key sections of each beam model: the reference one (to GeometriaSecao as well, except for
// V002), the start and the end, and whether the start and end widths are read too.
struct SecoesModelo {
    const char* Codigo;
    int Referencia, Inicio, Fim;
    bool Larguras;
    void (*Insere)(Programa&, double);
};

const SecoesModelo ModelosViga[] = {
    {"V001", 2, 1, 7, true, InserirVigaV001},
    {"V002", 4, 1, 6, false, InserirVigaV002},
    {"V003", 3, 1, 8, true, InserirVigaV003},
};

bool DesenhaVigaPortico(Programa& ctx) {
    auto& f = ctx.Forma;
    auto& dim = f.DimensoesPeca;
    CarregaPeca(ctx, 1, ctx.CalculoAtual.NomeViga, "Nome da Viga não encontrado");
    const std::string m = CodigoAtual(ctx);
    for (const auto& modelo : ModelosViga) {
        if (m != modelo.Codigo) continue;
        if (!modelo.Insere) return false; // a model whose drawing the program lacks: no beam
        if (const auto s = LeAlturaLarguraSecao(ctx, f.CodigoPecaAtual, modelo.Referencia)) {
            if (modelo.Larguras) f.GeometriaSecao.H = s->H, f.GeometriaSecao.B1 = s->B1;
            dim.HReferencia = s->H, dim.B1Referencia = s->B1;
        }
        if (const auto s = LeAlturaLarguraSecao(ctx, f.CodigoPecaAtual, modelo.Inicio)) {
            dim.HInicio = s->H;
            if (modelo.Larguras) dim.B1Inicio = s->B1;
        }
        if (const auto s = LeAlturaLarguraSecao(ctx, f.CodigoPecaAtual, modelo.Fim)) {
            dim.HFim = s->H;
            if (modelo.Larguras) dim.B1Fim = s->B1;
        }
        modelo.Insere(ctx, ctx.CalculoAtual.Vao * 100);
        return true;
    }
    return false;
}

void Acrescenta(EstadoDesenho& d, CadHandle e) {
    ++d.QdeEntidades;
    if (d.EntidadesBloco.size() <= static_cast<std::size_t>(d.QdeEntidades))
        d.EntidadesBloco.resize(static_cast<std::size_t>(d.QdeEntidades) + 1, 0);
    d.EntidadesBloco[static_cast<std::size_t>(d.QdeEntidades)] = e;
}

void Cota(CadHandle h, int tipo, double x0, double y0, double x1, double y1, double x2, double y2) {
    CadAddDimPoint(0, x0, y0, 0);
    CadAddDimPoint(1, x1, y1, 0);
    CadAddDimPoint(2, x2, y2, 0);
    CadAddDim(h, tipo);
}

CadHandle Parede(CadHandle h, double x1, double y1, double x2, double y2, double largura) {
    CadClearVertices();
    CadAddVertex(x1, y1, 0);
    CadAddVertex(x2, y2, 0);
    const CadHandle e = CadAddPolyline(h, 0, 0);
    CadPlinePutWidth(e, largura);
    CadEntityPutColor(e, 7);
    return e;
}

void LinhasECotas(Programa& ctx) {
    auto& d = ctx.Desenho;
    const auto& C = ctx.CalculoAtual;
    const CadHandle h = d.DesenhoPrincipal;
    const bool duasAguas = C.Estrutura == 0 || C.Estrutura == 1;
    const double y0 = -C.PeDireito * 100, yB = -(C.PeDireito + C.Engastamento) * 100;

    const CadHandle chao = CadAddLine(h, -70, y0, 0, duasAguas ? C.Vao * 100 + 70 : C.Vao * 50, y0, 0);
    CadEntityPutColor(chao, 252);
    Acrescenta(d, chao);
    if (C.Estrutura == 0)
        Acrescenta(d, Parede(h, d.PontoTiranteX, d.PontoTiranteY, C.Vao * 100 - d.PontoTiranteX, d.PontoTiranteY,
                             C.TiranteBitola / 10));

    const CadHandle estilo = CadSetCurDimStyleByName(h, "Elemento");
    CadDimStylePutTextHeight(estilo, 9.0);
    CadDimStylePutZeroSup(estilo, 1, 1);
    CadDimStylePutRound(estilo, 1.0);
    CadDimStylePutPrecision(estilo, 0, 0);
    CadDimStylePutTextPlace(estilo, 5);

    Cota(h, 2, 0, 0, 0, y0, -20, 0);
    Cota(h, 2, 0, y0, 0, yB, -20, 0);
    Cota(h, 2, 0, 0, 0, yB, -40, 0);
    if (C.Estrutura == 2) Acrescenta(d, Parede(h, C.Vao * 50, CadGetExtentTop(h), C.Vao * 50, y0, 2.0));
    if (duasAguas)
        Cota(h, 1, 0, yB, C.Vao * 100, yB, 0, yB - 20);
    else
        Cota(h, 1, 0, yB, C.Vao * 50, y0, 0, yB - 20);
}

void Texto(CadHandle h, const std::string& texto, double x, double y) { CadAddText(h, texto, x, y, 0); }

// The title block. Its result values come from one check of the files held until the last one is
// read: files that are not the calculation's, or not whole, count as none, and then no deflection,
// tie-rod force or safety factor is drawn (the force and the factor are cleared together). Returns
// whether there were results; without, `motivo` says why.
bool Legenda(Programa& ctx, MotivoSemResultados& motivo) {
    auto& calc = ctx.Calculo;
    const auto& C = ctx.CalculoAtual;
    const CadHandle h = ctx.Desenho.DesenhoPrincipal;
    const double y0 = -C.PeDireito * 100;
    std::optional<FlechaETirante> resultados;
    {
        const LeituraResultados leitura(ctx);
        const auto lidos = LeFlechaETirante(leitura, C.Estrutura, C.CodigoCalculo);
        if (lidos) resultados = *lidos;
        else motivo = lidos.Motivo();
    }
    calc.FlechaMaxima = resultados ? resultados->FlechaMaxima : 0;
    if (C.Estrutura == 0) {
        calc.ForcaTirante = resultados ? resultados->ForcaTirante : 0;
        calc.CoeficienteTirante = CoeficienteDoTirante(calc.ResistenciaTirante, calc.ForcaTirante);
    }

    DefinirCamada(6, h);
    CadSetTextHeight(h, 10.0);
    Texto(h, "Nome do Cliente: " + C.Nome, 100, y0 + 100);
    Texto(h, "Descrição Obra : " + C.Obra, 100, y0 + 80);
    Texto(h, "Data Cadastro  : " + C.Cadastro, 100, y0 + 60);
    Texto(h, "Fôrma Pilar: " + C.NomePilar, 100, y0 + 40);
    Texto(h, "Fôrma Viga : " + C.NomeViga, 100, y0 + 20);
    if (resultados) {
        // A deflection past the allowed one carries its mark in red, as a tie rod that fails does,
        // whether or not the run was told to go on. The mark is short: the tie rod's verdict stands
        // at x 450 on the same line.
        const double permissivel = FlechaPermissivel(C.Vao, C.Flecha);
        const bool excessiva = FlechaExcessiva(calc.FlechaMaxima, permissivel);
        // Set against the allowed one, the deflection shows as many decimals as tell the two apart.
        const auto [flecha, limite] = TextosDoVeredito(calc.FlechaMaxima, permissivel, "#.0");
        std::string texto = "Deformação Máxima : " + (excessiva ? flecha : Formata(calc.FlechaMaxima, "#.0")) + " cm.";
        if (excessiva) {
            DefinirCamada(7, h);
            texto += " > " + limite + " cm!!";
        }
        Texto(h, texto, 100, y0 - 60);
        if (excessiva) DefinirCamada(6, h);
    }
    Texto(h, "Comprimento da Viga: " + Formata(ctx.Desenho.ComprimentoVigaDesenho, "#") + " cm.", 450, y0 + 20);
    if (C.Estrutura != 0) return resultados.has_value();

    Texto(h, "Qde. Tirantes : " + TextoNumero(C.TiranteQde), 100, y0 - 20);
    Texto(h, "Bitola Tirante: : " + TextoNumero(C.TiranteBitola) + " mm", 100, y0 - 40);
    // Written whole, a force of none included: the line never goes without its number.
    if (resultados) Texto(h, "Força no Tirante  : " + TextoInteiro(calc.ForcaTirante) + " Kgf", 450, y0 - 20);
    Texto(h, "Resist. do Tirante: " + Formata(calc.ResistenciaTirante, "#") + " Kgf", 450, y0 - 40);
    if (!resultados) return false;

    // A tie rod without force or pushed has no safety factor to show: its line says which it is.
    const auto estado = AvaliaTirante(calc.ForcaTirante, calc.ResistenciaTirante, C.GamaF);
    if (estado == EstadoTirante::NaoSolicitado) {
        Texto(h, "Tirante não solicitado", 450, y0 - 60);
        return true;
    }
    if (estado == EstadoTirante::Comprimido) {
        DefinirCamada(7, h);
        Texto(h, "Tirante COMPRIMIDO!! Verifique!", 450, y0 - 60);
        return true;
    }
    const double c = calc.CoeficienteTirante;
    // Set against the minimum and the breaking bound, the coefficient shows as many decimals as
    // tell it from them.
    const auto [coeficiente, minimo] = TextosDoCoeficiente(c, C.GamaF, "#.00", "");
    std::string cauda;
    if (c < CoeficienteDeRuptura) {
        DefinirCamada(7, h);
        cauda = "  (Tirante ROMPE!! Verifique!)";
    } else if (c <= C.GamaF) {
        DefinirCamada(9, h);
        cauda = " Abaixo do coef. estipulado: " + minimo;
    } else {
        cauda = " > " + minimo;
    }
    Texto(h, "Coef. Segurança: " + coeficiente + cauda, 450, y0 - 60);
    return true;
}

} // namespace

void InserirPilarPortico(Programa& ctx, double PeDireito, double Engaste, double AlturaViga) {
    auto& f = ctx.Forma;
    auto& d = ctx.Desenho;
    ContextoDesenhoForma c(ctx, nullptr);
    c.IniciaEsboco();
    d.ComprimentoForma = f.MedidasPeca[7] + f.MedidasPeca[8];
    c.Inclinacao(GrausParaRadianos(f.MedidasPeca[4]));
    LerSecao(ctx, 1);
    d.CriarBlocos = Verdadeiro;
    d.PilarComCortes = Falso;
    DesenhaPilar(c, PeDireito, Engaste, AlturaViga);
    d.EntidadeCad = CadAddInsBlock(c.Desenho, d.BlocoPilar, 0, 0, 0, 1.0, 0.0);
}

namespace {

// V001 and V003 are inserted alike; they differ in the section that sets the depth and the sketch drawn.
void InserirVigaUmaAgua(Programa& ctx, double Vao, std::int16_t secao, void (*desenha)(ContextoDesenhoForma&, double)) {
    auto& f = ctx.Forma;
    auto& d = ctx.Desenho;
    ContextoDesenhoForma c(ctx, nullptr);
    c.Camada(1);
    const auto& M = f.MedidasPeca;
    d.ComprimentoForma = M[2] + M[3] + M[4];
    c.Inclinacao(GrausParaRadianos(M[7]));
    d.AnguloSecundario = GrausParaRadianos(M[6]);
    LerSecao(ctx, secao);
    d.CriarBlocos = Verdadeiro;
    desenha(c, Vao / 2);
    d.EntidadeCad = CadAddInsBlock(c.Desenho, d.BlocoViga, 0, 0, 0, 1.0, f.AnguloInclinacao);
}

} // namespace

void InserirVigaV001(Programa& ctx, double Vao) { InserirVigaUmaAgua(ctx, Vao, 2, DesenhaViga); }

void InserirVigaV003(Programa& ctx, double Vao) { InserirVigaUmaAgua(ctx, Vao, 3, DesenhaVigaV003); }

void InserirVigaV002(Programa& ctx, double Vao) {
    auto& f = ctx.Forma;
    auto& d = ctx.Desenho;
    ContextoDesenhoForma c(ctx, nullptr);
    c.Camada(1);
    c.Inclinacao(GrausParaRadianos(f.MedidasPeca[5]));
    d.CriarBlocos = Verdadeiro;
    DesenhaVigaV002(c, Vao / 2);
    d.EntidadeCad = CadAddInsBlock(c.Desenho, d.BlocoViga, 0, 0, 0, 1.0, f.AnguloInclinacao);
}

void DesenharPortico(Programa& ctx) {
    auto& d = ctx.Desenho;
    const auto& C = ctx.CalculoAtual;
    const CadHandle h = d.DesenhoPrincipal;
    ctx.Forma.MedidasPeca.assign(19, 0.0);
    // The form-work drawings give the calculation and the current slope back as they end; the
    // beam's own slope is their copy.
    const bool pilar = DesenhaColuna(ctx);
    const bool viga = DesenhaVigaPortico(ctx);
    const double inclinacaoViga = d.InclinacaoDesenho;

    CadRegen(h);
    CadUpdate(h);
    if (C.Estrutura == 0 || C.Estrutura == 1) {
        // The half frame turned over the vertical through the ridge becomes the right half; the left
        // half is inserted again.
        const double xr = CadGetExtentRight(h);
        CadSelClear(h);
        CadSelectByDist(h, 0, 0, 0, 200.0, 1, 1);
        CadSelMirror(h, xr, 0, 0, xr, -100.0, 0);
        if (pilar) d.EntidadeCad = CadAddInsBlock(h, d.BlocoPilar, 0, 0, 0, 1.0, 0.0);
        if (viga) d.EntidadeCad = CadAddInsBlock(h, d.BlocoViga, 0, 0, 0, 1.0, inclinacaoViga);
        // The turned half is not left selected: the sheet would show it highlighted.
        CadSelClear(h);
    }
    LinhasECotas(ctx);
    MotivoSemResultados motivo{};
    const bool resultados = Legenda(ctx, motivo);

    CadRegen(h);
    CadUpdate(h);
    CadExecute(h, d.JanelaDesenho, 102);
    // Said as the tables say it, once the sheet stands behind the message.
    if (!resultados) AvisaSemResultados(ctx, motivo);
}

} // namespace vendrix
