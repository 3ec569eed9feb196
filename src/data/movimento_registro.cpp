#include "data/movimento_registro.h"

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

} // namespace vendrix
