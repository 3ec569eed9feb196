// Beginning and ending an insert or alteration of a form-work on the form-work screen: confirm (name
// checks, rename, store) or cancel (remove a new form-work, put back an altered one), then back to
// browsing.
#pragma once

#include "data/tela_forma.h"

#include <cstdint>
#include <string>

namespace vendrix {

struct Programa;

inline constexpr std::int16_t AcaoConfirmar = 0;
inline constexpr std::int16_t AcaoCancelar = 1;

// The data side of starting an insert: the bookmark of the current row (none when the list is empty),
// the edit flags, no current piece yet, and no form-work of its own until its model lays one, of the
// piece type TipoPecaAtual (the screen's).
void IniciaInsercaoForma(Programa& ctx);

// The insert's model laid the new form-work's rows under `codigo`: the insert's store and cancel act
// on that form-work, and it is the current piece.
void LancouInsercaoForma(Programa& ctx, std::int32_t codigo);

// Puts the form-works' cursor on the row of `chave`, found by its code wherever the cursor was left,
// when it is still that form-work (its name, spaces aside, and its piece type); false otherwise.
bool AchaForma(Programa& ctx, const ChaveForma& chave);
// Whether the form-work of `chave` is stored as shown (its code, piece type and name), read now.
bool FormaGuardada(Programa& ctx, const ChaveForma& chave);
// Says that the form-work shown is no longer in the database as shown; `desfecho` says what was not done.
void DizFormaMostradaPerdida(Programa& ctx, const std::string& desfecho);

// The data side of starting an alteration of the form-work shown (CodigoPecaAtual, the name box,
// TipoPecaAtual): the bookmark, the name as it stands, the current row put in edit, the form-work the
// alteration acts on, and copies of the form-work's Secoes rows and of its Elementos row, which a
// cancel puts back. False, said in words, when that form-work is no longer stored as shown.
bool IniciaAlteracaoForma(Programa& ctx, const TelaForma& tela);

enum class ExclusaoForma { Excluida, NaoEncontrada, Utilizada };
// Deletes the form-work of `chave` with its sections and segments in one transaction, in which the row
// is found again by its key and a calculation that uses it keeps it; nothing is said.
ExclusaoForma ExcluiForma(Programa& ctx, const ChaveForma& chave);

// Whether the edit's own form-work (CodigoEditado) is in the database as one of the edit's piece
// type; when it is, the current piece becomes it (its code, type and model), whatever another step
// left there. Every step of the edit that stores goes through it first.
bool MiraFormaEditada(Programa& ctx);
// Says that the edit's form-work is no longer one of its piece type; `desfecho` says what was not done.
void DizFormaPerdida(Programa& ctx, const std::string& desfecho);

// Ends the open insert or alteration with AcaoConfirmar or AcaoCancelar. Either end acts only on the
// edit's own form-work (CodigoEditado), and only while it is one of the edit's piece type, whatever
// another step left as the current piece: a store then stores nothing and a cancel removes or puts
// back nothing, both saying so. A confirm that cannot go on (refused validation, model not chosen, a
// name already used and the user wants to change it, a store that failed or was refused) leaves the
// edit open with DadosValidos false. A cancel runs in one transaction; a failure there is undone and
// passed on to the caller. Either end withdraws the results in the transaction of its writes, and only
// when they changed the rows a run reads of a form-work a calculation names: an alteration cancelled
// or stored as it stood withdraws nothing.
void ConcluiEdicaoForma(Programa& ctx, TelaForma& tela, std::int16_t acao);

// Gives every form-work of TipoPecaAtual named `antigo` the name `novo`.
void RenomeiaForma(Programa& ctx, const std::string& novo, const std::string& antigo);

} // namespace vendrix
