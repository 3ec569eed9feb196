#include "data/movimento_registro.h"

#include "base/erro_disco.h"
#include "dbengine/recordset.h"

namespace vendrix {

void MoveLendo(db::Recordset& rs, int botao, const std::function<void()>& le) {
    const db::Bookmark antes = rs.GetBookmark();
    try {
        switch (botao) {
        case MovimentoPrimeiro: rs.MoveFirst(); break;
        case MovimentoAnterior:
            rs.MovePrevious();
            if (rs.Bof()) rs.MoveFirst();
            break;
        case MovimentoSeguinte:
            rs.MoveNext();
            if (rs.Eof()) rs.MoveLast();
            break;
        default: rs.MoveLast(); break;
        }
        le();
    } catch (...) {
        // Back on the row shown; the failure goes on to the caller, who tells it.
        rs.SetBookmark(antes);
        throw;
    }
}

std::unique_ptr<db::Recordset> SeguinteAExcluir(const db::Recordset& rs, bool* depois) {
    auto vizinho = rs.Clone();
    vizinho->SetBookmark(rs.GetBookmark());
    vizinho->MoveNext();
    const bool adiante = !vizinho->Eof();
    if (!adiante) {
        vizinho->SetBookmark(rs.GetBookmark());
        vizinho->MovePrevious();
    }
    if (depois) *depois = adiante;
    return vizinho;
}

void SoLeitura(const std::function<void()>& le) {
    try {
        le();
    } catch (const ErroExecucao& e) {
        if (!EhErroDisco(e.Numero)) throw;
        throw ErroDiscoComSaldo(e, "A leitura foi recusada: a tela continua como estava.");
    }
}

} // namespace vendrix
