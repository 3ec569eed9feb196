// The question asked when the reinforcement section is left or entered after a gauge change: keep
// the new gauges in the stored calculation, or take the stored ones back and redesign.
#pragma once

#include <exception>
#include <functional>

namespace vendrix {

struct Programa;
class TelaCargas;

// Clears BitolaAlterada and asks. Yes: equal main gauges leave no secondary one, the calculation's
// Calculos row takes them (GravaBitolasCalculo), and once they are stored the calculation screen shows
// them (stirrup box and the two gauge lists). A store refused (the database held past the wait, a disk
// that refused it, any other failure) is said in its own words and changes nothing: the gauges stay
// unstored, the change pending (BitolaAlterada True again) and the result is false, so the user stays
// in the section and is asked again on leaving it. A store that went through but could vouch for
// nothing (a file of the change no longer the one it wrote, a look the disk refused after the commit)
// is said in its own box: the gauges stored, the file named or the disk's cause, the results
// withdrawn (or why they could not be), "calcule o pórtico novamente". No: the gauges come back from the calculation
// screen (or, without it, from the stored row), the design and the bar layout run again (see
// RefazComBitolas) and `desenhaArmadura` redraws; a read of the stored row refused is said in its
// own words and runs nothing: the change stays pending and the result is false, as below. The question closed without an answer (Esc, its
// close button) decides nothing: the change stays pending and the result is false, as above.
bool ConfirmarMudancaBitolas(Programa& ctx, TelaCargas* cargas, const std::function<void()>& desenhaArmadura);

// Stores the three gauges of CalculoAtual into its Calculos row under the data folder's hold and, in
// the same transaction, vouches again for the gauge change designed with them
// (ConfirmaMudancaPendente); when that cannot be (another run recorded its results meanwhile, or a
// folder held past the wait stores the gauges alone) and the stored gauges change, the results of
// this calculation are withdrawn with them. Gauges stored as they were withdraw nothing. A file of the
// change that is no longer the one it wrote, at its check or once the commit went through, or a look
// at them the disk refused after the commit, leaves the gauges stored and nothing vouched for: the
// result is then that error (ErroArquivoAlterado, or the disk's), for the caller to say; null when
// nothing of the kind happened. Any other failure raises and leaves the database, and the memory, as
// they were.
std::exception_ptr GravaBitolasCalculo(Programa& ctx);

} // namespace vendrix
