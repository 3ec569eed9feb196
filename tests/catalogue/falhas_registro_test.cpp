// Every record command of the four record screens, their moves and their own buttons, under each way a
// click can meet a refusal or another program: the disk refusing the reads, the writes, or the reads after the commit;
// another program holding the database, deleting the record shown or the record shown next. After the
// click the screen is either as it was before it, said in one box, or shows the command's whole
// result; no other record's rows change, and the program-error box never shows.
#include "janela_recusas.h"

namespace vendrix {
namespace {

using namespace recusas;

enum class Falha { BancoTomado, Leitura, Gravacao, LeituraAposCommit, MostradoExcluido, SeguinteExcluido };

struct CasoFalha {
    Tela tela;
    Comando comando;
    Falha falha;
};

std::string Nome(const CasoFalha& c) {
    static const char* const falhas[] = {"banco_tomado",    "leitura",           "gravacao",
                                         "leitura_apos_commit", "mostrado_excluido", "seguinte_excluido"};
    std::string nome = recusas::Nome(Caso{c.tela, c.comando, Recusa::Disco});
    return nome.substr(0, nome.size() - 6) + "_" + falhas[static_cast<int>(c.falha)];
}
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << Nome(c); }

// The record shown next after `alvo` in the screen's order (the one before it when it is the last).
long long Seguinte(Janela& j, Tela t, long long alvo) {
    const std::string sql =
        t == Tela::Bitolas   ? "SELECT CodigoFerro AS c FROM Ferragem ORDER BY Bitola"
        : t == Tela::Calculo ? "SELECT CodigoCalculo AS c FROM Calculos ORDER BY Nome, Obra"
                             : "SELECT CodigoPeca AS c FROM Elementos WHERE TipoPeca = " +
                                   std::to_string(t == Tela::Vigas ? 1 : 0) + " ORDER BY NomePeca";
    std::vector<long long> codigos;
    for (auto rs = j.p.ctx.BancoDados->OpenSnapshot(sql); !rs->Eof(); rs->MoveNext()) codigos.push_back(rs->Long("c"));
    for (std::size_t i = 0; i < codigos.size(); ++i)
        if (codigos[i] == alvo) return i + 1 < codigos.size() ? codigos[i + 1] : i > 0 ? codigos[i - 1] : 0;
    return codigos.empty() ? 0 : codigos.front();
}

// Another program deletes the record `codigo` of the screen's tables; the rows it took go from `linhas`.
void OutroExclui(Janela& j, Tela t, long long codigo, Linhas& linhas) {
    auto outro = db::Database::Open(j.p.arquivo);
    for (const std::string& tabela : TabelasDoRegistro(t)) {
        const char* chave = t == Tela::Bitolas ? "CodigoFerro" : t == Tela::Calculo ? "CodigoCalculo" : "CodigoPeca";
        outro->Execute("DELETE FROM " + tabela + " WHERE " + chave + " = ?", {codigo});
        linhas.erase({tabela, codigo});
    }
}

void ComFalha(Janela& j, const CasoFalha& c, long long alvo, Linhas& linhas, const std::function<void()>& clique) {
    EsqueceEsperasEsgotadas();
    switch (c.falha) {
    case Falha::BancoTomado: ComRecusa(j, Recusa::BancoTomado, clique); break;
    case Falha::Leitura: {
        teste::FalhaNaLeitura leitura("Dezavaza.mdb", {.ordem = 0, .eAsSeguintes = true});
        clique();
        break;
    }
    case Falha::Gravacao: {
        teste::FalhaNaGravacao gravacao(j.p.ctx.BancoDados->Handle(), SQLITE_IOERR_WRITE);
        clique();
        break;
    }
    case Falha::LeituraAposCommit: {
        std::optional<teste::FalhaNaLeitura> leituras;
        {
            teste::AposInstrucao apos(j.p.ctx.BancoDados->Handle(), "COMMIT", [&] {
                leituras.emplace("Dezavaza.mdb", teste::LeituraRecusada{.ordem = 0, .eAsSeguintes = true});
            });
            clique();
        }
        leituras.reset();
        break;
    }
    case Falha::MostradoExcluido:
        OutroExclui(j, c.tela, alvo, linhas);
        clique();
        break;
    case Falha::SeguinteExcluido:
        if (const long long seguinte = Seguinte(j, c.tela, alvo)) OutroExclui(j, c.tela, seguinte, linhas);
        clique();
        break;
    }
    EsqueceEsperasEsgotadas();
}

class ComandoComFalha : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(ComandoComFalha, PutsTheScreenBackOrDoesItsWholeWork) {
    const CasoFalha c = GetParam();
    const Caso caso{c.tela, c.comando, Recusa::Disco};
    Janela j;
    ASSERT_NO_FATAL_FAILURE(Prepara(j, caso));
    const Vista antes = Ve(j, c.tela);
    Linhas linhas = LeLinhas(j.p.ctx);
    const long long alvo = Mostrado(j, c.tela);

    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    j.p.dialogos.Respostas = {RespostaSim};
    ComFalha(j, c, alvo, linhas, [&] { Clica(j, caso); });
    std::vector<Mensagem> avisos;
    for (const Mensagem& m : j.DitasDesde(mostradas))
        if (m.Icone != Icone::Pergunta) avisos.push_back(m);
    for (const Mensagem& m : avisos) EXPECT_NE(m.Titulo, "Tratamento de Erros") << m.Texto;
    ASSERT_LE(avisos.size(), 1u) << avisos.front().Titulo << ": " << avisos.front().Texto << " / " << avisos.back().Texto;

    const Linhas depois = LeLinhas(j.p.ctx);
    ASSERT_NO_FATAL_FAILURE(SoOMostradoMudou(c.tela, alvo, linhas, depois));
    const Vista agora = Ve(j, c.tela);
    if (agora == antes && depois == linhas) {
        EXPECT_EQ(avisos.size(), 1u) << "put back without a word";
        return;
    }
    // Done: whole, and a box only about what stands.
    for (const Mensagem& m : avisos)
        if (depois != linhas) {
            EXPECT_EQ(m.Texto.find("Nada foi gravado"), std::string::npos) << m.Texto;
        }
    ConfereFeito(j, caso, alvo, linhas);
    if (c.comando != Comando::InserirModelo && c.comando != Comando::GravarAlteracao && c.comando != Comando::Alterar &&
        !EhVerdadeiro(j.p.ctx.EmInsercao) && !EhVerdadeiro(j.p.ctx.EmAlteracao)) {
        // A screen that shows no record offers no command that needs one.
        const bool mostra = Mostrado(j, c.tela) != 0 && depois.count({c.tela == Tela::Bitolas   ? "Ferragem"
                                                                      : c.tela == Tela::Calculo ? "Calculos"
                                                                                                : "Elementos",
                                                                      Mostrado(j, c.tela)}) != 0;
        if (!mostra) {
            EXPECT_FALSE(j.janela->principal.Ferramentas().FlagA(QStringLiteral("ID_Excluir")));
        }
    }
}

std::vector<CasoFalha> CasosFalha() {
    std::vector<CasoFalha> casos;
    for (Falha f : {Falha::BancoTomado, Falha::Leitura, Falha::Gravacao, Falha::LeituraAposCommit, Falha::MostradoExcluido,
                    Falha::SeguinteExcluido})
        for (Tela t : {Tela::Pilares, Tela::Vigas, Tela::Bitolas, Tela::Calculo}) {
            for (Comando k : {Comando::InserirModelo, Comando::Alterar, Comando::Excluir, Comando::GravarInsercao,
                              Comando::GravarAlteracao, Comando::Cancelar, Comando::CancelarEscolha, Comando::Seguinte,
                              Comando::Anterior, Comando::Primeiro, Comando::Ultimo})
                casos.push_back({t, k, f});
            // The form-work screen's own buttons: the redraw, the section list, the dominant section's figure.
            if (t == Tela::Pilares || t == Tela::Vigas)
                for (Comando k : {Comando::AtualizarDesenho, Comando::EscolheSecao, Comando::EscolheSecaoAlterando,
                                  Comando::PassoFigura})
                    casos.push_back({t, k, f});
        }
    // Steps that change only what the screen shows, asking nothing of the database: the disk refusing
    // every read elsewhere leaves them whole.
    for (const auto& [t, k] : {std::pair{Tela::Pilares, Comando::PassoModelo}, std::pair{Tela::Vigas, Comando::PassoModelo},
                               std::pair{Tela::Calculo, Comando::BitolaLista}, std::pair{Tela::Calculo, Comando::Referencia}})
        casos.push_back({t, k, Falha::Leitura});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Telas, ComandoComFalha, ::testing::ValuesIn(CasosFalha()),
                         [](const auto& info) { return Nome(info.param); });

} // namespace
} // namespace vendrix
