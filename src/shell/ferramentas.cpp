#include "shell/ferramentas.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace vendrix::shell {

namespace {
constexpr auto B = TipoFerramenta::Botao;
constexpr auto E = TipoFerramenta::DoisEstados;
constexpr auto M = TipoFerramenta::Menu;
} // namespace

const std::vector<DefinicaoFerramenta>& TabelaFerramentas() {
    static const std::vector<DefinicaoFerramenta> tabela = {
        // Screens and records.
        {"ID_Dimensionamento", "Di&mensionamento do Pórtico", B, nullptr, "Cadastro de dimensionamento de pórticos"},
        {"ID_Dim_Portico", "&Dimensionamento do Pórtico", M, nullptr, nullptr},
        {"ID_FormasPilares", "Fôrmas de &Pilares", B, nullptr, "Cadastro de Pilares"},
        {"ID_FormaVigas", "Fôrmas &Vigas", B, nullptr, "Cadastro de Vigas"},
        {"ID_Bitolas", "&Bitolas de Aço", B, nullptr, "Cadastro de bitolas de aço"},
        {"ID_Inserir", "&Inserir", B, nullptr, "Para inserir um novo registro"},
        {"ID_Alterar", "&Alterar", B, nullptr, "Para alterar o registro corrente"},
        {"ID_Excluir", "&Excluir", B, nullptr, "Para excluir o registro corrente"},
        {"ID_Gravar", "&Gravar", B, nullptr, "Para salvar alterações do registro corrente"},
        {"ID_Cancelar", "&Cancelar", B, nullptr, "Para cancelar todas alterações do registro corrente"},
        {"ID_Retornar", "&Retornar", B, nullptr, "Para retornar o menu anterior"},
        {"ID_Sair", "&Sair", B, nullptr, "Para finalizar o programa"},
        // Help and program.
        {"ID_TopicosAjuda", "Tópicos da &Ajuda", B, nullptr, "Exibe a ajuda referente ao tópico"},
        {"ID_Conteudo", "&Conteúdo e Índice", B, nullptr, "Mostra o conteúdo da ajuda"},
        {"ID_Dicadodia", "Dicas do dia ...", B, nullptr, nullptr},
        {"ID_Oquee", "O que é isto?", B, nullptr, nullptr},
        {"ID_Oqueeisto", "&O que é isto?", B, nullptr, nullptr},
        {"ID_Opcoes", "&Opções do Usuário", B, nullptr, "Mostrar/Modificar opções do usuário"},
        {"ID_Checar", "Verificar &atualização ...", B, nullptr, "Para checar se tem uma versão atualizada"},
        {"ID_Enviar", "&Enviar um comentário", B, nullptr, "Envie um comentário sobre o programa"},
        {"ID_Sobre", "&Sobre o programa", B, nullptr, "Dados referentes ao autor do programa"},
        // Results and drawings.
        {"ID_CadastroDezavaza", "&Cadastro dos Pórtico", E, "Novo", nullptr},
        {"ID_Desenho", "&Desenho do Pórtico", E, "Novo", nullptr},
        {"ID_Esforco", "&Esforços no Pórtico", E, "Novo", nullptr},
        {"ID_Armadura", "&Armadura no Pórtico", E, "Novo", nullptr},
        {"ID_EsfNormal", "Esforço &Normal", E, "Esforcos", "Mostra o diagrama dos esforços normais na estrutura"},
        {"ID_EsfCortante", "Esforço &Cortante", E, "Esforcos", "Mostra o diagrama dos esforços cortantes na estrutura"},
        {"ID_EsfFletor", "Momento &Fletor", E, "Esforcos", "Mostra o diagrama dos momentos fletores na estrutura"},
        {"ID_EsfDeformacao", "&Deformação", E, "Esforcos",
         "Mostra as deformações na estrutura devido as cargas aplicadas"},
        {"ID_Carregamento", "Car&regamento", E, "Esforcos", "Mostra cargas atuantes no pórtico"},
        {"ID_EsfVento", "&Vento atuando", E, nullptr, "Se habilitado, haverá atuação da carga de vento na estrutura"},
        {"ID_EsforcoPilar", "Esforços &Pilar", E, "Calculando", "Mostra na tabela os esforços solicitantes no pilar"},
        {"ID_EsforcoViga", "Esforços &Viga", E, "Calculando", "Mostra na tabela os esforços solicitantes na viga"},
        {"ID_CalculoPilar", "Cálculo Pilar", E, "Calculando", "Mostra tabela de armadura no pilar"},
        {"ID_CalculoViga", "Cálculo Viga", E, "Calculando", "Mostra tabela de armadura na viga"},
        {"ID_MemoriaCalculo", "&Memória Cálculo", E, "Calculando", "Exibe a memória de cálculo da estrutura"},
        {"ID_ArmaduraPilar", "Armadura Pilar", E, "Calculando", "Mostra desenho da armadura do pilar"},
        {"ID_ArmaduraViga", "Armadura Viga", E, "Calculando", "Mostra desenho da armadura da viga"},
        {"ID_TabelaArmadura", "Tabela Armadura", E, "Calculando", nullptr},
        {"ID_Imprimir", "Im&primir", B, nullptr, "Imprimir documento"},
        {"ID_Salvarcomo", "&Salvar como ...", B, nullptr, "Salvar o dimensionamento"},
        {"ID_Rotacao", "R&otação", E, nullptr, nullptr},
        {"ID_PilarInteiro", "Pi&lar Inteiro", E, nullptr, nullptr},
        // Menus without a command of their own.
        {"ID_Arquivo", "&Arquivo", M, nullptr, nullptr},
        {"ID_Cadastro", "&Cadastro", M, nullptr, nullptr},
        {"ID_Ajuda", "Aj&uda", M, nullptr, nullptr},
        {"ID_EditarE", "Editar Escondido", M, nullptr, nullptr},
        {"ID_ArquivoE", "Arquivo Escondido", M, nullptr, nullptr},
        {"ID_Esforcos", "&Esforços no Pórtico", M, nullptr, nullptr},
        {"ID_FormatodoPórtico", "&Formato do Pórtico", M, nullptr, nullptr},
    };
    return tabela;
}

const std::vector<QStringList>& BandasBarras() {
    static const std::vector<QStringList> bandas = {
        {"ID_Dimensionamento", "-", "ID_FormasPilares", "ID_FormaVigas", "ID_Bitolas", "-", "ID_Sair"},
        {"ID_Retornar", "-", "ID_Inserir", "ID_Alterar", "ID_Excluir", "-", "ID_Rotacao", "ID_PilarInteiro"},
        {"ID_Gravar", "-", "ID_Cancelar"},
        {"ID_Retornar", "-", "ID_ArmaduraPilar", "ID_ArmaduraViga", "-", "ID_EsforcoPilar", "ID_EsforcoViga", "-",
         "ID_CalculoPilar", "ID_CalculoViga", "-", "ID_TabelaArmadura", "ID_MemoriaCalculo"},
        {"ID_Retornar", "-", "ID_EsfNormal", "ID_EsfCortante", "ID_EsfFletor", "ID_EsfDeformacao", "ID_Carregamento", "-",
         "ID_EsfVento"},
    };
    return bandas;
}

const QStringList& MenusDaBarra() {
    static const QStringList menus = {"ID_Arquivo", "ID_Cadastro", "ID_Dim_Portico", "ID_Ajuda"};
    return menus;
}

QStringList EntradasMenu(const QString& id) {
    static const QHash<QString, QStringList> entradas = {
        {"ID_Arquivo",
         {"ID_Gravar", "ID_Cancelar", "-", "ID_Opcoes", "-", "ID_Salvarcomo", "ID_Imprimir", "-", "ID_Retornar", "-",
          "ID_Sair"}},
        {"ID_Cadastro",
         {"ID_Dimensionamento", "-", "ID_FormasPilares", "ID_FormaVigas", "ID_Bitolas", "-", "ID_Inserir", "ID_Alterar",
          "ID_Excluir", "-", "ID_Rotacao", "ID_PilarInteiro"}},
        {"ID_Dim_Portico", {"ID_CadastroDezavaza", "ID_Desenho", "ID_Esforco", "ID_Armadura"}},
        {"ID_Ajuda",
         {"ID_TopicosAjuda", "ID_Conteudo", "ID_Dicadodia", "ID_Oquee", "-", "ID_Checar", "ID_Enviar", "-",
          "ID_Sobre"}},
        {"ID_EditarE", {"ID_Inserir", "ID_Alterar", "ID_Excluir"}},
        {"ID_ArquivoE", {"ID_Gravar", "ID_Cancelar"}},
        {"ID_Esforcos",
         {"ID_EsfNormal", "ID_EsfCortante", "ID_EsfFletor", "ID_EsfDeformacao", "ID_Carregamento", "-", "ID_EsfVento"}},
        {"ID_FormatodoPórtico", {}},
    };
    return entradas.value(id);
}

QString DescricaoFerramenta(const QString& id) {
    for (const auto& d : TabelaFerramentas())
        if (id == QString::fromUtf8(d.Id)) return d.Descricao ? QString::fromUtf8(d.Descricao) : QString();
    return {};
}

RegistroFerramentas::RegistroFerramentas(QObject* pai) : QObject(pai) {
    const auto& tabela = TabelaFerramentas();
    ferramentas_.resize(tabela.size());
    for (std::size_t i = 0; i < tabela.size(); ++i) {
        auto& f = ferramentas_[i];
        f.def = &tabela[i];
        const QString id = QString::fromUtf8(f.def->Id);
        const QString legenda = QString::fromUtf8(f.def->Legenda);
        if (f.def->Tipo == TipoFerramenta::Menu) {
            f.menu = new QMenu(legenda);
            f.menu->setObjectName(id);
            menus_.push_back(f.menu);
            f.acao = f.menu->menuAction();
        } else {
            f.acao = new QAction(legenda, this);
            if (f.def->Tipo == TipoFerramenta::DoisEstados) f.acao->setCheckable(true);
            if (f.def->Grupo) {
                auto*& grupo = grupos_[QString::fromUtf8(f.def->Grupo)];
                if (!grupo) {
                    grupo = new QActionGroup(this);
                    grupo->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
                }
                grupo->addAction(f.acao);
            }
            // Only the user's own activation is a click here; a change made by code reaches the
            // command through the main window, which calls it explicitly.
            connect(f.acao, &QAction::triggered, this, [this, id] { emit Clicada(id); });
        }
        f.acao->setObjectName(id);
        // "O que é isto?" over a tool tells what it does, as the status bar does on pointing at it.
        if (f.def->Descricao) f.acao->setWhatsThis(QString::fromUtf8(f.def->Descricao));
        connect(f.acao, &QAction::hovered, this, [this, id] { emit Apontada(id); });
        porIdMinusculo_.insert(id.toLower(), static_cast<int>(i));
    }
    for (auto& f : ferramentas_) {
        if (!f.menu) continue;
        for (const QString& entrada : EntradasMenu(QString::fromUtf8(f.def->Id))) {
            if (entrada == QLatin1String("-")) f.menu->addSeparator();
            else if (auto* a = Ferramenta(entrada)) f.menu->addAction(a);
        }
    }
}

RegistroFerramentas::~RegistroFerramentas() {
    // Menus are not children of this object; the deepest go first is not needed since a QMenu does
    // not own the menus it shows.
    for (auto* m : menus_) delete m;
}

const RegistroFerramentas::Ferramenta_* RegistroFerramentas::Acha(const QString& id) const {
    auto it = porIdMinusculo_.constFind(id.toLower());
    return it == porIdMinusculo_.cend() ? nullptr : &ferramentas_[static_cast<std::size_t>(*it)];
}

RegistroFerramentas::Ferramenta_* RegistroFerramentas::Acha(const QString& id) {
    return const_cast<Ferramenta_*>(static_cast<const RegistroFerramentas*>(this)->Acha(id));
}

QAction* RegistroFerramentas::Ferramenta(const QString& id) const {
    auto* f = Acha(id);
    return f ? f->acao : nullptr;
}

QMenu* RegistroFerramentas::Menu(const QString& id) const {
    auto* f = Acha(id);
    return f ? f->menu : nullptr;
}

QString RegistroFerramentas::IdDe(const QAction* acao) const {
    for (const auto& f : ferramentas_)
        if (f.acao == acao) return QString::fromUtf8(f.def->Id);
    return {};
}

const DefinicaoFerramenta* RegistroFerramentas::Definicao(const QString& id) const {
    auto* f = Acha(id);
    return f ? f->def : nullptr;
}

void RegistroFerramentas::Aplica(Ferramenta_& f) {
    f.acao->setEnabled(f.flagA && f.disponivel);
    f.acao->setVisible(f.flagB);
}

void RegistroFerramentas::DefineFlagA(const QString& id, bool valor) {
    if (auto* f = Acha(id)) {
        f->flagA = valor;
        Aplica(*f);
    }
}

void RegistroFerramentas::DefineFlagB(const QString& id, bool valor) {
    if (auto* f = Acha(id)) {
        f->flagB = valor;
        Aplica(*f);
    }
}

bool RegistroFerramentas::FlagA(const QString& id) const {
    auto* f = Acha(id);
    return f && f->flagA;
}

bool RegistroFerramentas::FlagB(const QString& id) const {
    auto* f = Acha(id);
    return f && f->flagB;
}

void RegistroFerramentas::DefineDisponivel(const QString& id, bool disponivel) {
    if (auto* f = Acha(id)) {
        f->disponivel = disponivel;
        Aplica(*f);
    }
}

bool RegistroFerramentas::Disponivel(const QString& id) const {
    auto* f = Acha(id);
    return f && f->disponivel;
}

int RegistroFerramentas::Estado(const QString& id) const {
    auto* f = Acha(id);
    return f && f->acao->isChecked() ? 1 : 0;
}

void RegistroFerramentas::DefineEstadoSilencioso(const QString& id, bool pressionado) {
    if (auto* f = Acha(id); f && f->acao->isCheckable()) f->acao->setChecked(pressionado);
}

QStringList RegistroFerramentas::Ids() const {
    QStringList ids;
    for (const auto& f : ferramentas_) ids << QString::fromUtf8(f.def->Id);
    return ids;
}

} // namespace vendrix::shell
