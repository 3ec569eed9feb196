/*
 * Moves a recordset for the navigation buttons, counting the deleted rows it passes, and puts it
 * back on the shown row if the move or the read fails. DizPassados reports that count.
 * SeguinteAExcluir picks the row to show after a deletion. SoLeitura wraps a read so disk errors
 * carry a message saying the screen is unchanged.
 */
#include "data/movimento_registro.h"

#include "base/dialogos.h"
#include "base/erro_disco.h"
#include "base/numeros.h"
#include "data/programa.h"
#include "dbengine/recordset.h"

#include <algorithm>

namespace vendrix {

long long MoveLendo(db::Recordset& rs, int botao, const std::function<void()>& le) {
    const db::Bookmark antes = rs.GetBookmark();
    long long passados = 0;
    try {
        switch (botao) {
        // First and last count nothing here. Only the check after the switch counts for them.
        case MovimentoPrimeiro: rs.MoveFirst(); break;
        case MovimentoAnterior:
            rs.MovePrevious();
            passados = rs.PassedGone();
            // PassedGone is taken before stepping back, and a move before the first row lands on
            // it again.
            if (rs.Bof()) rs.MoveFirst();
            break;
        case MovimentoSeguinte:
            rs.MoveNext();
            passados = rs.PassedGone();
            if (rs.Eof()) rs.MoveLast();
            break;
        // Any other button value acts as "last".
        default: rs.MoveLast(); break;
        }
        // The end row reached again after a move past it passes over the same rows: counted once.
        passados = std::max(passados, rs.PassedGone());
        // le reads the newly reached row. If it throws, the bookmark goes back to the earlier row.
        le();
    } catch (...) {
        // Back on the row shown; the failure goes on to the caller, who tells it.
        rs.SetBookmark(antes);
        throw;
    }
    return passados;
}

void DizPassados(Programa& ctx, long long passados) {
    // A count of zero or less, or no dialog service, shows nothing.
    if (passados <= 0 || !ctx.dialogos) return;
    ctx.dialogos->Informacao("Registros excluídos",
                             passados == 1 ? "Um registro que não está mais no banco de dados foi pulado."
                                           : TextoInteiro(passados) +
                                                 " registros que não estão mais no banco de dados foram pulados.");
}

std::unique_ptr<db::Recordset> SeguinteAExcluir(const db::Recordset& rs, bool* depois) {
    // A clone is used so the shown row keeps its position. The next row is preferred, and the
    // previous one is used at the end; *depois says which was taken.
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
        // Errors that are not disk errors are rethrown unchanged.
        if (!EhErroDisco(e.Numero)) throw;
        throw ErroDiscoComSaldo(e, "A leitura foi recusada: a tela continua como estava.");
    }
}

} // namespace vendrix
