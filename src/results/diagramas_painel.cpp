#include "results/diagramas_painel.h"

#include "data/programa.h"
#include "drawings/frame/mostra_diagrama.h"
#include "results/capa.h"

#include <QLabel>
#include <QPointer>
#include <QSlider>

#include <memory>

namespace vendrix {

namespace {

// The panel's scale controls as the diagrams see them.
class ControlesCapa : public ControlesEscala {
public:
    explicit ControlesCapa(Capa& capa) : capa_(&capa) {}
    void MostraAmplitude(bool visivel) override {
        if (capa_) capa_->MostraAmplitude(visivel);
    }
    // The label's own setting, shown or not, whether or not the panel itself is on screen.
    bool AmplitudeVisivel() const override { return capa_ && capa_->Veloz && !capa_->Veloz->isHidden(); }
    void DefineEscalaTudo(int maximo, int posicao) override {
        if (capa_) capa_->DefineEscala(maximo, posicao);
    }
    void AtualizaEscalaTudo() override {
        if (capa_ && capa_->EscalaTudo) capa_->EscalaTudo->update();
    }
    void DefineEscalo(const std::string& texto) override {
        if (capa_ && capa_->Escalo) capa_->Escalo->setText(QString::fromStdString(texto));
    }

private:
    QPointer<Capa> capa_;
};

} // namespace

void LigaDiagramas(Capa& capa, Programa& ctx) {
    auto controles = std::make_shared<ControlesCapa>(capa);
    capa.Rotinas.MostraDiagrama = [controles, &ctx] { MostraDiagrama(ctx, *controles); };
}

} // namespace vendrix
