#include "drawings/reinforcement/contexto_armadura.h"

#include "cad/estilos_desenho.h"
#include "data/arquivos_resultado.h"
#include "data/programa.h"
#include "drawings/reinforcement/resultados_armadura.h"
#include "drawings/reinforcement/textos_armadura.h"

namespace vendrix {

ContextoArmadura::ContextoArmadura(Programa& programa, CadHandle desenho, CadHandle janela)
    : ctx(programa), c(programa.CalculoAtual), Desenho(desenho), Janela(janela) {}

void ContextoArmadura::Bitolas() {
    DiametroPrincipal = c.Ferro1 / 10;
    DiametroSecundario = c.Ferro2 != 0 ? c.Ferro2 / 10 : c.Ferro1 / 10;
    BitolaSecundaria = c.Ferro2 != 0 ? c.Ferro2 : c.Ferro1;
}

void ContextoArmadura::LeResultados(std::int16_t peca) {
    const LeituraResultados leitura(ctx);
    const auto calculo = LeCalculoArmadura(leitura);
    Trechos = TrechosDaPeca(LeRegistrosArmadura(leitura), peca, ctx);
    Espacamentos.clear();
    for (const auto& r : calculo)
        Espacamentos.push_back(peca == 0 ? r.Pilar.EspacamentoEstribos : r.Viga.EspacamentoEstribos);
}

void ContextoArmadura::Inicia() {
    CadPurge(Desenho, 0);
    CriarEstilosDesenho(ctx, Desenho);
    Camada(1);
}

void ContextoArmadura::Conclui() {
    CadRegen(Desenho);
    CadUpdate(Desenho);
    CadExecute(Desenho, Janela, 102);
}

namespace {

CadHandle PolilinhaCad(CadHandle desenho, const Polilinha& p, bool fechada) {
    CadClearVertices();
    for (auto v : p) CadAddVertex(v.X, v.Y, 0);
    return CadAddPolyline(desenho, 0, fechada ? 1 : 0);
}

} // namespace

CadHandle ContextoArmadura::Contorno(const Polilinha& p, bool fechada) {
    CadHandle e = PolilinhaCad(Desenho, p, fechada);
    CadEntityPutColor(e, 7);
    return e;
}

CadHandle ContextoArmadura::Barra(const Polilinha& p, bool fechada, double largura, std::int32_t tipo, double bitola) {
    CadHandle e = PolilinhaCad(Desenho, p, fechada);
    CadPlinePutWidth(e, largura);
    CadEntityPutUserData(e, tipo);
    CadEntityPutColor(e, CorBitola(bitola));
    return e;
}

CadHandle ContextoArmadura::Cota(int tipo, Ponto p0, Ponto p1, Ponto p2) {
    CadAddDimPoint(0, p0.X, p0.Y, 0);
    CadAddDimPoint(1, p1.X, p1.Y, 0);
    CadAddDimPoint(2, p2.X, p2.Y, 0);
    return CadAddDim(Desenho, tipo);
}

CadHandle ContextoArmadura::Texto(const std::string& texto, Ponto p) { return CadAddText(Desenho, texto, p.X, p.Y, 0); }

void ContextoArmadura::Quantidades(std::int16_t peca, Ponto volume) {
    const auto& f = ctx.Forma;
    const double peso = peca == 0 ? f.ComprimentoPilar * f.PesoMetroPilar : f.ComprimentoViga * f.PesoMetroViga;
    Texto("Volume " + TextoCStrInt(peso / 2.5) + " litros.", volume);
    Texto("Peso " + TextoCStrInt(peso) + " kg.", {volume.X, volume.Y - 10});
}

std::string ContextoArmadura::TextoEstribos(double espacamento) const {
    return "ø " + TextoCStr(c.Estribo) + " mm à cada " + TextoCStr(espacamento) + " cm";
}

void ContextoArmadura::Camada(int papel) { DefinirCamada(static_cast<std::int16_t>(papel), Desenho); }

CadHandle ContextoArmadura::EstiloCota(const std::string& nome) { return CadSetCurDimStyleByName(Desenho, nome); }

void ContextoArmadura::AjustaEstiloElemento() {
    CadHandle estilo = EstiloCota("Elemento");
    CadDimStylePutTextHeight(estilo, 4.0);
    CadDimStylePutZeroSup(estilo, 1, 1);
    CadDimStylePutRound(estilo, 1.0);
    CadDimStylePutPrecision(estilo, 0, 0);
    CadDimStylePutTextPlace(estilo, 6);
}

void ContextoArmadura::ZonasEstribo(const std::vector<ZonaEstribo>& zonas, double inicio, double fim, double y) {
    Camada(4);
    CadAddLine(Desenho, inicio - 5, y, 0, fim + 5, y, 0);
    double x = inicio;
    CadAddLine(Desenho, x, y + 5, 0, x, y - 5, 0);
    for (const auto& z : zonas) {
        x += z.Comprimento;
        CadAddLine(Desenho, x, y + 5, 0, x, y - 5, 0);
    }
    Camada(1);
    CadSetTextHeight(Desenho, 5.0);
    CadSetTextAlign(Desenho, 4);
    for (const auto& z : zonas) {
        Texto(TextoEstribos(z.Espacamento), {z.Centro, y + 5});
        Texto(TextoUmaDecimal(z.Comprimento), {z.Centro, y - 5});
    }
}

} // namespace vendrix
