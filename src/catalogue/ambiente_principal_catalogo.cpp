#include "catalogue/ambiente_principal_catalogo.h"

#include "base/numeros.h"
#include "input/tela_cargas.h"
#include "shell/estado_shell.h"
#include "shell/principal.h"

#include <QMdiArea>

namespace vendrix {

AmbientePrincipalCatalogo::AmbientePrincipalCatalogo(shell::Principal& principal, TelaCargas* cargas, QObject* pai)
    : QObject(pai), principal_(principal), cargas_(cargas) {}

void AmbientePrincipalCatalogo::VerBarra(int barra) { principal_.VerBarra(barra); }
void AmbientePrincipalCatalogo::MostraStatus(const std::string& texto) {
    principal_.MostraStatus(QString::fromStdString(texto));
}
void AmbientePrincipalCatalogo::MostraMenuContexto(const std::string& id) {
    principal_.MostraMenuFlutuante(QString::fromStdString(id), tela_);
}
void AmbientePrincipalCatalogo::MostraAjuda(int contexto) { principal_.MostraAjuda(contexto); }
void AmbientePrincipalCatalogo::DefineTitulo(const std::string& titulo) {
    principal_.setWindowTitle(QString::fromStdString(titulo));
}
void AmbientePrincipalCatalogo::MostraCoordenadas(const std::string& texto) {
    principal_.DefineTextoPainel(2, QString::fromStdString(texto));
}
void AmbientePrincipalCatalogo::DefineContador(const std::string& texto) {
    principal_.DefineTextoPainel(3, QString::fromStdString(texto));
}
void AmbientePrincipalCatalogo::DesligaFerramentas() {
    auto& f = principal_.Ferramentas();
    f.DefineFlagA(QStringLiteral("ID_Imprimir"), false);
    f.DefineFlagB(QStringLiteral("ID_Rotacao"), false);
    f.DefineFlagB(QStringLiteral("ID_PilarInteiro"), false);
}
TelaCargas* AmbientePrincipalCatalogo::TelaCalculo() {
    return EhVerdadeiro(principal_.Estado().TelaCalculo) ? cargas_ : nullptr;
}
QRect AmbientePrincipalCatalogo::AreaCliente() { return {QPoint(0, 0), principal_.Area()->viewport()->size()}; }
bool AmbientePrincipalCatalogo::Ferramenta(const std::string& id) {
    return principal_.Ferramentas().Estado(QString::fromStdString(id)) != 0;
}
void AmbientePrincipalCatalogo::SoltaFerramenta(const std::string& id) {
    principal_.Ferramentas().DefineEstadoSilencioso(QString::fromStdString(id), false);
}
void AmbientePrincipalCatalogo::CancelaEdicao() { principal_.Menu_ExecutaComando(QStringLiteral("ID_Cancelar")); }
void AmbientePrincipalCatalogo::Comando(ContextoBase&, const char* rotina, const std::function<void()>& clique) {
    principal_.Comandos().Roda(QString::fromUtf8(rotina), clique);
}
void AmbientePrincipalCatalogo::DesenhoEmFrente() {
    auto& e = principal_.Estado();
    e.MostrandoFolha = Falso;
    e.MostrandoTabela = Falso;
}

} // namespace vendrix
