// Replacing the whole content of a file so that a crash, a full disk or a refused write leaves the
// old file or the new one, never a part of either: the bytes go to a new file beside it, which is
// renamed over the old only once all of it was written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vendrix {

enum class Sincronia {
    // The rename waits for nothing: enough against a program stopped half-way.
    Nenhuma,
    // The new file reaches the disk before the rename, and the rename after it: against a power cut too.
    Disco,
};

// A new file beside `destino` that is to take its place once whole. Its name is its own (two saves
// to one name never share it), hidden and ending in ".novo", so no list of drawings or result files
// takes it for one: ".NAME.XXXXXX.novo". It is made empty, with the permissions any new file gets,
// and removed again when this goes unless it was handed over (renamed over the target). Raises a disk error (3043)
// when the folder takes no new file, or the file could not be marked. From the moment its name
// appears, and while this lives, the file is marked as a living save's (a lock that ends with the
// process); making one first removes the new files that earlier saves of the same target left
// behind (RemoveTemporariosAbandonados).
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(const std::filesystem::path& destino);
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    const std::filesystem::path& Caminho() const { return caminho_; }
    // Open for writing until Fecha; -1 after.
    int Descritor() const { return fd_; }
    // False when the last bytes could not be written.
    bool Fecha();
    // Renamed over `destino`: nothing is left to remove. False when the rename failed.
    bool Entrega(const std::filesystem::path& destino);

private:
    std::filesystem::path caminho_;
    int fd_ = -1;
    int trava_ = -1; // holds the living save's mark until this goes
    bool entregue_ = false;
};

// Removes the new files (".NAME.XXXXXX.novo") that saves of `destino` left behind when their process
// ended before the rename (killed, a power cut): those of no living save, whichever process it runs
// in. Never raises: a file it cannot remove stays.
void RemoveTemporariosAbandonados(const std::filesystem::path& destino);
// The same for several targets of one folder, which is read once.
void RemoveTemporariosAbandonados(const std::filesystem::path& pasta, const std::vector<std::string>& nomes);

// Writes `dados` as the whole file at `caminho` (through a symbolic link, to the file it names).
// Raises a disk error (3043) on failure and leaves behind no new file and the old one as it was;
// except when, with Sincronia::Disco, the folder alone fails to reach the disk: the new content is
// then in place, and the error says so (TextoSubstituidoSemSincronia).
void SubstituiArquivo(const std::string& caminho, std::string_view dados, Sincronia sincronia);
// What a save whose folder did not reach the disk kept.
inline constexpr const char* TextoSubstituidoSemSincronia =
    "O arquivo já está gravado com o novo conteúdo, mas o disco não confirmou a gravação: "
    "uma falta de energia pode trazer de volta o anterior.";

// Brings files already written and renamed into place to the disk, then the folders that name them.
// Every file's writing is started before the first wait, so a set of files costs about one wait, not
// one per file. Raises a disk error (3043) when a file is missing or the disk refuses: then nothing
// may vouch for them.
void SincronizaArquivos(const std::vector<std::string>& caminhos);
// The same for files the caller holds open: each descriptor of `descritores` brought to the disk, then
// the folders of `caminhos`, the paths they were opened by.
void SincronizaAbertos(const std::vector<int>& descritores, const std::vector<std::string>& caminhos);

} // namespace vendrix
