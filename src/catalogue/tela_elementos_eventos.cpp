// The form-work editor's answer to the events of its two drawings: a click on the sketch's outline
// probes the section at that point, a click on a section-cut mark names that section, the cursor
// position goes to the status bar and F1 to the help of the piece type, owned by the main window.
#include "catalogue/tela_elementos.h"

#include "cad/eventos_desenho.h"
#include "cad/sonda_secao.h"
#include "data/programa.h"
#include "drawings/formwork/contexto_desenho_forma.h"
#include "drawings/formwork/figura_secao.h"

namespace vendrix {

void TelaElementos::RegistraEventos() {
    auto& d = ctx_.Desenho;
    EditorSecoes editor;
    editor.Tela = this;
    editor.LimparTextosSecao = [this] { LimparTextosSecao(); };
    editor.DesenhaSecao = [this](std::int16_t tipo) {
        ContextoDesenhoForma c(ctx_, ctx_.Desenho.DesenhoSecao, ctx_.Desenho.JanelaSecao, this);
        DesenhaFiguraSecao(c, tipo, true);
    };
    editor.MostraCoordenadas = [this](const std::string& texto) { ambiente_->MostraCoordenadas(texto); };
    editor.MostraAjuda = [this](int topico) { ambiente_->MostraAjuda(topico); };
    // One set for both drawings: a click in the section figure only selects that drawing.
    const ManipuladoresDesenho m = ManipuladoresElementos(ctx_, std::move(editor));
    RoteadorDoPrograma().Registra(d.DesenhoPrincipal, m);
    RoteadorDoPrograma().Registra(d.DesenhoSecao, m);
}

} // namespace vendrix
