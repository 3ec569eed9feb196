// The one collection of tools of the main window: every menu entry and toolbar button, addressed by
// its identifier ("ID_Gravar"), with its caption, kind, option group and status-bar description, the
// bands and menus it stands on, and its two flags (A: enabled, B: visible).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace vendrix::shell {

enum class TipoFerramenta { Botao, DoisEstados, Menu };

struct DefinicaoFerramenta {
    const char* Id;
    const char* Legenda;
    TipoFerramenta Tipo;
    const char* Grupo;     // option group of a two-state tool, or nullptr
    const char* Descricao; // status-bar text, or nullptr
};

// Every tool, in the order of the tool tables.
const std::vector<DefinicaoFerramenta>& TabelaFerramentas();

// The rows of tools of the toolbars Barra0..Barra4 and of each menu; "-" stands for a separator.
const std::vector<QStringList>& BandasBarras();
// The menus of the menu bar, in order.
const QStringList& MenusDaBarra();
// The entries of a menu tool (empty for a tool that is not a menu).
QStringList EntradasMenu(const QString& id);

// The status-bar description of a tool, looked up exactly; empty when it has none.
QString DescricaoFerramenta(const QString& id);

class RegistroFerramentas : public QObject {
    Q_OBJECT
public:
    explicit RegistroFerramentas(QObject* pai = nullptr);
    ~RegistroFerramentas() override;

    // Look-up ignoring letter case, as the tool flags are set; nullptr when there is no such tool.
    QAction* Ferramenta(const QString& id) const;
    QMenu* Menu(const QString& id) const;
    // The exact identifier of a tool, as stored.
    QString IdDe(const QAction* acao) const;
    const DefinicaoFerramenta* Definicao(const QString& id) const;

    // Flag A (enabled) and flag B (visible). A tool with no command behind it stays greyed whatever
    // flag A says; the flag keeps the program's value.
    void DefineFlagA(const QString& id, bool valor);
    void DefineFlagB(const QString& id, bool valor);
    bool FlagA(const QString& id) const;
    bool FlagB(const QString& id) const;
    void DefineDisponivel(const QString& id, bool disponivel);
    bool Disponivel(const QString& id) const;

    // Pressed state of a two-state tool (1 pressed, 0 released), without running its command.
    int Estado(const QString& id) const;
    void DefineEstadoSilencioso(const QString& id, bool pressionado);

    QStringList Ids() const;

signals:
    // A click on a tool (also a click that opens one of the menu bar's menus).
    void Clicada(const QString& id);
    // The pointer over a tool.
    void Apontada(const QString& id);

private:
    struct Ferramenta_ {
        const DefinicaoFerramenta* def = nullptr;
        QAction* acao = nullptr;
        QMenu* menu = nullptr;
        bool flagA = true;
        bool flagB = true;
        bool disponivel = true;
    };
    const Ferramenta_* Acha(const QString& id) const;
    Ferramenta_* Acha(const QString& id);
    void Aplica(Ferramenta_& f);

    std::vector<Ferramenta_> ferramentas_;
    QHash<QString, int> porIdMinusculo_;
    QHash<QString, QActionGroup*> grupos_;
    std::vector<QMenu*> menus_;
};

} // namespace vendrix::shell
