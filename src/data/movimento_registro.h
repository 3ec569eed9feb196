// The record navigation of the record screens (first, previous, next, last): a move is one step, the
// row it leads to read before the screen takes it, so a refusal leaves the cursor where it stood.
#pragma once

#include <functional>
#include <memory>

namespace vendrix {

namespace db {
class Recordset;
}

// Navigation buttons, as the screens number them.
inline constexpr int MovimentoPrimeiro = 0;
inline constexpr int MovimentoAnterior = 1;
inline constexpr int MovimentoSeguinte = 2;
inline constexpr int MovimentoUltimo = 3;

// Puts `rs` on the row button `botao` leads to (a move past either end stays on the end row) and runs
// `le` there: what the screen reads, or writes, to show that row. The move reads the rows it lands on
// (a row no longer stored is passed over); when the move or `le` raises, `rs` goes back to the row it
// stood on, which reads nothing, and the failure is raised.
// Returns how many rows no longer stored (another program deleted them) the move passed over.
long long MoveLendo(db::Recordset& rs, int botao, const std::function<void()>& le);

struct Programa;
// Says once, in words, that a move passed over `passados` records no longer stored; nothing for 0.
void DizPassados(Programa& ctx, long long passados);

// The row a screen shows once the current row of `rs` is deleted, on a clone: the row after it, or
// the one before it when it is the last (`depois` says which); the clone stands at Bof or Eof when it
// is the only row. `rs` does not move.
std::unique_ptr<db::Recordset> SeguinteAExcluir(const db::Recordset& rs, bool* depois = nullptr);

// Runs `le`, a step of a command that reads and writes nothing (a move, the start of an alteration):
// a refusal of the disk it meets is raised saying that the screen stays as it was, not that nothing was
// stored; anything else is raised as it came.
void SoLeitura(const std::function<void()>& le);

} // namespace vendrix
