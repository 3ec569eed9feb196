// The catalogue editors' requests, answered by the main window.
#pragma once

#include "catalogue/ambiente_catalogo.h"

#include <QObject>
#include <QPointer>

namespace vendrix::shell {
class Principal;
}

namespace vendrix {

class AmbientePrincipalCatalogo : public QObject, public AmbienteCatalogo {
public:
    AmbientePrincipalCatalogo(shell::Principal& principal, TelaCargas* cargas, QObject* pai);
    void DefineTela(QWidget* tela) { tela_ = tela; }
    void VerBarra(int barra) override;
    void MostraStatus(const std::string& texto) override;
    void MostraMenuContexto(const std::string& id) override;
    void MostraAjuda(int contexto) override;
    void DefineTitulo(const std::string& titulo) override;
    void MostraCoordenadas(const std::string& texto) override;
    void DefineContador(const std::string& texto) override;
    void DesligaFerramentas() override;
    TelaCargas* TelaCalculo() override;
    QRect AreaCliente() override;
    bool Ferramenta(const std::string& id) override;
    void SoltaFerramenta(const std::string& id) override;
    void CancelaEdicao() override;
    void DesenhoEmFrente() override;
    void Comando(ContextoBase& ctx, const char* rotina, const std::function<void()>& clique) override;

private:
    shell::Principal& principal_;
    QPointer<TelaCargas> cargas_; // the screens go one by one when the window closes
    QWidget* tela_ = nullptr;
};

} // namespace vendrix
